#pragma once

#include <QDeadlineTimer>

#include <functional>

// The one clock by which the suite waits. It is monotonic, and a test can run it fast.

namespace platform {

/// At speed 100 a wait of a second takes 10 ms. Programs leave the speed at 1.
void setClockSpeed(double speed);

/// The moment that lies `milliseconds` ahead on this clock.
[[nodiscard]] QDeadlineTimer deadlineAfter(qint64 milliseconds);

/// Handles events, sleeping while there are none, until `done` holds (true) or at least
/// `timeoutMs` have passed (false). Any slot can run inside the wait.
bool waitUntil(const std::function<bool()> &done, qint64 timeoutMs);

/// Handles events for at least that long.
void wait(qint64 milliseconds);

} // namespace platform
