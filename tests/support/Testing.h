#pragma once

// What any test may need. Files are named relative to the test's own empty working directory.

#include "platform/Clock.h"

#include <QByteArray>
#include <QStringList>
#include <QTimer>

#include <gmock/gmock.h>

#include <functional>
#include <sys/resource.h>

void PrintTo(const QString &text, std::ostream *out);
void PrintTo(const QByteArray &bytes, std::ostream *out);

namespace support {

/// Writes a file, creating its folder, and gives its absolute path.
QString writeFile(const QString &path, const QByteArray &content);

/// Fails the test when the file cannot be read.
QByteArray readFile(const QString &path);

/// Bytes without a pattern; the same for the same arguments.
QByteArray randomBytes(int size, quint32 seed = 1);

/// Runs a tool and gives its standard output. Fails the test unless the tool succeeds.
QByteArray runTool(const QString &tool, const QStringList &arguments);

/// What `action` prints to the console.
QString printedBy(const std::function<void()> &action);

/// Waits `milliseconds` by the system's plain means, in the pieces in which the suite's clock
/// waits, and looks at `done` before each piece: the same wait done another way, to compare one
/// with. A piece sleeps, or keeps the processor busy.
void plainWait(
    qint64 milliseconds, platform::Pass pass,
    const std::function<bool()> &done = [] { return false; });

/// How many times as long as `plain` `action` lasts in real time: the least ratio over pairs of
/// tries, each pair run one right after the other, so that load and priority stretch both alike.
/// It stops at the first pair under `enough`, since a busy machine makes each try slow.
double leastRatio(const std::function<void()> &action, const std::function<void()> &plain,
                  double enough, int pairs = 5);

/// Keeps an event pending in this thread while it lives: a timer that fires in every pass.
class BusyEventLoop
{
public:
    BusyEventLoop() { m_timer.start(0); }

private:
    QTimer m_timer;
};

/// Matches a QString in which `part` occurs.
MATCHER_P(HasText, part, "")
{
    return arg.contains(part);
}

/// Runs the suite's clock at another speed while it lives.
class ClockSpeed
{
public:
    explicit ClockSpeed(double speed);
    ~ClockSpeed();
    Q_DISABLE_COPY_MOVE(ClockSpeed)
};

/// While it lives no file can grow beyond `room` bytes, not even for root.
class FullDisk
{
public:
    explicit FullDisk(qint64 room = 0);
    ~FullDisk();
    Q_DISABLE_COPY_MOVE(FullDisk)

private:
    rlimit m_formerLimit{};
};

/// How far the memory that this process holds has risen at most since this was made: the
/// high-water mark of its resident set, which the kernel keeps and which is reset here.
class PeakMemory
{
public:
    PeakMemory();
    [[nodiscard]] qint64 growth() const; ///< In bytes.

    /// Whether the resident set is what the program holds. The address sanitizer keeps freed
    /// memory in quarantine, and memory of its own besides.
#ifdef __SANITIZE_ADDRESS__
    static constexpr bool isTheProgramsOwn = false;
#else
    static constexpr bool isTheProgramsOwn = true;
#endif

private:
    qint64 m_start = 0;
};

} // namespace support
