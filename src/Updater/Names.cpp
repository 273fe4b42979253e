#include "Updater/Names.h"

#include "platform/Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

using platform::nativePath;

namespace updater {

bool staysInInstallFolder(const QString &name)
{
    // A leading separator, a drive or a stream, and "..", after which Windows drops blanks and
    // dots.
    static const QRegularExpression escape(R"(\A/|:|(\A|/)\.\.[. ]*(/|\z))");
    // Windows also knows a long name by a short one, such as TRUSTE~1.PEM for the signers' file.
    static const QRegularExpression alias(R"((\A|/)[^/.]{1,6}~[0-9]+(\.[^/.]{1,3})?(/|\z))");
    const QString identity = identityOf(name);
    return !nativePath(name).contains(escape) && !identity.isEmpty() && !identity.contains(alias);
}

bool isPlainName(const QString &name)
{
    return staysInInstallFolder(name) && !nativePath(name).contains('/');
}

QString identityOf(const QString &name)
{
    QStringList parts;
    for (QString part : nativePath(name).toLower().split('/')) {
        while (part.endsWith('.') || part.endsWith(' '))
            part.chop(1);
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
