#include "platform/Desktop.h"

#include "platform/Failure.h"
#include "platform/Files.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QUrl>

#include <filesystem>
#include <optional>

namespace platform {

namespace {

/// The file's address for the desktop, which has its own working directory.
std::optional<QUrl> addressOf(const QString &path, [[maybe_unused]] QString *error)
{
#ifdef Q_OS_WIN
    return QUrl::fromLocalFile(QFileInfo(nativePath(path)).absoluteFilePath());
#else
    // A URL carries the bytes of the full path as they are, where its text would name another
    // file: the working directory's name need not be valid text.
    std::error_code failure;
    const std::filesystem::path file =
        std::filesystem::absolute(QFile::encodeName(nativePath(path)).toStdString(), failure);
    if (failure)
        return nothingBecause(error, QString::fromLocal8Bit(failure.message().c_str()));
    const QByteArray bytes = QByteArray::fromStdString(file.lexically_normal().native());
    return QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/"), QUrl::StrictMode);
#endif
}

} // namespace

bool openDocument(const QString &path, QString *error)
{
    // The desktop takes the request before it looks for the file, and reports nothing later.
    if (QFile file; !openForReading(file, path, error))
        return false;
    const std::optional<QUrl> address = addressOf(path, error);
    return address
           && (QDesktopServices::openUrl(*address)
               || falseBecause(error, "No application is associated with the file"));
}

bool startProgram(const QString &path, QString *error)
{
#ifdef Q_OS_WIN
    // Only the shell can ask for the elevation that an installer needs.
    return openDocument(path, error);
#else
    // Desktops here do not run a program that they are asked to open.
    if (QFile file; !openForReading(file, path, error))
        return false;
    return QProcess::startDetached(explicitPath(path), {})
           || falseBecause(error, "The file is not a program that can be run");
#endif
}

QString localeName()
{
    return QLocale::languageToString(QLocale::system().language());
}

QFont interfaceFont()
{
    QFont font;
    font.setFamily("Arial");
    font.setFamilies({"Arial", "Liberation Sans", "Microsoft YaHei", "WenQuanYi Micro Hei"});
    font.setPointSize(9);
    return font;
}

} // namespace platform
