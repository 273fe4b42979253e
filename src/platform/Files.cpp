#include "platform/Files.h"

#include "platform/Failure.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <QStringView>

#include <filesystem>

namespace platform {

namespace {

QString errorText(std::errc code)
{
    return QString::fromLocal8Bit(std::make_error_code(code).message().c_str());
}

/// Qt has no reason to give for a write that filled the disk half-way, only for the one after it.
QString writeErrorText(QSaveFile &file)
{
    if (file.isOpen() && file.write("", 1) == 1)
        file.flush();
    return file.errorString();
}

/// Where a replacement of the file puts its bytes.
std::filesystem::path replacedFile(const QString &path)
{
    namespace fs = std::filesystem;
    std::error_code failure;
    fs::path file = fs::absolute(nativePath(path).toStdU16String(), failure);
    // QSaveFile follows a link even to a file that is not there yet, and gives up as the system
    // does on a loop. It takes ".." in a link's target from the link's path as written, not from
    // the folder that a linked folder on that path leads to.
    for (int depth = 0; depth < 40 && fs::is_symlink(file, failure); ++depth)
        file = (file.parent_path() / fs::read_symlink(file, failure)).lexically_normal();
    const fs::path resolved = fs::weakly_canonical(file, failure);
    return failure ? file.lexically_normal() : resolved;
}

#ifndef Q_OS_WIN
/// `place` as text where that leads back there; otherwise the way from the working directory, when
/// that is text. Qt's own `fullPath` serves only where neither does, or where the system cannot
/// say: Qt keeps the path by which it first found the executable, and the folder may have been
/// renamed since.
QString reaching(const std::filesystem::path &place, const QString &fullPath)
{
    const auto isText = [](const std::filesystem::path &path) {
        return QFile::encodeName(QFile::decodeName(path.c_str())).toStdString() == path.native();
    };
    if (place.empty())
        return fullPath;
    if (isText(place))
        return QFile::decodeName(place.c_str());
    std::error_code failure;
    const std::filesystem::path fromHere =
        place.lexically_relative(std::filesystem::current_path(failure));
    if (failure || fromHere.empty() || !isText(fromHere))
        return fullPath;
    return QFile::decodeName(fromHere.c_str());
}

/// The executable as the system knows it, in bytes, which Qt decodes into its own path. Once it
/// has been replaced, as an update replaces it while it runs, the system calls it deleted; the
/// program of that name is then the new one.
std::filesystem::path ownExecutable()
{
    std::error_code failure;
    QByteArray path = QByteArray::fromStdString(
        std::filesystem::read_symlink("/proc/self/exe", failure).native());
    constexpr char replaced[] = " (deleted)";
    if (path.endsWith(replaced))
        path.chop(qstrlen(replaced));
    return path.toStdString();
}
#endif

} // namespace

QString nativePath(const QString &path)
{
#ifndef Q_OS_WIN
    // Only this system writes a path from the root here: a file dialog, the home folder or the
    // program's folder, in whose names a backslash is a character like any other.
    if (path.startsWith('/'))
        return path;
#endif
    return QString(path).replace('\\', '/');
}

QString joinPath(const QString &folder, const QString &name)
{
    return QDir::toNativeSeparators(QDir(nativePath(folder)).filePath(nativePath(name)));
}

QString userConfigPath(const QString &relativePath)
{
    return joinPath(QDir::homePath(), R"(AppData\VQ\VQ Config\)" + relativePath);
}

bool canNameWorkingDirectory()
{
#ifdef Q_OS_WIN
    return true; // Its names are UTF-16, which a QString holds as they are.
#else
    std::error_code failure;
    return std::filesystem::equivalent(QFile::encodeName(QDir::currentPath()).toStdString(), ".",
                                       failure);
#endif
}

QString explicitPath(const QString &path)
{
#ifdef Q_OS_WIN
    return QFileInfo(nativePath(path)).absoluteFilePath();
#else
    const QString native = QDir::cleanPath(nativePath(path));
    return QDir::isAbsolutePath(native) ? native : "./" + native;
#endif
}

QString programFile()
{
#ifdef Q_OS_WIN
    return QCoreApplication::applicationFilePath();
#else
    return reaching(ownExecutable(), QCoreApplication::applicationFilePath());
#endif
}

QString programFolder()
{
#ifdef Q_OS_WIN
    return QCoreApplication::applicationDirPath();
#else
    return reaching(ownExecutable().parent_path(), QCoreApplication::applicationDirPath());
#endif
}

bool exists(const QString &path)
{
    return QFileInfo::exists(nativePath(path));
}

bool isSameFile(const QString &written, const QString &other)
{
    if (!QStringView(written).isValidUtf16() || !QStringView(other).isValidUtf16())
        return false;
    const auto key = [](const QString &path) {
#ifdef Q_OS_WIN
        // As Windows compares names.
        return QString::fromStdWString(replacedFile(path).generic_wstring()).toUpper();
#else
        // The bytes of the names: a link may lead into a folder whose name is not text.
        return replacedFile(path).native();
#endif
    };
    return key(written) == key(other);
}

bool createFolder(const QString &path, QString *error)
{
    // QDir::mkpath would not say why it failed. The conversion for std::filesystem throws on a
    // path that is not valid text.
    if (!QStringView(path).isValidUtf16())
        return falseBecause(error, errorText(std::errc::illegal_byte_sequence));
    std::error_code failure;
    std::filesystem::create_directories(nativePath(path).toStdU16String(), failure);
    return !failure || falseBecause(error, QString::fromLocal8Bit(failure.message().c_str()));
}

bool createFolderFor(const QString &path, QString *error)
{
    // A relative path stays one: the working directory's own path need not be valid text.
    return createFolder(QFileInfo(nativePath(path)).path(), error);
}

bool removeAll(const QString &path, QString *error)
{
    if (!QStringView(path).isValidUtf16())
        return falseBecause(error, errorText(std::errc::illegal_byte_sequence));
    std::error_code failure;
    std::filesystem::remove_all(nativePath(path).toStdU16String(), failure);
    return !failure || falseBecause(error, QString::fromLocal8Bit(failure.message().c_str()));
}

bool liesWithin(const QString &path, const QString &folder)
{
    if (!QStringView(path).isValidUtf16() || !QStringView(folder).isValidUtf16())
        return true;
    // The same folder by identity, so that neither case nor a second mount of it counts. The
    // parts of the path that do not exist yet are not the folder, and the loop goes past them.
    const std::filesystem::path inside = nativePath(folder).toStdU16String();
    std::error_code failure;
    for (std::filesystem::path above = replacedFile(path);; above = above.parent_path()) {
        if (std::filesystem::equivalent(above, inside, failure))
            return true;
        if (above == above.parent_path())
            return false;
    }
}

bool liesBelowFolderWith(const QString &path, const QStringList &names, const QString &top)
{
    if (!QStringView(path).isValidUtf16() || !QStringView(top).isValidUtf16())
        return true;
    namespace fs = std::filesystem;
    const fs::path stop = nativePath(top).toStdU16String();
    std::error_code failure;
    for (fs::path folder = replacedFile(path).parent_path(); !fs::equivalent(folder, stop, failure);
         folder = folder.parent_path()) {
        for (const QString &name : names) {
            if (fs::exists(folder / name.toStdU16String(), failure))
                return true;
        }
        if (folder == folder.parent_path())
            return false;
    }
    return false;
}

bool openForReading(QFile &file, const QString &path, QString *error)
{
    if (path.isEmpty())
        return falseBecause(error, errorText(std::errc::no_such_file_or_directory));
    file.setFileName(nativePath(path));
    return file.open(QIODevice::ReadOnly) || falseBecause(error, file.errorString());
}

std::optional<QByteArray> readFile(const QString &path, QString *error, qint64 sizeLimit)
{
    QFile file;
    if (!openForReading(file, path, error))
        return std::nullopt;

    // A device or a pipe has no size to go by, so the limit is tested as the bytes come.
    constexpr qint64 chunkSize = 1 << 20;
    QByteArray content;
    while (qMax<qint64>(file.size(), content.size()) <= sizeLimit) {
        const QByteArray chunk = file.read(chunkSize);
        if (file.error() != QFile::NoError)
            return nothingBecause(error, file.errorString());
        if (chunk.isEmpty())
            return content;
        content += chunk;
    }
    return nothingBecause(error, errorText(std::errc::file_too_large));
}

bool replaceFile(const QString &path, const std::function<bool(QIODevice &)> &write, QString *error)
{
    QSaveFile file(nativePath(path));
    // commit() overlooks a failure of its own last flush, and would put a short file in place.
    const bool replaced =
        file.open(QIODevice::WriteOnly) && write(file) && file.flush() && file.commit();
    return replaced || falseBecause(error, writeErrorText(file));
}

bool replaceFile(const QString &path, const QByteArray &content, QString *error)
{
    const auto write = [&](QIODevice &file) { return file.write(content) == content.size(); };
    return replaceFile(path, write, error);
}

} // namespace platform
