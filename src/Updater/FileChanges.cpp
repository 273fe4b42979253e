#include "Updater/FileChanges.h"

#include "Updater/Names.h"
#include "platform/Files.h"

#include <QDir>
#include <QSet>

namespace updater {

QStringList updatableFiles(const Description &description)
{
    QStringList names;
    for (const QString &name : description.files) {
        if (!isProtected(name, description.files_version[name]))
            names << name;
    }
    return names;
}

FileChanges changesBetween(const Description &local, const Description &remote)
{
    const auto pathOf = [](const QString &name) {
        return QDir::cleanPath(platform::nativePath(name));
    };
    FileChanges changes;
    QSet<QString> published;
    for (const QString &name : updatableFiles(remote)) {
        published << pathOf(name);
        const QString installed = local.files_version[name];
        if (installed.isEmpty() || isProtected(name, installed))
            changes.add_files << name;
        else if (isNewer(remote.files_version[name], installed))
            changes.replace_files << name;
    }
    // A file that is about to be overwritten is not deleted first: a kill in between would lose it.
    for (const QString &name : updatableFiles(local)) {
        if (!published.contains(pathOf(name)))
            changes.del_files << name;
    }
    return changes;
}

} // namespace updater
