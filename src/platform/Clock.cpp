#include "platform/Clock.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cmath>

using namespace std::chrono;
using namespace std::chrono_literals;

namespace platform {

namespace {

double clockSpeed = 1;
nanoseconds waitedSoFar{0};

// The most that one pass counts, however long the process was held up in it: a serial port sends
// what it was given only in a pass of the wait, so a wait that counted that time could run out
// before its request had left. Qt may also go to sleep in the very pass in which a posted event
// has made the condition true, and this ends that sleep.
constexpr nanoseconds longestPass = 10ms;

// A reply that was in time can take more than one pass to be read: on Windows a serial port starts
// its read in the pass that handles its communication event and completes it in a later one, and
// a device simulated in this thread answers in the pass after the one in which it received. A
// steady stream of events must not hold a wait that has run out, though.
constexpr int mostPassesAfterTimeOut = 16;

nanoseconds onThisClock(nanoseconds realTime)
{
    return nanoseconds(std::llround(double(realTime.count()) * clockSpeed));
}

/// Sleeps until an event comes or `ask` has passed on this clock.
void sleep(QEventLoop &loop, QTimer &alarm, nanoseconds ask)
{
    // On a fast clock a short pass is less than the least that a timer can do, and the pass
    // only handles what is there.
    const auto realTime = duration<double, std::milli>(ask) / clockSpeed;
    alarm.start(milliseconds(qint64(realTime.count())));
    loop.processEvents(QEventLoop::WaitForMoreEvents);
}

bool handleWhatHasArrived(QEventLoop &loop, QTimer &alarm, const std::function<bool()> &done)
{
    alarm.stop();
    for (int pass = 0; pass < mostPassesAfterTimeOut && !done(); ++pass) {
        if (!loop.processEvents())
            break;
    }
    return done();
}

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

bool waitUntil(const std::function<bool()> &done, qint64 timeoutMs, Pass pass)
{
    const nanoseconds timeout = milliseconds(std::max<qint64>(timeoutMs, 0));
    nanoseconds counted{0};
    QEventLoop loop;
    QTimer alarm;
    alarm.setTimerType(Qt::PreciseTimer);
    alarm.setSingleShot(true);
    // All the time from one look at the clock to the next counts, the moments between passes
    // too: a spinning wait with nothing to handle spends a fair share of its time there.
    QElapsedTimer sinceStart;
    sinceStart.start();
    nanoseconds lastLook{0};

    while (!done()) {
        if (counted >= timeout)
            return handleWhatHasArrived(loop, alarm, done);
        const nanoseconds ask = std::min(timeout - counted, longestPass);
        if (pass == Pass::Sleep) {
            sleep(loop, alarm, ask);
        } else {
            // One round of what is pending: events that keep coming would otherwise hold the
            // pass for longer than it counts.
            loop.processEvents(QEventLoop::AllEvents);
        }
        const nanoseconds now(sinceStart.nsecsElapsed());
        const nanoseconds step = std::min(onThisClock(now - lastLook), ask);
        lastLook = now;
        counted += step;
        waitedSoFar += step;
    }
    return true;
}

void wait(qint64 milliseconds, Pass pass)
{
    waitUntil([] { return false; }, milliseconds, pass);
}

nanoseconds timeWaited()
{
    return waitedSoFar;
}

} // namespace platform
