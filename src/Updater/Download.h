#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// The three things that Updater gets from its server. A file is stored whole or not at all.

namespace updater {

/// The address of a file below `base`, whatever characters and separators its name holds.
[[nodiscard]] QString addressOf(const QString &base, const QString &name);

/// The body of the Updater.xml below `base`, whatever the status; nothing unless it is UTF-8 text.
[[nodiscard]] std::optional<QByteArray> fetchDescription(const QString &base);

[[nodiscard]] bool downloadFile(const QString &url, const QString &path);

enum class InstallerResult { Stored, NoAnswer, Refused, NoSize, NotStored };

[[nodiscard]] InstallerResult downloadInstaller(const QString &url, const QString &path,
                                                const std::function<void(int)> &showPercent);

} // namespace updater
