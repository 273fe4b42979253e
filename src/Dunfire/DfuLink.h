#pragma once

#include "Dunfire/DfuProtocol.h"
#include "Dunfire/Memory.h"
#include "Dunfire/Report.h"
#include "platform/Operation.h"

namespace dunfire {

/// A wait for a state. The intervals are fixed; the device's bwPollTimeout is not used.
struct StateWait
{
    DfuState state;
    int intervalMs;
    int polls;
};

/// The DFU requests of one operation, to one memory of one device. Each reports its own failure.
///
/// Once the operation is cancelled, or ABORT has met a USB error, the link has ended: every
/// request then fails without reaching the device, and nothing more is reported.
class DfuLink
{
public:
    DfuLink(platform::UsbDevice &device, const platform::UsbSetting &setting, Report &report,
            const platform::OperationState &operation);

    [[nodiscard]] bool hasEnded() const { return m_isBroken || m_operation.isCancelled(); }

    /// Reports an error and gives false, to end a chain of steps: `step() || link.fail("...")`.
    bool fail(const QString &text);

    /// Selects the memory's configuration and alternate setting.
    [[nodiscard]] bool reconfigDfuConfigAndInterface();

    /// Brings the device to dfuIDLE with status OK. `wrongStatus` is the line, with {} for the
    /// number, about a device that is idle with another status.
    [[nodiscard]] bool reachIdle(const char *wrongStatus = "Incorrect Status: {}");

    [[nodiscard]] std::optional<DfuStatus> dfu_get_status();
    bool dfu_clr_status();
    [[nodiscard]] bool download_req(int m_block_num, const QByteArray &m_data);
    /// May bring fewer bytes than were asked for.
    [[nodiscard]] std::optional<QByteArray> upload_req(int m_block_num, int m_block_size);
    [[nodiscard]] bool abort_req();

    /// Reports no time-out of its own.
    [[nodiscard]] bool wait_dfu_dev_state(const StateWait &wait);
    bool abort_current_op();
    [[nodiscard]] bool send_set_start_addr(quint32 addr_start);
    [[nodiscard]] bool send_erase(quint32 addr_start);

    /// Asks the bootloader to leave DFU mode.
    [[nodiscard]] bool leave();

    /// Clears the device's status and reads its string descriptor 2.
    [[nodiscard]] std::optional<QString> get_dev_name();

private:
    using Attempt = std::function<bool(QString *error)>;
    /// `failure` is the line, with {} for the last USB error, for when every try has failed.
    bool retry(const char *failure, const Attempt &attempt);
    bool sendCommand(DfuCommand command, quint32 address);
    void show_usb_connection_err();

    platform::UsbDevice &m_device;
    platform::UsbSetting m_setting;
    Report &m_report;
    const platform::OperationState &m_operation;
    bool m_isBroken = false;
};

} // namespace dunfire
