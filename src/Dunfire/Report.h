#pragma once

#include <QObject>

namespace dunfire {

/// What the work has to tell its window while it runs.
class Report : public QObject
{
    Q_OBJECT

signals:
    void msg(const QString &text);
    void err(const QString &text);

    void progressStarted(int minimum, int maximum);
    void progressed(int value);

    /// A search has replaced the list of devices.
    void devicesChanged();
    /// The last block asked for lay beyond the memory, so reading ends with this one.
    void lastBlockLimited(int block);
};

} // namespace dunfire
