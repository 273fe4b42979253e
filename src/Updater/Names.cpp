#include "Updater/Names.h"

#include "platform/Files.h"
#include "platform/RelativePaths.h"

#include <QCoreApplication>
#include <QDir>

using platform::nativePath;

namespace updater {

bool staysInInstallFolder(const QString &name)
{
    return platform::staysInside(name);
}

bool isPlainName(const QString &name)
{
    return staysInInstallFolder(name) && !nativePath(name).contains('/');
}

QString identityOf(const QString &name)
{
    QStringList parts;
    for (QString part : nativePath(name).toLower().split('/')) {
        part = platform::withoutTrailingDots(part);
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join('/');
}

bool isProtected(const QString &name, const QString &version)
{
    static const QStringList always = {
        identityOf(updater_config_file_name),
        identityOf(trustedSignersFile),
        "updater.exe",
        "updater",
        identityOf(QFileInfo(QCoreApplication::applicationFilePath()).fileName()),
    };
    const QString identity = identityOf(name);
    return always.contains(identity) || (identity == "settings.json" && !version.isEmpty());
}

QString installedPath(const QString &name)
{
    return platform::joinPath(QDir::currentPath(), name);
}

} // namespace updater
