// Connecting, the single commands and the protections.

#include "Serilo/ChipOperations.h"

#include "vq_ae_pkg_tolbe/cbytrel/cbytrel.h"

using platform::format;
using platform::translated;

namespace serilo {

ChipOperations::ChipOperations(McuIspFun &link, OptionEditor editor)
    : m_link(link),
      m_editor(std::move(editor))
{}

platform::OperationGuard ChipOperations::takeLink()
{
    return platform::OperationGuard(m_link.operation());
}

bool ChipOperations::succeed(const QString &text)
{
    emit message(text);
    return true;
}

bool ChipOperations::fail(const QString &text)
{
    emit errorOccurred(text);
    return false;
}

Connection ChipOperations::connectToTarget(const Part &part, int wiring)
{
    const auto guard = takeLink();
    if (!guard)
        return Connection::NoBootloader;
    // Whatever answers now may be another chip, or this one in another state.
    m_shownOptions.reset();

    const bool answers =
        m_link.isp_enter_bootload(wiring) && m_link.isp_setup() && m_link.isp_get();
    if (!answers || !identify()) {
        emit message(translated("Please reset the MCU and try again."));
        return answers ? Connection::Unidentified : Connection::NoBootloader;
    }
    describe(part);
    if (getRdpStatusByReadMainFlashByte(part))
        return Connection::ReadProtected;

    updateUsrOptUi(part);
    emit chipInformation(translated("Instruction list of bootloader: \r\n[{}]",
                                    ' ' + cbytrel::bin_data_to_hex_str(m_link.cmd_list(), true)));
    return Connection::Connected;
}

bool ChipOperations::identify()
{
    const int version = m_link.boot_ver();
    emit chipInformation(format("bootloader version:{:X}.{:X}", version >> 4, version & 0xF));

    const bool hasVqId = m_link.offers(IspFun::CMD_GetVQID);
    const auto id = hasVqId ? m_link.isp_get_vq_id() : m_link.isp_get_id();
    const QString shown = upperHex(id.value_or(0));
    emit chipInformation(hasVqId ? format("DevID: {}", shown)
                                 : translated("DevID: [compatible]{}", shown));
    return id || fail(translated("Failed to get DevID!"));
}

void ChipOperations::describe(const Part &part)
{
    emit chipInformation(format("MCU: {}", part.partNumber));
    emit chipInformation(format("FLASH Size: {}K", part.mainFlashSize / 1024));
    emit chipInformation(format("ISP OP Size: {}K", part.SeriloWrSizeOfMainFlash / 1024));
    emit chipInformation(format("FLASH Page Size: {} Bytes", part.mainFlashPageSize));
    emit chipInformation(format("FLASH Start Addr: {}", upperHex(part.mainFlashStartAddr)));
    emit chipInformation(format("OPT FLASH Addr: {}\r\nOPT FLASH Size: {} Bytes",
                                upperHex(part.optFlashStartAddr), part.optFlashSize));
}

bool ChipOperations::getRdpStatusByReadMainFlashByte(const Part &part)
{
    return !m_link.read_memory(part.mainFlashStartAddr, 1);
}

// The link says why a reply was refused or lost, but not that an ID of another length came back:
// the line of these two ends every failure.
void ChipOperations::isp_get_id()
{
    if (const auto guard = takeLink(); guard && !m_link.isp_get_id())
        fail(translated("Failed to get DevID!"));
}

void ChipOperations::isp_get_vq_id()
{
    if (const auto guard = takeLink(); guard && !m_link.isp_get_vq_id())
        fail(translated("Failed to get DevID!"));
}

void ChipOperations::isp_get_rdp_status()
{
    if (const auto guard = takeLink())
        m_link.isp_get_rdp_status();
}

bool ChipOperations::isp_go_from_addr(quint32 address)
{
    const auto guard = takeLink();
    if (!guard)
        return false;
    // A lost acknowledge leaves the link without words of its own, and the code may or may not run.
    if (!m_link.isp_go(address))
        return fail(translated("Failed to run the code at {}!", lowerHex(address)));
    return succeed(translated("Please reconnect the device (it is recommended to power on the "
                              "current device again and click [Connect]), and then perform "
                              "other operations!"));
}

bool ChipOperations::isp_WriteProtect_ins_test(const SectorList &sectors)
{
    const auto guard = takeLink();
    if (!guard)
        return false;
    m_shownOptions.reset(); // The command rewrites the option area, even if its reply is lost.
    if (!m_link.isp_add_write_protection(sectors.numbers))
        return fail(translated("Failed to add write protection for sector {}.", sectors.shown));
    return succeed(translated("Successfully added write protection for sector {}.", sectors.shown));
}

bool ChipOperations::isp_unlock_all_write_protection()
{
    const auto guard = takeLink();
    if (!guard)
        return false;
    m_shownOptions.reset(); // The command rewrites the option area, even if its reply is lost.
    return m_link.isp_unlock_all_write_protection();
}

bool ChipOperations::isp_lock_read_protection(const Part &part)
{
    const auto guard = takeLink();
    if (!guard || !mayModifyRdp(part))
        return false;
    m_shownOptions.reset(); // The command rewrites the option area, even if its reply is lost.
    return m_link.isp_lock_read_protection()
           && succeed(translated("The device read protection is added successfully. Please re "
                                 "power on the device and [Connect] to perform other operations!"));
}

bool ChipOperations::isp_unlock_read_protection(const Part &part)
{
    const auto guard = takeLink();
    if (!guard || !mayModifyRdp(part))
        return false;
    m_shownOptions.reset(); // The command rewrites the option area, even if its reply is lost.
    return m_link.isp_unlock_read_protection()
           && succeed(translated("The device read protection is removed successfully. Please power "
                                 "on the device again and [Connect] perform other operations!"));
}

bool ChipOperations::mayModifyRdp(const Part &part)
{
    if (!part.canModifyRdp) {
        emit message(translated(
            "The current device's Bootloader does not support the operation of read protection, "
            "and the current device has not been set with read protection!"));
    }
    return part.canModifyRdp;
}

} // namespace serilo
