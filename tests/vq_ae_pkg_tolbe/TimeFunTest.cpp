#include "vq_ae_pkg_tolbe/TimeFun/TimeFun.h"

#include "platform/Clock.h"
#include "support/Testing.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>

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

TEST(TimeFun, StampsAreLocalTime)
{
    const auto now = [] { return QDateTime::currentDateTime().toString("yyyyMMdd_HHmmss"); };
    const QString before = now();
    const QString stamp = TimeFun::getTime();
    EXPECT_LE(before, stamp);
    EXPECT_LE(stamp, now());
    EXPECT_EQ(TimeFun::getTime("年%%"), "年%");
}
