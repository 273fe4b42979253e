// Erasing the whole chip, a bank or pages, with whichever command the bootloader offers.

#include "Serilo/ChipOperations.h"

#include <algorithm>

using platform::translated;

namespace serilo {

using namespace IspFun;

namespace {

constexpr int eraseProgressTotal = 10;

} // namespace

bool ChipOperations::eraseFor(const ProgramJob &job)
{
    if (job.erase == Erase::Nothing)
        return true;
    emit progressStarted(eraseProgressTotal);
    const bool erased = job.erase == Erase::CoveredPages
                            ? eraseCoveredPages(job)
                            : eraseWholeChip() || fail(translated("Failed to erase chip!"));
    if (erased)
        emit progressed(eraseProgressTotal);
    return erased;
}

bool ChipOperations::eraseCoveredPages(const ProgramJob &job)
{
    const qint64 start = job.firmware.start;
    const auto pages = calc_page_erase_pars(job.part, start, start + job.firmware.bytes.size() - 1);
    if (!pages || !canErase(*pages))
        return false;
    emit progressed(eraseProgressTotal / 2);
    return erasePages(*pages);
}

std::optional<Range> ChipOperations::calc_page_erase_pars(const Part &part, qint64 start,
                                                          qint64 end)
{
    const qint64 flashStart = part.mainFlashStartAddr;
    if (start < flashStart) {
        fail(translated("Start address of programming is wrong!"));
    } else if (end >= flashStart + part.SeriloWrSizeOfMainFlash) {
        fail(translated(
            "The end address (start address+firmware size - 1) of programming is wrong!"));
    } else if (part.mainFlashPageSize <= 0) {
        fail(translated("The description of the selected part gives no valid page size!"));
    } else {
        const auto first = quint32((start - flashStart) / part.mainFlashPageSize);
        const auto last = quint32((end - flashStart) / part.mainFlashPageSize);
        return Range{first, last - first + 1};
    }
    return std::nullopt;
}

bool ChipOperations::isp_erase_all()
{
    const auto guard = takeLink();
    return guard && eraseWholeChip();
}

bool ChipOperations::eraseWholeChip()
{
    const bool erased =
        m_link.offers(CMD_ExtendedErase) ? isp_erase_by_2bytes_addr() : isp_erase_page_by_page();
    return erased && succeed(translated("Erase sucessfully."));
}

bool ChipOperations::isp_erase_by_2bytes_addr()
{
    return m_link.isp_extended_erase(massEraseCode, 0) || fail(translated("Failed to erase!"));
}

bool ChipOperations::isp_erase_page_by_page()
{
    return m_link.isp_erase(mostErasePages + 1, 0) || fail(translated("Failed to Erase by page!"));
}

bool ChipOperations::isp_erase_by_sector_ins_test(Range pages)
{
    const auto guard = takeLink();
    if (!guard || !canErase(pages))
        return false;
    emit message(translated("Start Erasing..."));
    return erasePages(pages);
}

/// A number that does not fit its frame would erase other pages, or stand for all of them.
bool ChipOperations::canErase(Range pages)
{
    const bool extended = m_link.offers(CMD_ExtendedErase);
    if (!extended && !m_link.offers(CMD_Erase))
        return fail(translated("The device does not support the erase command!"));
    if (pages.count == 0 || pages.count >= firstEraseCode)
        return fail(translated(texts::illegalEraseCount, lowerHex(pages.count)));
    const quint32 lastPage = extended ? lastExtendedErasePage : lastErasePage;
    return qint64(pages.first) + pages.count - 1 <= lastPage
           || fail(translated("The device's erase command cannot reach past sector(/page)-{}!",
                              lastPage));
}

bool ChipOperations::erasePages(Range pages)
{
    if (!sendPageErase(pages)) {
        return fail(translated("Failed to erase {1} sectors(/pages) from sector(/page)-{0}!",
                               pages.first, pages.count));
    }
    return succeed(translated("Erasing {1} sectors(/pages) from sector(/page)-{0} succeeded!",
                              pages.first, pages.count));
}

bool ChipOperations::sendPageErase(Range pages)
{
    if (m_link.offers(CMD_ExtendedErase))
        return m_link.isp_extended_erase(pages.count, pages.first);

    // One list of 256 pages would begin like the global erase.
    for (quint32 done = 0; done < pages.count; done += mostErasePages) {
        if (!m_link.isp_erase(std::min(pages.count - done, mostErasePages), pages.first + done))
            return false;
    }
    return true;
}

bool ChipOperations::ispEraseBANK1_ins_test()
{
    return eraseBank(bank1EraseCode, translated("Successfully erased BANK1!"),
                     translated("Failed to erase BANK1!"));
}

bool ChipOperations::ispEraseBANK2_ins_test()
{
    return eraseBank(bank2EraseCode, translated("Successfully erased BANK2!"),
                     translated("Failed to erase BANK2!"));
}

bool ChipOperations::eraseBank(quint32 code, const QString &success, const QString &failure)
{
    const auto guard = takeLink();
    if (!guard)
        return false;
    if (!m_link.offers(CMD_ExtendedErase))
        return fail(translated("The current device does not support this command(0x44)!"));
    return m_link.isp_extended_erase(code, 0) ? succeed(success) : fail(failure);
}

} // namespace serilo
