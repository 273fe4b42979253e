// The commands that read, write, erase, protect and run the chip's memory.

#include "Serilo/McuIspFun.h"

#include "Serilo/Numbers.h"

#include <algorithm>

using platform::translated;

namespace serilo {

using namespace IspFun;

namespace {

constexpr int readBlockSize = 255;

constexpr Wait longEraseWait{50000};
constexpr qint64 pageEraseMs = 300;

struct EraseCode
{
    quint32 code;
    const char *notice;
    Wait wait;
};

constexpr auto fullEraseNotice = translatable("Performs a full chip erase.");

constexpr EraseCode eraseCodes[] = {
    {massEraseCode, fullEraseNotice, {3000}},
    {bank1EraseCode, translatable("Erase BANK1."), longEraseWait},
    {bank2EraseCode, translatable("Erase BANK2."), longEraseWait},
};

} // namespace

std::optional<QByteArray> McuIspFun::isp_read_memory(quint32 address, int count)
{
    Q_ASSERT(count <= largestTransfer);
    count = std::max(count, 1);
    if (sendCommand(readMemory)
        && sendArgument(addressFrame(address), {10},
                        translatable("No ACK response is received after sending the starting "
                                     "address!"))
        && receiveData(count)) {
        return reply().mid(1);
    }
    return std::nullopt;
}

bool McuIspFun::receiveData(int count)
{
    constexpr Wait wait{0, true};
    if (!exchange(complementedFrame(count - 1), wait))
        return false;
    if (!awaitReplySize(1 + count, wait) || reply().size() != 1 + count) {
        return fail(translated("Data read timeout, received: {} bytes, need to receive: {} bytes!",
                               reply().size() - 1, count));
    }
    return isAcknowledged() || fail(translated(texts::noAckSignal));
}

std::optional<QByteArray> McuIspFun::read_memory(quint32 address, int total)
{
    QByteArray bytes;
    while (bytes.size() < total) {
        const quint32 blockAddress = address + bytes.size();
        const auto block =
            isp_read_memory(blockAddress, std::min(total - bytes.size(), readBlockSize));
        if (!block) {
            emit err_out(translated("Error reading data from address {}!", lowerHex(blockAddress)));
            emit siIspReadDone(false);
            return std::nullopt;
        }
        bytes += *block;
        if (block->size() == readBlockSize)
            emit siIspReadProgress(total, bytes.size());
    }
    emit siIspReadDone(true);
    return bytes;
}

bool McuIspFun::isp_write_memory(quint32 address, const QByteArray &data)
{
    Q_ASSERT(!data.isEmpty() && data.size() <= largestTransfer);
    return sendCommand(writeMemory)
           && sendArgument(
               addressFrame(address), {20},
               translatable("No ACK signal is received after sending the starting address!"))
           && sendArgument(
               listFrame(data), {2000, true},
               translatable("Failed to write data. No ACK was received after writing data."));
}

bool McuIspFun::isp_go(quint32 address)
{
    if (!sendCommand(go)
        || !sendArgument(addressFrame(address), {50},
                         translatable("No ACK signal is received after sending starting address of "
                                      "Go command!"))) {
        return false;
    }
    emit msg_out(translated("Go command executed successfully."));
    return true;
}

bool McuIspFun::isp_erase(quint32 count, quint32 firstPage)
{
    const bool wholeChip = count > mostErasePages;
    Q_ASSERT(wholeChip || (count > 0 && firstPage + count - 1 <= lastErasePage));
    if (!requireOpenPort())
        return false;
    if (wholeChip)
        emit msg_out(translated(fullEraseNotice));
    return sendCommand(erase)
           && sendArgument(wholeChip ? complementedFrame(0xFF) : eraseFrame(count, firstPage),
                           longEraseWait,
                           translatable("No ACK is received after sending the page number and "
                                        "number of pages to be erased!"));
}

bool McuIspFun::isp_extended_erase(quint32 count, quint32 firstPage)
{
    const auto *special = std::find_if(std::begin(eraseCodes), std::end(eraseCodes),
                                       [=](const EraseCode &row) { return row.code == count; });
    const bool byPages = special == std::end(eraseCodes);
    if (!byPages)
        emit msg_out(translated(special->notice));
    else if (count == 0 || count >= firstEraseCode)
        return fail(translated(texts::illegalEraseCount, lowerHex(count)));
    Q_ASSERT(!byPages || firstPage + count - 1 <= lastExtendedErasePage);

    if (!sendCommand(extendedErase)
        || !sendArgument(byPages ? extendedEraseFrame(count, firstPage) : eraseCodeFrame(count),
                         byPages ? Wait{count * pageEraseMs, true} : special->wait,
                         translatable("No ACK was received after sending the number and number of "
                                      "pages to be erased."))) {
        return false;
    }
    emit msg_out(translated("Erase succeeded."));
    return true;
}

bool McuIspFun::isp_add_write_protection(const QByteArray &sectors)
{
    Q_ASSERT(!sectors.isEmpty() && sectors.size() <= largestTransfer);
    if (!isUsable() || !sendCommand(writeProtect))
        return false;
    if (!exchange(listFrame(sectors), {500, true})) {
        return fail(translated(
            "No response received, please try to reconnect the device after resetting!"));
    }
    return isAcknowledged();
}

bool McuIspFun::isp_unlock_all_write_protection()
{
    return runTwoAckCommand(writeUnprotect);
}

bool McuIspFun::isp_lock_read_protection()
{
    return runTwoAckCommand(readoutProtect);
}

bool McuIspFun::isp_unlock_read_protection()
{
    return runTwoAckCommand(readoutUnprotect);
}

bool McuIspFun::runTwoAckCommand(const TwoAckCommand &command)
{
    if (!isUsable() || !sendCommand(command.command))
        return false;
    const bool atOnce = reply().size() > 1;
    if (!awaitReplySize(2, command.secondReply) || replyByte(1) != CMD_ACK)
        return fail(translated(atOnce ? command.failedAtOnce : command.failedLater));
    emit msg_out(translated(atOnce ? command.doneAtOnce : command.doneLater));
    return true;
}

} // namespace serilo
