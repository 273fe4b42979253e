// Programming and reading the main flash and the option area.

#include "Serilo/ChipOperations.h"

#include "platform/Clock.h"

using platform::translated;

namespace serilo {

namespace {

constexpr int writeBlockSize = 128;
constexpr int pauseBetweenBlocksMs = 1;

} // namespace

bool ChipOperations::isp_write_memory(const ProgramJob &job)
{
    const auto guard = takeLink();
    if (!guard || !fitsMainFlash(job) || (job.updateOptions && !fitsOneTransfer(job.part)))
        return false;
    const OptionMerge options = job.updateOptions ? m_editor.choices() : OptionMerge();
    if (!eraseFor(job) || !writeBlocks(job.firmware)) {
        emit progressed(0);
        return false;
    }
    emit message(translated("Data written successfully!"));
    if (job.updateOptions)
        UpdateUsrOptValuesByUi(job.part, options);
    return true;
}

bool ChipOperations::fitsMainFlash(const ProgramJob &job)
{
    const qint64 size = job.firmware.bytes.size();
    const qint64 offset = qint64(job.firmware.start) - job.part.mainFlashStartAddr;
    if (size > job.part.SeriloWrSizeOfMainFlash) {
        return fail(
            translated("Firmware size to download is too large, programming has been canceled!"));
    }
    return (offset >= 0 && offset + size <= job.part.SeriloWrSizeOfMainFlash)
           || fail(translated("Firmware write address out of range!"));
}

bool ChipOperations::writeBlocks(const Firmware &firmware)
{
    const int blocks = (firmware.bytes.size() + writeBlockSize - 1) / writeBlockSize;
    emit progressStarted(blocks);
    for (int block = 0; block < blocks; ++block) {
        const int offset = block * writeBlockSize;
        const quint32 address = firmware.start + offset;
        if (!m_link.isp_write_memory(address, firmware.bytes.mid(offset, writeBlockSize)))
            return fail(translated("Error writing data to address {}!", lowerHex(address)));
        if (block + 1 < blocks) {
            emit progressed(block);
            platform::wait(pauseBetweenBlocksMs);
        }
    }
    emit progressed(blocks);
    return true;
}

std::optional<Firmware> ChipOperations::isp_read_memory(const Part &part, Range bytes)
{
    const auto guard = takeLink();
    if (!guard)
        return std::nullopt;
    if (bytes.count > part.SeriloWrSizeOfMainFlash) {
        bytes.count = quint32(part.SeriloWrSizeOfMainFlash);
        emit readLengthReset(bytes.count);
        emit errorOccurred(translated("The FLASH read length exceeds the size of the FLASH itself "
                                      "and has been reset automatically!"));
    }
    if (bytes.first % 4 != 0) {
        emit errorOccurred(translated("Start address must be a multiple of 4!"));
        return std::nullopt;
    }
    if (!isReadable(bytes))
        return std::nullopt;
    if (const auto content = m_link.read_memory(bytes.first, int(bytes.count)))
        return Firmware{bytes.first, *content};
    return std::nullopt;
}

std::optional<Firmware> ChipOperations::isp_read_ins_test(const ReadRequest &request)
{
    const auto guard = takeLink();
    if (!guard || !isReadable(request.bytes))
        return std::nullopt;
    if (const auto content = m_link.read_memory(request.bytes.first, int(request.bytes.count)))
        return Firmware{request.bytes.first, *content};
    emit errorOccurred(translated("Failed to read data  from {}!", request.typedAddress));
    return std::nullopt;
}

bool ChipOperations::isReadable(Range bytes)
{
    if (bytes.count > largestFirmware)
        return fail(translated("No more than 16 MiB can be read at a time!"));
    QString error;
    return fitsAddressSpace(bytes.first, bytes.count, &error) || fail(error);
}

bool ChipOperations::readOptions(const Part &part)
{
    const auto guard = takeLink();
    return guard && updateUsrOptUi(part);
}

bool ChipOperations::writeOptions(const Part &part)
{
    const auto guard = takeLink();
    return guard && fitsOneTransfer(part) && UpdateUsrOptValuesByUi(part, m_editor.choices());
}

/// The chip erases the whole option area for each write to it, so it cannot be written in pieces.
bool ChipOperations::fitsOneTransfer(const Part &part)
{
    const qint64 size = part.SeriloWrSizeOfOptFlash;
    return (size > 0 && size <= IspFun::largestTransfer)
           || fail(translated(
               "The user option area has {} bytes, but only 1 to 256 can be written!", size));
}

std::optional<QByteArray> ChipOperations::isp_read_opt_values(const Part &part)
{
    const Range area{part.optFlashStartAddr, quint32(part.SeriloWrSizeOfOptFlash)};
    if (!isReadable(area))
        return std::nullopt;
    auto bytes = m_link.read_memory(area.first, int(area.count));
    if (!bytes) {
        emit errorOccurred(translated("Failed to read data from user option area!"));
        emit errorOccurred(translated("Failed to read user option words!"));
    }
    return bytes;
}

bool ChipOperations::updateUsrOptUi(const Part &part)
{
    m_shownOptions.reset();
    const quint64 session = m_link.portSession();
    const auto bytes = isp_read_opt_values(part);
    if (!bytes || !m_editor.show(*bytes))
        return false;
    m_shownOptions = OptionSource{part.partNumber, session};
    return succeed(translated("User option word read successfully."));
}

/// A merge keeps the chip's bits only outside the fields. The fields themselves must show what was
/// read from this chip: a part's defaults, or another chip's choices, would change what the user
/// has never seen, and a default may protect the chip.
bool ChipOperations::showsOptionsOf(const Part &part)
{
    const bool fromThisChip = m_shownOptions && m_editor.showsBytes()
                              && m_shownOptions->partNumber == part.partNumber
                              && m_shownOptions->portSession == m_link.portSession();
    return fromThisChip
           || fail(translated("The option bytes shown were not read from this chip, so none were "
                              "written: read the option bytes first!"));
}

bool ChipOperations::UpdateUsrOptValuesByUi(const Part &part, const OptionMerge &merge)
{
    if (!showsOptionsOf(part))
        return false;
    emit message(translated("Read user option word data."));
    const auto stored = isp_read_opt_values(part);
    const auto merged = stored ? merge(*stored) : std::nullopt;
    if (!merged)
        return false;
    if (!m_link.isp_write_memory(part.optFlashStartAddr, *merged)) {
        // The chip erases the area before it writes, so it may now hold anything.
        m_shownOptions.reset();
        return fail(translated("User option word programming failed!"));
    }
    return succeed(translated("User option word programming successful."));
}

} // namespace serilo
