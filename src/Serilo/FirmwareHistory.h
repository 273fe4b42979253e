#pragma once

#include <QObject>
#include <QStringList>

#include <optional>

namespace serilo {

/// The firmware files that were last loaded or saved, newest first, in a per-user file. The file is
/// read anew for every change, since another Serilo may be running.
class FirmwareHistory : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /// Puts a path at the top.
    bool updateFrimwareLoadHistory(const QString &path);
    bool removeFilePathFromFirmwareLoadHistory(const QString &path);
    [[nodiscard]] bool clear();

    /// The folder of the newest entry whose folder still exists. The entries above it are dropped.
    [[nodiscard]] std::optional<QString> firstFirmwareLoadHistory();

    /// The recorded paths, each once.
    [[nodiscard]] QStringList paths();

signals:
    void changed();
    void errorOccurred(const QString &text);

private:
    [[nodiscard]] std::optional<QStringList> readLines(const char *failure);
    [[nodiscard]] bool writeLines(const QStringList &lines);
};

} // namespace serilo
