// The exchanges that all commands are made of, and the commands that ask who the chip is.

#include "Serilo/McuIspFun.h"

#include "vq_ae_pkg_tolbe/cbytrel/cbytrel.h"

#include <QStringList>

#include <algorithm>

using platform::translated;

namespace serilo {

using namespace IspFun;

namespace {

constexpr int syncTries = 10;
constexpr int commandTries = 3;

// A USB adapter holds received bytes back for 16 ms, which is more than some commands allow the
// chip. A longer wait costs nothing, since it ends when the reply comes.
constexpr qint64 shortestTimeoutMs = 100;

// The count byte of a query's reply can announce no more.
constexpr int longestQueryReply = 259;

} // namespace

qint64 McuIspFun::timeoutOf(Wait wait) const
{
    return std::max(wait.fixedMs + (wait.plusBaudWait ? read_wait_ms() : 0), shortestTimeoutMs);
}

bool McuIspFun::exchange(const QByteArray &frame, Wait wait)
{
    serWriteData(frame);
    return waitSerReceived(timeoutOf(wait));
}

/// Collects until the reply has that size, or the line has been quiet for the length of the wait.
bool McuIspFun::awaitReplySize(int size, Wait wait)
{
    while (reply().size() < size) {
        if (!waitSerReceived(timeoutOf(wait), true))
            return false;
    }
    return true;
}

bool McuIspFun::sendCommand(const Command &command)
{
    for (int attempt = 1; attempt <= commandTries; ++attempt) {
        if (!requireOpenPort())
            return false;
        if (attempt > 1 && command.retryNotice)
            emit msg_out(translated(command.retryNotice, attempt));
        if (!exchange(complementedFrame(command.code), command.firstReply))
            continue;
        if (isAcknowledged())
            return true;
        if (replyByte(0) == CMD_NACK && nackEndsCommand(command))
            return false;
    }
    return fail(translated(command.noAckError));
}

bool McuIspFun::nackEndsCommand(const Command &command)
{
    if (command.nack == Nack::FailedTry)
        return false;
    const bool alone = !awaitReplySize(2, {0});
    const bool twice = !alone && replyByte(1) == CMD_NACK;

    if (command.nack == Nack::Protected) {
        if (!alone && !twice)
            return true;
        emit msg_out(translated(alone ? texts::receivedNak : texts::nakReceived));
    } else if (alone) {
        return false;
    } else if (!twice) {
        emit msg_out(translated(command.nackNotice));
    }
    emit err_out(
        translated("The device is read protected. Please remove the read protection before use!"));
    return true;
}

bool McuIspFun::sendArgument(const QByteArray &frame, Wait wait, const char *noAckError)
{
    return exchange(frame, wait) && (isAcknowledged() || fail(translated(noAckError)));
}

bool McuIspFun::isp_setup()
{
    for (int attempt = 1; attempt <= syncTries; ++attempt) {
        if (!requireOpenPort())
            return false;
        emit msg_out(translated("Trying to establish connection for the {} th time.", attempt));
        if (!exchange(QByteArray(1, char(CMD_SetUpConnect)), {100}))
            continue;
        if (isAcknowledged()) {
            emit msg_out(
                translated("An ACK is received and the connection is established successfully."));
            return true;
        }
        // A bootloader that is connected already takes the byte for a bad command.
        if (replyByte(0) == CMD_NACK) {
            emit msg_out(translated("NACK is received, and the connection has been established."));
            return true;
        }
    }
    return fail(translated("Failed to establish a connection with the target!"));
}

/// Sends a command that has no arguments, and collects its reply until the line is quiet.
bool McuIspFun::query(quint8 code)
{
    if (!exchange(complementedFrame(code), {50}))
        return false;
    return awaitReplySize(longestQueryReply, {100}) || isUsable();
}

/// A reply that never came is too short as well: without a line the user would learn nothing. A
/// port that has gone away has said so already.
bool McuIspFun::isQueryAnswered(quint8 code, int leastSize, const char *nackError)
{
    if (!query(code) && !isUsable())
        return false;
    if (reply().size() < leastSize)
        return fail(translated("Target MCU did not return enough reply data!"));
    return isAcknowledged() || fail(translated(nackError));
}

bool McuIspFun::isp_get()
{
    if (!requireOpenPort()
        || !isQueryAnswered(CMD_Get, 3, translatable("The device returns NACK."))) {
        return false;
    }
    const int count = replyByte(1);
    m_bootVersion = replyByte(2);
    m_commands.clear();
    if (reply().size() < count + 4) {
        return fail(translated("When obtaining the bootloader version number and supporting "
                               "instructions, the data with the wrong length is received."));
    }
    m_commands = reply().mid(3, count + 1);
    return true;
}

void McuIspFun::isp_get_rdp_status()
{
    if (!requireOpenPort())
        return;
    if (!query(CMD_GetVerReadProtectionStatus)) {
        emit err_out(translated("Read version information and read protection status timeout!"));
        return;
    }
    QStringList bytes;
    for (const char byte : reply())
        bytes << platform::format("{:#x}", quint8(byte));
    emit msg_out(bytes.join(", "));
}

std::optional<quint16> McuIspFun::isp_get_id()
{
    return queryId(CMD_GetID, translatable("Received wrong length data when getting DevID!"),
                   "DevID:{:#x}");
}

std::optional<quint16> McuIspFun::isp_get_vq_id()
{
    return queryId(CMD_GetVQID, translatable("Received wrong length data when getting VQ DevID!"),
                   "VQ DevID:{:#x}");
}

std::optional<quint16> McuIspFun::queryId(quint8 code, const char *lengthError, const char *report)
{
    if (!requireOpenPort() || !isQueryAnswered(code, 4, translatable("Target MCU returns NACK!"))) {
        return std::nullopt;
    }
    if (reply().size() < replyByte(1) + 4) {
        emit err_out(translated(lengthError));
        return std::nullopt;
    }
    if (replyByte(1) + 1 != 2)
        return std::nullopt;
    const quint16 id = cbytrel::write_u32_databits(replyByte(3), 8, 8, replyByte(2)).value;
    emit msg_out(platform::format(report, id));
    return id;
}

} // namespace serilo
