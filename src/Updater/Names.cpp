#include "Updater/Names.h"

#include "platform/Files.h"
#include "platform/RelativePaths.h"

#include <QCoreApplication>
#include <QDir>

using platform::nativePath;

namespace updater {

bool staysInInstallFolder(const QString &name)
{
    // A name with an empty part, such as "a.txt/", is read apart by the systems: where one finds
    // a file, another finds none.
    if (!platform::staysInside(name) || nativePath(name).split('/').contains(QString()))
        return false;
    // A name in a folder of downloads would be another entry's download.
    const QString folder = identityOf(name).section('/', 0, 0);
    return folder != identityOf(temp_add_files) && folder != identityOf(temp_replace_files);
}

bool isPlainName(const QString &name)
{
    return staysInInstallFolder(name) && !nativePath(name).contains('/');
}

QString identityOf(const QString &name)
{
    QStringList parts;
    // Windows compares names in upper case, where "ı" is "I" and "ſ" is "S"; lower case after it
    // also folds what upper case keeps apart, so that a protected file has no other spelling.
    for (QString part : nativePath(name).toUpper().toLower().split('/')) {
        part = platform::withoutTrailingDots(part);
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join('/');
}

QStringList ownFileNames()
{
    return {
        updater_config_file_name,
        lockFile,
        trustedSignersFile,
        "updater.exe",
        "updater",
        QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
    };
}

bool isProtected(const QString &name, const QString &version)
{
    static const QStringList always = [] {
        QStringList identities;
        for (const QString &own : ownFileNames())
            identities << identityOf(own);
        return identities;
    }();
    const QString identity = identityOf(name);
    return always.contains(identity) || (identity == "settings.json" && !version.isEmpty());
}

QString installedPath(const QString &name)
{
    return platform::joinPath(QDir::currentPath(), name);
}

} // namespace updater
