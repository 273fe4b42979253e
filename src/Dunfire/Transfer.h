#pragma once

#include "Dunfire/DfuLink.h"
#include "Dunfire/DfuTarget.h"

namespace dunfire {

struct Firmware
{
    QByteArray bytes;
    quint32 startAddress = 0;
};

enum class Verify { No, Yes };

/// Both ends are included.
struct BlockRange
{
    quint32 first = 0;
    quint32 last = 0;
};

/// Writes or reads one memory, block by block, over a link whose device is idle.
class Transfer
{
public:
    Transfer(DfuLink &link, const DfuTarget &target, Report &report);

    [[nodiscard]] bool upgrade(const Firmware &firmware, Verify verify);

    /// All the bytes of the range, which is cut at the end of the memory, or nothing.
    [[nodiscard]] std::optional<QByteArray> read(std::optional<BlockRange> range);

private:
    [[nodiscard]] int blocksOf(const Firmware &firmware) const;
    bool fitsApplicationBlocks(const Firmware &firmware);
    bool eraseFor(const Firmware &firmware);
    bool writeBlocks(const Firmware &firmware, Verify verify);
    bool writeBlock(int index, quint32 address, const QByteArray &bytes);
    bool verify_download(const Firmware &firmware);

    bool prepareUpload(quint32 address);
    int limitToMemory(quint32 lastBlock);
    bool appendBlock(int index, QByteArray &bytes);
    bool finishUpload();

    DfuLink &m_link;
    const DfuTarget &m_target;
    Report &m_report;
    int m_blockSize;
};

} // namespace dunfire
