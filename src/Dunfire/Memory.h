#pragma once

#include "platform/Usb.h"

#include <QString>

#include <optional>

namespace dunfire {

/// One memory of a device, with the alternate setting that selects it. Its blocks are of one size,
/// and those of the bootloader come first.
struct DfuMemEntry : platform::UsbSetting
{
    QString usb_name;
    QString mem_name;
    quint32 mem_start_addr = 0;
    int mem_block_size = 0;
    int bt_block_num = 0;
    int apm_block_num = 0;

    [[nodiscard]] int blockCount() const { return bt_block_num + apm_block_num; }

    /// Wider than an address, since the memory may end where the address space does.
    [[nodiscard]] qint64 addressOf(int block) const
    {
        return mem_start_addr + qint64(block) * mem_block_size;
    }

    /// Such as "Internal Flash | 0x8000000 | (12 + 116)x1K".
    [[nodiscard]] QString label() const;
};

/// Reads a DfuSe string such as "@Internal Flash  /0x08000000/12*001Kg,116*001Kg". Leaves a line
/// for the log in `error` when it cannot be used.
[[nodiscard]] std::optional<DfuMemEntry> parseMemoryString(const QString &text, QString *error);

} // namespace dunfire
