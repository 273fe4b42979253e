#pragma once

#include <QString>

#include <optional>

namespace dunfire {

/// The three lines of init.ini.
struct InitFile
{
    QString dfuFilePath;
    QString binOutPath;
    bool verify = true;

    /// A path that no longer exists becomes the working directory.
    [[nodiscard]] static std::optional<InitFile> load(QString *error);
    [[nodiscard]] bool save(QString *error) const;
};

} // namespace dunfire
