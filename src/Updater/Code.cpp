#include "Updater/Code.h"

#include "Updater/Names.h"
#include "platform/Files.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace updater {

namespace {

bool startsAsCode(const QString &download)
{
    // What the loaders and the kernel look for: ELF, the "MZ" of a PE file, a "#!" line.
    static const QByteArray magics[] = {"\177ELF", "MZ", "#!"};
    QFile file;
    if (!platform::openForReading(file, download))
        return true;
    const QByteArray start = file.read(4);
    return file.error() != QFile::NoError
           || std::any_of(std::begin(magics), std::end(magics),
                          [&](const QByteArray &magic) { return start.startsWith(magic); });
}

/// Windows runs these whatever they hold, or starts what they name or register, and loads these
/// as code. A manifest beside a program tells Windows where to load its libraries from, as qt.conf
/// tells Qt where to load plugins from. A udev rule that the user copies into place has its RUN+=
/// lines run as root.
bool hasNameOfCode(const QString &name)
{
    static const QStringList extensions = {
        "exe", "com",  "scr", "pif", "cpl",      "msi",   "msp", "msc",       "lnk",
        "url", "bat",  "cmd", "vbs", "vbe",      "js",    "jse", "wsf",       "wsh",
        "ps1", "psm1", "hta", "chm", "reg",      "dll",   "ocx", "appref-ms", "application",
        "sys", "drv",  "ax",  "efi", "manifest", "rules",
    };
    const QString file = identityOf(name).section('/', -1);
    return file == "qt.conf" || (file.contains('.') && extensions.contains(file.section('.', -1)));
}

bool mayRun(const QString &path)
{
    constexpr auto runnable = QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther;
    const QFileInfo file(platform::nativePath(path));
    return file.isFile() && (file.permissions() & runnable);
}

} // namespace

bool couldRunAsCode(const QString &download, const QString &name)
{
    return startsAsCode(download) || hasNameOfCode(name) || mayRun(name);
}

} // namespace updater
