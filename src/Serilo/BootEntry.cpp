#include "Serilo/BootEntry.h"

#include "platform/Clock.h"

#include <array>

namespace serilo {

namespace {

using Step = void (ControlLines::*)();

/// A line by what makes it active and inactive; both are null when it is not wired.
struct Line
{
    Step activate = nullptr;
    Step release = nullptr;
};

constexpr Line rtsHigh{&ControlLines::RTS_H, &ControlLines::RTS_L};
constexpr Line rtsLow{&ControlLines::RTS_L, &ControlLines::RTS_H};
constexpr Line dtrHigh{&ControlLines::DTR_H, &ControlLines::DTR_L};
constexpr Line dtrLow{&ControlLines::DTR_L, &ControlLines::DTR_H};
constexpr Line unused{};

struct Wiring
{
    Line reset;
    Line boot;
};

// clang-format off
constexpr std::array<Wiring, 13> wirings{{
    {rtsHigh, dtrHigh}, {rtsHigh, dtrLow}, {rtsLow, dtrHigh}, {rtsLow, dtrLow},
    {dtrHigh, rtsHigh}, {dtrHigh, rtsLow}, {dtrLow, rtsHigh}, {dtrLow, rtsLow},
    {rtsHigh, unused},  {rtsLow, unused},  {dtrHigh, unused}, {dtrLow, unused},
    {unused, unused},
}};
// clang-format on

constexpr int settleMs = 50;

} // namespace

bool driveIntoBootloader(ControlLines &lines, int mode)
{
    if (mode < 0 || mode >= int(wirings.size()))
        return false;
    const auto &[reset, boot] = wirings[mode];
    if (!reset.activate)
        return true;

    const auto run = [&lines](Step step) {
        if (step)
            (lines.*step)();
    };
    run(boot.release);
    run(reset.activate);
    run(boot.activate);
    platform::wait(settleMs);
    run(reset.release);
    platform::wait(settleMs);
    return true;
}

} // namespace serilo
