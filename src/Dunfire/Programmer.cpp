#include "Dunfire/Programmer.h"

#include "platform/Format.h"
#include "vq_ae_pkg_tolbe/TimeFun/TimeFun.h"

using platform::format;
using platform::OperationGuard;

namespace dunfire {

namespace {

constexpr int pauseBeforeLeavingMs = 10;
constexpr int restartTimeMs = 500;

} // namespace

Programmer::Programmer(BackendSource backendSource) : m_backendSource(std::move(backendSource)) {}

const DfuMemEntry *Programmer::memoryAt(Selection selection) const
{
    if (size_t(selection.device) >= dev_dict.size())
        return nullptr;
    const std::vector<DfuMemEntry> &memories = dev_dict[selection.device].mem_list;
    return size_t(selection.memory) < memories.size() ? &memories[selection.memory] : nullptr;
}

bool Programmer::updateDfuDeviceList()
{
    const OperationGuard guard(m_operation);
    return guard && refresh();
}

bool Programmer::dfuDownloadFirmware(Selection selection, const Firmware &firmware, Verify verify)
{
    const OperationGuard guard(m_operation);
    if (!guard)
        return false;
    // Any slot can run inside a wait, and might replace the caller's firmware.
    const Firmware image{firmware.bytes, firmware.startAddress};
    if (image.bytes.isEmpty()) {
        emit m_report.err("Please load the correct DFU file first!");
        return false;
    }
    auto link = getCurrentDev(selection, image.bytes.size());
    return link && Transfer(*link, m_target, m_report).upgrade(image, verify);
}

std::optional<QByteArray> Programmer::dfuUploadFirmware(Selection selection,
                                                        std::optional<BlockRange> range)
{
    const OperationGuard guard(m_operation);
    auto link = guard ? getCurrentDev(selection, std::numeric_limits<qint64>::max()) : std::nullopt;
    return link ? Transfer(*link, m_target, m_report).read(range) : std::nullopt;
}

bool Programmer::exit_dfu_mode(Selection selection)
{
    const OperationGuard guard(m_operation);
    auto link = guard ? linkTo(selection) : std::nullopt;
    if (!link || !link->reconfigDfuConfigAndInterface())
        return false;
    TimeFun::usrDelayMs(pauseBeforeLeavingMs);
    if (!link->reachIdle("Incorrect Status of DFU: {}") || !link->leave())
        return false;
    dev.reset();
    TimeFun::usrDelayMs(restartTimeMs);
    refresh();
    return true;
}

bool Programmer::refresh()
{
    dev.reset();
    dev_dict.clear();
    if (const auto backend = m_backendSource())
        dev_dict = find_dev(*backend, m_report);
    else
        emit m_report.err("The libusb driver is not installed properly, please check to confirm!");
    emit m_report.devicesChanged();
    return !dev_dict.empty() && getCurrentDev({});
}

std::optional<DfuLink> Programmer::linkTo(Selection selection)
{
    const DfuMemEntry *memory = memoryAt(selection);
    if (!memory) {
        emit m_report.err(dev_dict.empty() ? "No DFU device selected, update the device list first!"
                                           : "No target storage space selected!");
        return std::nullopt;
    }
    dev = dev_dict[selection.device].usb_dev;
    m_target = DfuTarget(*memory);
    return DfuLink(*dev, m_target.setting(), m_report, m_operation);
}

std::optional<DfuLink> Programmer::getCurrentDev(Selection selection,
                                                 std::optional<qint64> longestData)
{
    auto link = linkTo(selection);
    if (!link || (longestData && !carriesBlocksOf(*longestData)))
        return std::nullopt;
    if (!link->reconfigDfuConfigAndInterface()) {
        link->fail(
            "An error occurred while reconfiguring the DFU device configuration descriptor and interface!");
        return std::nullopt;
    }
    return link->reachIdle() ? link : std::nullopt;
}

/// Upgrade, its read-back and Read Firmware move a block, or what is left of the image, at a time.
bool Programmer::carriesBlocksOf(qint64 longestData)
{
    if (std::min<qint64>(m_target.dfuBlockSize, longestData) <= platform::longestControlTransfer)
        return true;
    emit m_report.err(format("The blocks of {} hold {} bytes, but a control transfer carries at "
                             "most {}!",
                             m_target.memoryName, m_target.dfuBlockSize,
                             platform::longestControlTransfer));
    return false;
}

} // namespace dunfire
