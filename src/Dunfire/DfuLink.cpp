#include "Dunfire/DfuLink.h"

#include "platform/Format.h"
#include "vq_ae_pkg_tolbe/TimeFun/TimeFun.h"
#include "vq_ae_pkg_tolbe/cbytrel/cbytrel.h"

using platform::format;

namespace dunfire {

namespace {

constexpr int tryTimes = 5;
constexpr int dataTimeoutMs = 3000;
constexpr int statusSize = 6;
constexpr int mostClears = 6;
constexpr int pauseAfterClearMs = 5;
constexpr char statusStays[] = "Failed to clear DFU device error status!";

constexpr StateWait afterSetAddress{dfuDNLOAD_IDLE, 20, 5};
constexpr StateWait afterErase{dfuDNLOAD_IDLE, 20, 30};
constexpr StateWait afterAbort{dfuIDLE, 10, 5};

} // namespace

DfuLink::DfuLink(platform::UsbDevice &device, const platform::UsbSetting &setting, Report &report,
                 const platform::OperationState &operation)
    : m_device(device),
      m_setting(setting),
      m_report(report),
      m_operation(operation)
{}

bool DfuLink::fail(const QString &text)
{
    if (!hasEnded())
        emit m_report.err(text);
    return false;
}

bool DfuLink::reconfigDfuConfigAndInterface()
{
    if (!hasEnded() && m_device.select(m_setting, nullptr))
        return true;
    show_usb_connection_err();
    return false;
}

void DfuLink::show_usb_connection_err()
{
    fail(
        "Current USB device connection is abnormal, update the device and memory list, and then try again.If not, perform the following operations in turn:");
    fail("  (1) Reconnect USB device;");
    fail("  (2) Update the device and memory list;");
    fail("  (3) Perform the current operation again.");
}

bool DfuLink::reachIdle(const char *wrongStatus)
{
    for (int clears = 0;; ++clears) {
        const auto status = dfu_get_status();
        if (!status)
            return fail("Failed to obtain the working status of DFU device!");
        if (status->bState == dfuIDLE && status->bStatus == statusOK)
            return true;
        if (clears == mostClears)
            return fail(statusStays);
        if (status->bState == dfuIDLE)
            fail(format(wrongStatus, status->bStatus));
        // Outside dfuERROR the device stalls this and enters dfuERROR, which the next pass clears.
        dfu_clr_status();
        TimeFun::usrDelayMs(pauseAfterClearMs);
    }
}

bool DfuLink::retry(const char *failure, const Attempt &attempt)
{
    QString lastError;
    for (int i = 0; i < tryTimes && !hasEnded(); ++i) {
        if (attempt(&lastError))
            return true;
    }
    return fail(format(failure, lastError));
}

// The bootloaders have always been sent wIndex 0 in GETSTATUS and CLRSTATUS, and may rely on it.

std::optional<DfuStatus> DfuLink::dfu_get_status()
{
    QByteArray reply;
    const bool answered = retry("{}", [&](QString *error) {
        reply =
            m_device.receive({classIn, DFU_GETSTATUS}, statusSize, error).value_or(QByteArray());
        return reply.size() == statusSize;
    });
    if (!answered)
        return std::nullopt;

    const auto byte = [&](int i) { return quint8(reply.at(i)); };
    const DfuStatus status{byte(0), cbytrel::uint8s_to_uint32(byte(1), byte(2), byte(3), 0),
                           byte(4), byte(5)};
    if (!dfu_status_name(status.bStatus))
        fail(format("Unknown Status value found: {}", status.bStatus));
    if (!dfu_state_name(status.bState))
        fail(format("Incorrect State value found: {}", status.bState));
    return status;
}

bool DfuLink::dfu_clr_status()
{
    return retry("{}", [&](QString *error) {
        return m_device.send({classOut, DFU_CLRSTATUS}, {}, error).has_value();
    });
}

bool DfuLink::download_req(int m_block_num, const QByteArray &m_data)
{
    const platform::UsbRequest request{classOut, DFU_DNLOAD, quint16(m_block_num),
                                       m_setting.bInterfaceNumber, dataTimeoutMs};
    return retry("[DFU_DNLOAD] {}", [&](QString *error) {
        return m_device.send(request, m_data, error) == m_data.size();
    });
}

std::optional<QByteArray> DfuLink::upload_req(int m_block_num, int m_block_size)
{
    const platform::UsbRequest request{classIn, DFU_UPLOAD, quint16(m_block_num),
                                       m_setting.bInterfaceNumber, dataTimeoutMs};
    std::optional<QByteArray> data;
    retry("[DFU_UPLOAD] {}", [&](QString *error) {
        data = m_device.receive(request, m_block_size, error);
        return data.has_value();
    });
    return data;
}

bool DfuLink::abort_req()
{
    if (hasEnded())
        return false;
    QString error;
    const auto sent =
        m_device.send({classOut, DFU_ABORT, 0, m_setting.bInterfaceNumber}, {}, &error);
    if (!sent) {
        fail(format("[DFU_ABORT] {}", error));
        m_isBroken = true;
    }
    return sent == 0;
}

bool DfuLink::wait_dfu_dev_state(const StateWait &wait)
{
    for (int poll = 0; poll < wait.polls && !hasEnded(); ++poll) {
        if (const auto status = dfu_get_status(); status && status->bState == wait.state)
            return true;
        TimeFun::usrDelayMs(wait.intervalMs);
    }
    return false;
}

bool DfuLink::abort_current_op()
{
    if (!abort_req())
        return fail("[DFU_ABORT] Request sending failed!");
    return wait_dfu_dev_state(afterAbort) || fail("[DFU_ABORT] time out!");
}

bool DfuLink::sendCommand(DfuCommand command, quint32 address)
{
    return download_req(commandBlock, char(command) + cbytrel::u32_to_u8s_lsb(address));
}

bool DfuLink::send_set_start_addr(quint32 addr_start)
{
    if (!sendCommand(DunfireCmd_SetFirmwareAddr, addr_start))
        return fail("Sending firmware start address error!");
    return wait_dfu_dev_state(afterSetAddress) || fail("Firmware start address setting timeout!");
}

bool DfuLink::send_erase(quint32 addr_start)
{
    if (!sendCommand(DunfireCmd_Erase, addr_start))
        return fail("Erase command sending failed!");
    return wait_dfu_dev_state(afterErase)
           || fail(format("Erasing sectors addressed by {:#x} timed out!", addr_start));
}

bool DfuLink::leave()
{
    if (hasEnded())
        return false;
    QString error;
    return m_device.send({classOut, DFU_DNLOAD, 0, m_setting.bInterfaceNumber}, {}, &error)
           || fail(format("Failed to send the request to leave DFU mode: {}", error));
}

std::optional<QString> DfuLink::get_dev_name()
{
    auto status = dfu_get_status();
    for (int clears = 0; status && status->bStatus != statusOK; ++clears) {
        if (clears == mostClears) {
            fail(statusStays);
            return std::nullopt;
        }
        dfu_clr_status();
        status = dfu_get_status();
    }
    if (!status)
        return std::nullopt;
    if (auto name = m_device.string(2, nullptr); name && !name->isEmpty())
        return name;
    fail("The string descriptor corresponding to the device name (ID=2) is abnormal!");
    return std::nullopt;
}

} // namespace dunfire
