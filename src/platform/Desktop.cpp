#include "platform/Desktop.h"

#include "platform/Failure.h"
#include "platform/Files.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QUrl>

namespace platform {

namespace {

QString absolutePath(const QString &path)
{
    return QFileInfo(nativePath(path)).absoluteFilePath();
}

} // namespace

bool openDocument(const QString &path, QString *error)
{
    // The desktop takes the request before it looks for the file, and reports nothing later.
    if (QFile file; !openForReading(file, path, error))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(absolutePath(path)))
           || falseBecause(error, "No application is associated with the file");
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
