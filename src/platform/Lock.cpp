#include "platform/Lock.h"

#include "platform/Failure.h"
#include "platform/Files.h"

#include <QDir>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace platform {

FileLock::~FileLock()
{
    unlock();
}

#ifdef Q_OS_WIN

FileLock::Result FileLock::tryLock(const QString &path, QString *error)
{
    unlock();
    // A file open without sharing is one that no other process can open until it is closed.
    const std::wstring name = QDir::toNativeSeparators(nativePath(path)).toStdWString();
    const HANDLE file = CreateFileW(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        m_handle = reinterpret_cast<qintptr>(file);
        return Result::Taken;
    }
    const DWORD code = GetLastError();
    if (code == ERROR_SHARING_VIOLATION)
        return Result::HeldByAnother;
    wchar_t text[512] = {};
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                   text, DWORD(std::size(text)), nullptr);
    (void)falseBecause(error, QString::fromWCharArray(text).trimmed());
    return Result::Failed;
}

void FileLock::unlock()
{
    if (m_handle != -1)
        CloseHandle(reinterpret_cast<HANDLE>(m_handle));
    m_handle = -1;
}

#else

FileLock::Result FileLock::tryLock(const QString &path, QString *error)
{
    unlock();
    // Read-only, since a lock file that a user may not write still locks.
    const int file = ::open(QFile::encodeName(nativePath(path)).constData(),
                            O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    if (file >= 0 && flock(file, LOCK_EX | LOCK_NB) == 0) {
        m_handle = file;
        return Result::Taken;
    }
    const int code = errno;
    if (file >= 0)
        ::close(file);
    if (code == EWOULDBLOCK)
        return Result::HeldByAnother;
    (void)falseBecause(error, QString::fromLocal8Bit(std::strerror(code)));
    return Result::Failed;
}

void FileLock::unlock()
{
    if (m_handle != -1)
        ::close(int(m_handle));
    m_handle = -1;
}

#endif

} // namespace platform
