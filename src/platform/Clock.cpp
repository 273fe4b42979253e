#include "platform/Clock.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>

using namespace std::chrono;
using namespace std::chrono_literals;

namespace platform {

namespace {

double clockSpeed = 1;

// Qt may go to sleep in the very pass in which a posted event has made the condition true.
constexpr milliseconds longestSleep = 10ms;

} // namespace

void setClockSpeed(double speed)
{
    clockSpeed = speed;
}

QDeadlineTimer deadlineAfter(qint64 milliseconds)
{
    const duration<double, std::milli> realTime(std::max<qint64>(milliseconds, 0) / clockSpeed);
    return {ceil<nanoseconds>(realTime), Qt::PreciseTimer};
}

bool waitUntil(const std::function<bool()> &done, qint64 timeoutMs)
{
    const QDeadlineTimer deadline = deadlineAfter(timeoutMs);
    // On a fast clock a short wait is less than the least that a timer can do.
    const bool canSleep = timeoutMs >= clockSpeed;
    QEventLoop loop;
    QTimer alarm;
    alarm.setTimerType(Qt::PreciseTimer);

    while (!done()) {
        if (deadline.hasExpired()) {
            // The process may have been held up: what arrived meanwhile has not timed out.
            loop.processEvents();
            return done();
        }
        const auto remaining = ceil<milliseconds>(deadline.remainingTimeAsDuration());
        alarm.start(canSleep ? std::min(remaining, longestSleep) : 0ms);
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void wait(qint64 milliseconds)
{
    waitUntil([] { return false; }, milliseconds);
}

} // namespace platform
