#include "platform/Files.h"

#include "platform/Failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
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

} // namespace

QString nativePath(const QString &path)
{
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

bool exists(const QString &path)
{
    return QFileInfo::exists(nativePath(path));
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
    return createFolder(QFileInfo(nativePath(path)).absolutePath(), error);
}

bool liesWithin(const QString &path, const QString &folder)
{
    // A write follows a link at the end of a path even where it leads nowhere yet, as QSaveFile
    // does; the deepest folder that exists then holds whatever is created below it.
    constexpr int deepestLinks = 40;
    QFileInfo end(nativePath(path));
    for (int links = 0; end.isSymLink() && links < deepestLinks; ++links)
        end.setFile(end.symLinkTarget());
    while (!end.exists() && !end.isSymLink() && !end.isRoot())
        end.setFile(end.absolutePath());
    const QString resolved = end.canonicalFilePath();
    if (resolved.isEmpty() || !QStringView(folder).isValidUtf16())
        return true;

    // The same folder by identity, so that neither case nor a second mount of it counts.
    const std::filesystem::path inside = nativePath(folder).toStdU16String();
    std::error_code failure;
    for (std::filesystem::path above = resolved.toStdU16String();; above = above.parent_path()) {
        if (std::filesystem::equivalent(above, inside, failure))
            return true;
        if (above == above.parent_path())
            return false;
    }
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
