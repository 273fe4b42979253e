#include "support/Testing.h"

#include "platform/Clock.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <limits>
#include <thread>

void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

void PrintTo(const QByteArray &bytes, std::ostream *out)
{
    constexpr int shown = 2000;
    *out << testing::PrintToString(bytes.left(shown).toStdString()) << " (" << bytes.size()
         << " bytes)";
}

namespace support {

QString writeFile(const QString &path, const QByteArray &content)
{
    const QFileInfo info(path);
    QFile file(path);
    EXPECT_TRUE(QDir().mkpath(info.path()) && file.open(QIODevice::WriteOnly)
                && file.write(content) == content.size())
        << "cannot write " << path.toStdString();
    return info.absoluteFilePath();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "cannot read " << path.toStdString();
    return file.readAll();
}

QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray bytes(size, '\0');
    std::generate(bytes.begin(), bytes.end(), [&] { return char(generator.generate()); });
    return bytes;
}

QByteArray runTool(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    // However long a busy machine makes it take: the test's own time-out ends a tool that hangs.
    EXPECT_TRUE(process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit
                && process.exitCode() == 0)
        << tool.toStdString() << " failed: " << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

QString printedBy(const std::function<void()> &action)
{
    testing::internal::CaptureStdout();
    action();
    return QString::fromStdString(testing::internal::GetCapturedStdout());
}

void plainWait(qint64 milliseconds, platform::Pass pass, const std::function<bool()> &done)
{
    // The clock's passes last 10 ms at the most, and a pass in which the process was held up
    // counts for no more. At the lowest priority on a busy machine every waking up comes late, and
    // a busy loop is held up, by a slice of processor time: so a plain wait goes in pieces as
    // long, each of which ends no sooner than its time.
    constexpr qint64 longestPieceMs = 10;
    for (qint64 left = milliseconds; left > 0 && !done(); left -= longestPieceMs) {
        const std::chrono::milliseconds piece(std::min(left, longestPieceMs));
        if (pass == platform::Pass::Sleep) {
            std::this_thread::sleep_for(piece);
        } else {
            const auto end = std::chrono::steady_clock::now() + piece;
            while (std::chrono::steady_clock::now() < end) {
            }
        }
    }
}

double leastRatio(const std::function<void()> &action, const std::function<void()> &plain,
                  double enough, int pairs)
{
    const auto timeOf = [](const std::function<void()> &run) {
        const auto start = std::chrono::steady_clock::now();
        run();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    double least = std::numeric_limits<double>::infinity();
    for (int i = 0; i < pairs && least >= enough; ++i) {
        const double actionTime = timeOf(action);
        least = std::min(least, actionTime / timeOf(plain));
    }
    return least;
}

ClockSpeed::ClockSpeed(double speed)
{
    platform::setClockSpeed(speed);
}

ClockSpeed::~ClockSpeed()
{
    platform::setClockSpeed(1);
}

FullDisk::FullDisk(qint64 room)
{
    // Otherwise the write would kill the process instead of failing.
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_formerLimit);
    const rlimit limit{rlim_t(room), m_formerLimit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
}

FullDisk::~FullDisk()
{
    setrlimit(RLIMIT_FSIZE, &m_formerLimit);
}

namespace {

/// A figure of /proc/self/status, in bytes.
qint64 statusFigure(const char *name)
{
    QFile status("/proc/self/status");
    EXPECT_TRUE(status.open(QIODevice::ReadOnly));
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(name))
            return line.mid(int(std::strlen(name))).trimmed().split(' ').value(0).toLongLong()
                   * 1024;
    }
    ADD_FAILURE() << name << " is not in /proc/self/status";
    return 0;
}

} // namespace

PeakMemory::PeakMemory()
{
    QFile clear("/proc/self/clear_refs");
    EXPECT_TRUE(clear.open(QIODevice::WriteOnly) && clear.write("5") == 1)
        << "The high-water mark of the resident set cannot be reset";
    clear.close();
    m_start = statusFigure("VmRSS:");
}

qint64 PeakMemory::growth() const
{
    return statusFigure("VmHWM:") - m_start;
}

} // namespace support
