#pragma once

#include <QString>

/// Delays that keep the window live, and time stamps.
namespace TimeFun {

/// Waits at least that long while Qt handles events, so any slot can run before it returns. It is
/// one of the two forms below: each executable gets its form when it is linked.
void usrDelayMs(int milliseconds);

/// Form A: sleeps for one 1-ms timer after another, so time spent on events comes on top.
void delayInTimerSteps(int milliseconds);

/// Form B: handles events until a deadline, without sleeping.
void delayUntilDeadline(int milliseconds);

/// The local time, written with the codes of strftime.
[[nodiscard]] QString getTime(const QString &format = "%Y%m%d_%H%M%S");

} // namespace TimeFun
