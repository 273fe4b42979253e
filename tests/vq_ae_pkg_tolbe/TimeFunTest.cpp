#include "vq_ae_pkg_tolbe/TimeFun/TimeFun.h"

#include "platform/Clock.h"
#include "support/Testing.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>

#include <optional>

TEST(TimeFun, BothFormsHandleEventsAndLastTheirTime)
{
    for (const auto delay : {TimeFun::delayInTimerSteps, TimeFun::delayUntilDeadline}) {
        bool handled = false;
        QTimer::singleShot(0, [&] { handled = true; });
        delay(0);
        delay(-5);
        EXPECT_FALSE(handled);

        QElapsedTimer elapsed;
        elapsed.start();
        const auto waitedBefore = platform::timeWaited();
        delay(25);
        EXPECT_TRUE(handled);
        EXPECT_GE(elapsed.elapsed(), 25);
        EXPECT_EQ(platform::timeWaited() - waitedBefore, std::chrono::milliseconds(25));
    }
}

TEST(TimeFun, BothFormsEndInTimeWhetherEventsKeepComingOrNot)
{
    // Each beside the same wait done by plain means, which a busy machine and a low priority hold
    // up as much: form A a millisecond at a time, asleep unless events keep coming, and form B
    // at once, keeping the processor busy.
    using platform::Pass;
    const double longest = 1.5;
    for (const bool busy : {false, true}) {
        std::optional<support::BusyEventLoop> events;
        if (busy)
            events.emplace();
        const auto inSteps = [busy] {
            for (int i = 0; i < 30; ++i)
                support::plainWait(1, busy ? Pass::Spin : Pass::Sleep);
        };
        const auto atOnce = [] { support::plainWait(30, Pass::Spin); };
        for (const auto delay : {TimeFun::delayInTimerSteps, TimeFun::delayUntilDeadline}) {
            const bool formA = delay == TimeFun::delayInTimerSteps;
            const double ratio = support::leastRatio(
                [&] { delay(30); }, formA ? std::function<void()>(inSteps) : atOnce, longest);
            EXPECT_LT(ratio, longest)
                << (formA ? "form A" : "form B") << (busy ? " with events" : "");
        }
    }
}

TEST(TimeFun, StampsAreLocalTime)
{
    // A zone of its own, five and a half hours ahead of UTC, so that a stamp in UTC cannot pass
    // for local time on a machine whose zone is UTC.
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    const QByteArray formerZone = qgetenv("TZ");
    qputenv("TZ", "<+0530>-5:30");
    const auto now = [] {
        return QDateTime::currentDateTimeUtc()
            .addSecs(5 * 3600 + 30 * 60)
            .toString("yyyyMMdd_HHmmss");
    };
    const QString before = now();
    const QString stamp = TimeFun::getTime();
    EXPECT_LE(before, stamp);
    EXPECT_LE(stamp, now());
    EXPECT_EQ(TimeFun::getTime("年%%"), "年%");
    if (hadZone)
        qputenv("TZ", formerZone);
    else
        qunsetenv("TZ");
}
