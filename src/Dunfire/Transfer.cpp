#include "Dunfire/Transfer.h"

#include "platform/Format.h"

using platform::format;

namespace dunfire {

namespace {

constexpr StateWait afterErasePhase{dfuIDLE, 10, 20};
constexpr StateWait afterWrittenBlock{dfuDNLOAD_IDLE, 5, 30};
constexpr StateWait afterReadBlock{dfuUPLOAD_IDLE, 3, 5};
constexpr StateWait afterVerifiedBlock{dfuUPLOAD_IDLE, 3, 20};

struct WriteFailures
{
    const char *notSent;
    const char *timedOut;
};

constexpr WriteFailures ofWholeBlock{
    "Failed to send data of {} th bolck!",
    "Waiting for the [dfuDNLOAD_IDLE] status timed out while sending the {} th block!"};
constexpr WriteFailures ofShortBlock{
    "Failed to send data of {} th block!",
    "Waiting for [dfuDNLOAD_IDLE] timed out while sending the data of {} th block!"};

} // namespace

Transfer::Transfer(DfuLink &link, const DfuTarget &target, Report &report)
    : m_link(link),
      m_target(target),
      m_report(report),
      m_blockSize(target.dfuBlockSize)
{}

bool Transfer::upgrade(const Firmware &firmware, Verify verify)
{
    if (!fitsApplicationBlocks(firmware) || !eraseFor(firmware) || !writeBlocks(firmware, verify))
        return false;
    if (!m_link.abort_current_op() || (verify == Verify::Yes && !verify_download(firmware)))
        return m_link.fail(
            "An error occurred during the firmware upgrade process, please try again!");
    emit m_report.msg("Upgrade complete!");
    return true;
}

int Transfer::blocksOf(const Firmware &firmware) const
{
    return int((qint64(firmware.bytes.size()) + m_blockSize - 1) / m_blockSize);
}

bool Transfer::fitsApplicationBlocks(const Firmware &firmware)
{
    if (blocksOf(firmware) > m_target.dfuBlockNum - m_target.bootloaderBlockNum)
        return m_link.fail("Firmware too large!");
    const qint64 start = firmware.startAddress;
    const qint64 end = start + firmware.bytes.size();
    const qint64 areaStart = m_target.addressOf(m_target.bootloaderBlockNum);
    const qint64 areaEnd = m_target.addressOf(m_target.dfuBlockNum);
    return (start >= areaStart && end <= areaEnd)
           || m_link.fail(format(
               "The firmware ({:#x} - {:#x}) does not lie within the application blocks of {} ({:#x} - {:#x})!",
               start, end - 1, m_target.memoryName, areaStart, areaEnd - 1));
}

bool Transfer::eraseFor(const Firmware &firmware)
{
    // An image that starts inside a block can touch one block more than it fills.
    const qint64 offset = firmware.startAddress - m_target.dfuMemStartAddr;
    const int last = int((offset + firmware.bytes.size() - 1) / m_blockSize);
    for (int block = int(offset / m_blockSize); block <= last; ++block) {
        if (!m_link.send_erase(quint32(m_target.addressOf(block))))
            return false;
    }
    if (!m_link.abort_current_op())
        return false;
    return m_link.wait_dfu_dev_state(afterErasePhase)
           || m_link.fail("Wait for the state to switch to dfuDNLOAD_ IDLE timeout!");
}

bool Transfer::writeBlocks(const Firmware &firmware, Verify verify)
{
    const int blocks = blocksOf(firmware);
    emit m_report.progressStarted(0, verify == Verify::Yes ? 2 * blocks : blocks);
    for (int k = 0; k < blocks; ++k) {
        const int offset = k * m_blockSize;
        if (!writeBlock(k, firmware.startAddress + offset, firmware.bytes.mid(offset, m_blockSize)))
            return false;
        emit m_report.progressed(k + 1);
    }
    return true;
}

bool Transfer::writeBlock(int index, quint32 address, const QByteArray &bytes)
{
    const WriteFailures &failures = bytes.size() == m_blockSize ? ofWholeBlock : ofShortBlock;
    if (!m_link.send_set_start_addr(address))
        return false;
    if (!m_link.download_req(firstDataBlock, bytes))
        return m_link.fail(format(failures.notSent, index));
    return m_link.wait_dfu_dev_state(afterWrittenBlock)
           || m_link.fail(format(failures.timedOut, index));
}

bool Transfer::verify_download(const Firmware &firmware)
{
    if (!m_link.reachIdle() || !prepareUpload(firmware.startAddress))
        return false;
    emit m_report.msg("Start reading back firmware for verification!");

    const int blocks = blocksOf(firmware);
    QByteArray readBack;
    for (int k = 0; k < blocks; ++k) {
        const int size = std::min(m_blockSize, firmware.bytes.size() - k * m_blockSize);
        const auto block = m_link.upload_req(firstDataBlock + k, size);
        if (!block)
            return m_link.fail(format("Failed to read data of the {} th block!", k));
        readBack += *block;
        if (!m_link.wait_dfu_dev_state(afterVerifiedBlock))
            return m_link.fail(format(
                "Failed to wait for [DFU_UPLOAD_IDLE] after reading data of the {} th block!", k));
        emit m_report.progressed(blocks + k + 1);
    }
    if (!finishUpload())
        return false;
    emit m_report.msg("Firmware read completed.");

    if (readBack != firmware.bytes)
        return m_link.fail("Verification failed!");
    emit m_report.msg("Verification passed.");
    return true;
}

std::optional<QByteArray> Transfer::read(std::optional<BlockRange> range)
{
    if (!prepareUpload(m_target.dfuMemStartAddr))
        return std::nullopt;
    emit m_report.msg("Start reading firmware!");
    if (!range || range->last < range->first || range->first >= quint32(m_target.dfuBlockNum)) {
        m_link.fail("[Block Range] parameter error!");
        return std::nullopt;
    }
    const int first = int(range->first);
    const int last = limitToMemory(range->last);

    emit m_report.progressStarted(first, last + 1);
    QByteArray bytes;
    for (int i = first; i <= last; ++i) {
        if (!appendBlock(i, bytes))
            return std::nullopt;
        emit m_report.progressed(i);
    }
    return finishUpload() ? std::optional(bytes) : std::nullopt;
}

/// A device takes UPLOAD only in dfuIDLE, so the command is followed by ABORT.
bool Transfer::prepareUpload(quint32 address)
{
    if (!m_link.send_set_start_addr(address))
        return m_link.fail("Failed to distribute the starting address!");
    return m_link.abort_current_op()
           || m_link.fail("Failed to exit the current operation after issuing the start address!");
}

int Transfer::limitToMemory(quint32 lastBlock)
{
    const int limit = m_target.dfuBlockNum - 1;
    if (lastBlock <= quint32(limit))
        return int(lastBlock);
    emit m_report.lastBlockLimited(limit);
    return limit;
}

bool Transfer::appendBlock(int index, QByteArray &bytes)
{
    const auto block = m_link.upload_req(firstDataBlock + index, m_blockSize);
    if (!block)
        return false;
    if (block->size() != m_blockSize)
        return m_link.fail(format("Only {} of {} bytes of the {} th block were read!",
                                  block->size(), m_blockSize, index));
    bytes += *block;
    return m_link.wait_dfu_dev_state(afterReadBlock)
           || m_link.fail(format("Timeout reading the {} th block data!", index));
}

/// What was read stays good when the device is slow to become idle again.
bool Transfer::finishUpload()
{
    m_link.abort_current_op();
    return !m_link.hasEnded();
}

} // namespace dunfire
