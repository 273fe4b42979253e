#pragma once

#include "Dunfire/Discovery.h"
#include "Dunfire/Transfer.h"

namespace dunfire {

/// The user's choice, as places in the list of devices and in that device's memories.
struct Selection
{
    int device = 0;
    int memory = 0;
};

/// Gives null when there is no USB library.
using BackendSource = std::function<std::unique_ptr<platform::UsbBackend>()>;

/// The list of devices and the four operations. While one runs, a second is refused without a word.
class Programmer
{
public:
    explicit Programmer(BackendSource backendSource = my_get_backend_ex);

    [[nodiscard]] Report &report() { return m_report; }
    [[nodiscard]] platform::OperationState &operation() { return m_operation; }

    [[nodiscard]] const std::vector<DfuDevEntry> &devices() const { return dev_dict; }
    /// Null when the selection names none.
    [[nodiscard]] const DfuMemEntry *memoryAt(Selection selection) const;
    [[nodiscard]] bool is_dev_ok() const { return dev != nullptr; }

    /// Searches the bus and takes the first memory of the first device as the target.
    bool updateDfuDeviceList();
    bool dfuDownloadFirmware(Selection selection, const Firmware &firmware, Verify verify);
    /// No range stands for fields that do not hold one.
    [[nodiscard]] std::optional<QByteArray> dfuUploadFirmware(Selection selection,
                                                              std::optional<BlockRange> range);
    /// Ends with a new search, which no longer finds the device.
    bool exit_dfu_mode(Selection selection);

private:
    bool refresh();
    /// Makes the selection the current target, without a word to the device.
    std::optional<DfuLink> linkTo(Selection selection);
    /// The same, with the memory selected on the device and the device idle. An operation that
    /// moves data block by block, in pieces of at most `longestData` bytes, is refused before its
    /// first request when such a piece would not fit in one control transfer.
    std::optional<DfuLink> getCurrentDev(Selection selection,
                                         std::optional<qint64> longestData = std::nullopt);
    [[nodiscard]] bool carriesBlocksOf(qint64 longestData);

    BackendSource m_backendSource;
    Report m_report;
    platform::OperationState m_operation;
    std::vector<DfuDevEntry> dev_dict;
    std::shared_ptr<platform::UsbDevice> dev;
    DfuTarget m_target; ///< The memory of `dev` that the operation works on.
};

} // namespace dunfire
