#pragma once

#include "Serilo/IspCommands.h"
#include "Serilo/SerialLink.h"

#include <optional>

namespace serilo {

/// The commands of a VQ32 chip's ROM bootloader. Each runs to its end while events are handled, and
/// reports on msg_out and err_out; most time-outs are left to the caller to report.
class McuIspFun : public SerialLink
{
    Q_OBJECT

public:
    using SerialLink::SerialLink;

    /// Sends the byte from which the bootloader learns the baud rate.
    [[nodiscard]] bool isp_setup();

    /// Asks for boot_ver() and cmd_list(), which outlast the port's closing.
    [[nodiscard]] bool isp_get();
    [[nodiscard]] quint8 boot_ver() const { return m_bootVersion; }

    /// The command codes, and after them the ACK that closed the list.
    [[nodiscard]] const QByteArray &cmd_list() const { return m_commands; }
    [[nodiscard]] bool offers(quint8 code) const { return m_commands.contains(char(code)); }

    // These three show their answer on msg_out.
    void isp_get_rdp_status();
    std::optional<quint16> isp_get_id();
    std::optional<quint16> isp_get_vq_id();

    /// One Read Memory, of 1 to 256 bytes.
    [[nodiscard]] std::optional<QByteArray> isp_read_memory(quint32 address, int count);

    /// Reads any length, block by block.
    [[nodiscard]] std::optional<QByteArray> read_memory(quint32 address, int total);

    /// One Write Memory, of 1 to 256 bytes.
    [[nodiscard]] bool isp_write_memory(quint32 address, const QByteArray &data);

    [[nodiscard]] bool isp_go(quint32 address);

    // The erase commands take at least one page, and only pages that their frame can name.

    /// A count above 255 erases the whole chip.
    [[nodiscard]] bool isp_erase(quint32 count, quint32 firstPage);

    /// The count may be one of the erase codes instead.
    [[nodiscard]] bool isp_extended_erase(quint32 count, quint32 firstPage);

    /// Takes 1 to 256 sector numbers.
    [[nodiscard]] bool isp_add_write_protection(const QByteArray &sectors);
    [[nodiscard]] bool isp_unlock_all_write_protection();
    [[nodiscard]] bool isp_lock_read_protection();
    [[nodiscard]] bool isp_unlock_read_protection();

signals:
    void siIspReadProgress(int total, int done);
    void siIspReadDone(bool complete);

private:
    [[nodiscard]] bool exchange(const QByteArray &frame, IspFun::Wait wait);
    [[nodiscard]] bool awaitReplySize(int size, IspFun::Wait wait);
    [[nodiscard]] qint64 timeoutOf(IspFun::Wait wait) const;
    [[nodiscard]] quint8 replyByte(int index) const { return quint8(reply().at(index)); }
    [[nodiscard]] bool isAcknowledged() const { return replyByte(0) == IspFun::CMD_ACK; }

    [[nodiscard]] bool sendCommand(const IspFun::Command &command);
    [[nodiscard]] bool nackEndsCommand(const IspFun::Command &command);
    [[nodiscard]] bool sendArgument(const QByteArray &frame, IspFun::Wait wait,
                                    const char *noAckError);
    [[nodiscard]] bool runTwoAckCommand(const IspFun::TwoAckCommand &command);
    [[nodiscard]] bool receiveData(int count);

    [[nodiscard]] bool query(quint8 code);
    /// Sends the query and judges its reply.
    [[nodiscard]] bool isQueryAnswered(quint8 code, int leastSize, const char *nackError);
    std::optional<quint16> queryId(quint8 code, const char *lengthError, const char *report);

    QByteArray m_commands;
    quint8 m_bootVersion = 0;
};

} // namespace serilo
