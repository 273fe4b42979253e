#pragma once

#include "Updater/Description.h"

namespace updater {

/// The names of the files that must change, each list in the order of its description.
struct FileChanges
{
    QStringList add_files;
    QStringList replace_files;
    QStringList del_files;

    [[nodiscard]] int size() const
    {
        return add_files.size() + replace_files.size() + del_files.size();
    }
};

/// The files of a description that are not protected.
[[nodiscard]] QStringList updatableFiles(const Description &description);

[[nodiscard]] FileChanges changesBetween(const Description &local, const Description &remote);

} // namespace updater
