#pragma once

#include <QDeadlineTimer>

#include <chrono>
#include <functional>

// The one clock by which the suite waits. It is monotonic, and a test can run it fast.
//
// A wait handles events in passes and counts each pass for no more than the time that the pass
// meant to take. So a time in which the process was held up by a busy machine, or busy with other
// events, does not make a device's reply late, and a wait that runs out has counted exactly its
// time-out. In real time it lasts at least that long.

namespace platform {

/// At speed 100 a wait of a second takes 10 ms. Programs leave the speed at 1.
void setClockSpeed(double speed);

/// The moment that lies `milliseconds` ahead in real time, at the speed of this clock, for what
/// cannot wait by handling events.
[[nodiscard]] QDeadlineTimer deadlineAfter(qint64 milliseconds);

/// How a wait spends a pass: asleep until an event comes, or handling events without a pause,
/// which keeps a processor core busy.
enum class Pass { Sleep, Spin };

/// Handles events until `done` holds (true) or `timeoutMs` have passed (false). Any slot can run
/// inside the wait.
bool waitUntil(const std::function<bool()> &done, qint64 timeoutMs, Pass pass = Pass::Sleep);

/// Handles events for that long.
void wait(qint64 milliseconds, Pass pass = Pass::Sleep);

/// The time that all waits so far have counted. Only a wait moves it, and load cannot stretch it,
/// so the gap between two moments of a test is exactly the waits that lay between them.
[[nodiscard]] std::chrono::nanoseconds timeWaited();

} // namespace platform
