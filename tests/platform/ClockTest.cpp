#include "platform/Clock.h"

#include "platform/Operation.h"
#include "support/Testing.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTimer>

#include <array>
#include <optional>
#include <thread>
#include <unistd.h>

using namespace platform;
using namespace std::chrono_literals;
using std::chrono::nanoseconds;

namespace {

/// One way of a line, whose far end is served from the event loop of this thread.
struct Pipe
{
    Pipe() : ends(makeEnds()), notifier(ends[0], QSocketNotifier::Read) {}
    ~Pipe()
    {
        notifier.setEnabled(false);
        close(ends[0]);
        close(ends[1]);
    }
    Q_DISABLE_COPY_MOVE(Pipe)

    void put() const { EXPECT_EQ(write(ends[1], "x", 1), 1); }
    void take() const
    {
        char byte = 0;
        EXPECT_EQ(read(ends[0], &byte, 1), 1);
    }

    static std::array<int, 2> makeEnds()
    {
        std::array<int, 2> ends{};
        EXPECT_EQ(pipe(ends.data()), 0);
        return ends;
    }

    std::array<int, 2> ends;
    QSocketNotifier notifier;
};

/// A condition that never holds and takes a fifth of a millisecond to look at, which a wait spends
/// between its passes.
bool neverAfterAWhile()
{
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < 200us) {
    }
    return false;
}

} // namespace

TEST(Clock, AWaitEndsWithItsConditionOrNoSoonerThanItsTimeOut)
{
    bool fired = false;
    QTimer::singleShot(5, [&] { fired = true; });
    EXPECT_TRUE(waitUntil([&] { return fired; }, 3'600'000));

    // Neither a slot that holds the process up nor a pass that spins changes what a wait that
    // runs out counts.
    for (const Pass pass : {Pass::Sleep, Pass::Spin}) {
        QTimer::singleShot(0, [] { std::this_thread::sleep_for(15ms); });
        QElapsedTimer elapsed;
        elapsed.start();
        const nanoseconds waitedBefore = timeWaited();
        EXPECT_FALSE(waitUntil([] { return false; }, 30, pass));
        EXPECT_GE(elapsed.elapsed(), 30);
        EXPECT_EQ(timeWaited() - waitedBefore, 30ms);
    }
}

TEST(Clock, AWaitLastsNoLongerThanItsTime)
{
    // Whether events keep coming or none does, whether the wait is one or many short ones, and
    // whether the time between its passes is short or not. Each is held beside the same wait done
    // by plain means, which a busy machine and a low priority hold up as much.
    using WaitFor = std::function<void(const std::function<bool()> &done, qint64 timeoutMs)>;
    const auto never = [] { return false; };
    // Room for what each wait costs, and for the passes that read what came after its time-out.
    const double longest = 1.5;
    const struct
    {
        const char *name;
        std::function<void(const WaitFor &)> waits;
    } cases[] = {
        {"one of 30 ms", [&](const WaitFor &waitFor) { waitFor(never, 30); }},
        {"30 of 1 ms",
         [&](const WaitFor &waitFor) {
             for (int i = 0; i < 30; ++i)
                 waitFor(never, 1);
         }},
        {"one of 30 ms whose condition takes a while",
         [](const WaitFor &waitFor) { waitFor(neverAfterAWhile, 30); }},
    };
    for (const bool busy : {false, true}) {
        std::optional<support::BusyEventLoop> events;
        if (busy)
            events.emplace();
        for (const auto &[name, waits] : cases) {
            for (const Pass pass : {Pass::Sleep, Pass::Spin}) {
                // With events pending, a pass that would sleep handles them without a pause.
                const Pass plainPass = busy ? Pass::Spin : pass;
                const double ratio = support::leastRatio(
                    [&] {
                        waits([pass](const auto &done, qint64 ms) { waitUntil(done, ms, pass); });
                    },
                    [&] {
                        waits([plainPass](const auto &done, qint64 ms) {
                            support::plainWait(ms, plainPass, done);
                        });
                    },
                    longest);
                EXPECT_LT(ratio, longest)
                    << name << (busy ? " with events" : "") << " in passes that "
                    << (pass == Pass::Sleep ? "sleep" : "spin");
            }
        }
    }
}

TEST(Clock, TheTimeForWhichTheProcessWasHeldUpDoesNotMakeAReplyLate)
{
    // A device in this thread receives the request in one pass and replies in the next, as the
    // simulated chips do and a serial port on Windows reads. Meanwhile a busy machine holds the
    // process up for longer than the wait, as the request arrives or before.
    const struct
    {
        qint64 timeoutMs;
        int requestAfterMs;
    } cases[] = {{10, 0}, {100, 20}};
    for (const auto &[timeoutMs, requestAfterMs] : cases) {
        Pipe request;
        Pipe reply;
        bool replied = false;
        QObject::connect(&request.notifier, &QSocketNotifier::activated, [&] {
            request.take();
            reply.put();
        });
        QObject::connect(&reply.notifier, &QSocketNotifier::activated, [&] {
            reply.take();
            replied = true;
        });
        QTimer::singleShot(0, [&, requestAfterMs = requestAfterMs] {
            if (requestAfterMs == 0)
                request.put();
            std::this_thread::sleep_for(150ms);
            if (requestAfterMs > 0)
                QTimer::singleShot(requestAfterMs, [&] { request.put(); });
        });
        EXPECT_TRUE(waitUntil([&] { return replied; }, timeoutMs)) << timeoutMs;
    }
}

TEST(Clock, ATestCanRunItFast)
{
    const support::ClockSpeed speed(100'000);
    const QDeadlineTimer inAMinute = deadlineAfter(60'000);
    QElapsedTimer elapsed;
    elapsed.start();
    wait(60'000);
    EXPECT_TRUE(inAMinute.hasExpired());
    EXPECT_GE(elapsed.nsecsElapsed(), 600'000);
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
