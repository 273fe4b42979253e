#pragma once

// What any test may need. Files are named relative to the test's own empty working directory.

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

/// What `shortestMs` measures: real time, which load can stretch in one try but hardly in every
/// one; or the time that this thread spent on a processor, which load cannot stretch at all.
enum class Elapsed { RealTime, ThreadTime };

/// The least time in which `action` ran, of several tries, in milliseconds.
double shortestMs(const std::function<void()> &action, Elapsed elapsed = Elapsed::RealTime,
                  int tries = 5);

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
