#pragma once

#include "Dunfire/Memory.h"

namespace dunfire {

/// The memory that an operation works on, copied from the list of devices when the operation
/// takes it as its target; the list may change while the operation runs.
struct DfuTarget
{
    quint8 dfuConfig = 0;
    quint8 dfuInterface = 0;
    quint8 dfuInterfaceAlSet = 0;
    int dfuBlockNum = 0; ///< Those of the bootloader and of the application.
    int bootloaderBlockNum = 0;
    int dfuBlockSize = 0; ///< Also the size of every transfer of data.
    quint32 dfuMemStartAddr = 0;
    QString memoryName;

    DfuTarget() = default;
    explicit DfuTarget(const DfuMemEntry &memory)
        : dfuConfig(memory.bConfigurationValue),
          dfuInterface(memory.bInterfaceNumber),
          dfuInterfaceAlSet(memory.bAlternateSetting),
          dfuBlockNum(memory.blockCount()),
          bootloaderBlockNum(memory.bt_block_num),
          dfuBlockSize(memory.mem_block_size),
          dfuMemStartAddr(memory.mem_start_addr),
          memoryName(memory.mem_name)
    {}

    [[nodiscard]] platform::UsbSetting setting() const
    {
        return {dfuConfig, dfuInterface, dfuInterfaceAlSet};
    }

    /// Wider than an address, since the memory may end where the address space does.
    [[nodiscard]] qint64 addressOf(int block) const
    {
        return dfuMemStartAddr + qint64(block) * dfuBlockSize;
    }
};

} // namespace dunfire
