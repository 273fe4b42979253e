#include "platform/Clock.h"

#include "platform/Operation.h"
#include "support/Testing.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>

using namespace platform;

TEST(Clock, AWaitEndsWithItsConditionOrNoSoonerThanItsTimeOut)
{
    bool fired = false;
    QTimer::singleShot(5, [&] { fired = true; });
    EXPECT_TRUE(waitUntil([&] { return fired; }, 3'600'000));

    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_FALSE(waitUntil([] { return false; }, 30));
    EXPECT_GE(elapsed.elapsed(), 30);
}

TEST(Clock, ATestCanRunItFast)
{
    const support::ClockSpeed speed(1'000'000);
    const QDeadlineTimer inAnHour = deadlineAfter(3'600'000);
    wait(3'600'000);
    EXPECT_TRUE(inAnHour.hasExpired());
}

TEST(Operation, OnlyOneRunsAtATimeAndACancelEndsWithIt)
{
    OperationState state;
    const QSignalSpy changes(&state, &OperationState::runningChanged);
    state.cancel();
    {
        const OperationGuard first(state);
        EXPECT_TRUE(first);
        EXPECT_FALSE(state.isCancelled());
        EXPECT_FALSE(OperationGuard(state));
        EXPECT_TRUE(state.isRunning());
        state.cancel();
        EXPECT_TRUE(state.isCancelled());
    }
    EXPECT_FALSE(state.isRunning());
    EXPECT_FALSE(state.isCancelled());
    EXPECT_EQ(changes.size(), 2);
}
