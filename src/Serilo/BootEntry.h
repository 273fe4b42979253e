#pragma once

namespace serilo {

/// The two control lines of a serial port. H is asserted, L deasserted.
class ControlLines
{
public:
    virtual ~ControlLines() = default;

    virtual void RTS_H() = 0;
    virtual void RTS_L() = 0;
    virtual void DTR_H() = 0;
    virtual void DTR_L() = 0;
};

/// Resets a chip into its bootloader. `mode` is an index of the window's list of wirings; false
/// when there is no such wiring.
[[nodiscard]] bool driveIntoBootloader(ControlLines &lines, int mode);

} // namespace serilo
