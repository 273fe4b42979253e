#include "vq_ae_pkg_tolbe/Victor8246B/VC8246B.h"

#include "platform/Format.h"
#include "vq_ae_pkg_tolbe/TimeFun/TimeFun.h"

#include <QScopedValueRollback>

using namespace vc8246B;
using platform::format;
using TimeFun::usrDelayMs;

namespace {

constexpr int replyLengthMs = 100;
constexpr int portSettlingMs = 100;
constexpr int meterSettlingMs = 1000;

} // namespace

VC8246B::VC8246B(const QIcon &icon)
    : SerialInstrument("VC8246B", "VC8246B串口异常, 请整理后重新连接!", icon)
{}

bool VC8246B::isRightCom(const QString &name)
{
    msgOutEmit(format("查验: {}", name));
    if (!portOpen(name))
        return false;
    usrDelayMs(portSettlingMs);
    const bool wasReset = mRstWithoutAckWait();
    usrDelayMs(meterSettlingMs);
    const bool answered = wasReset && mConnect(2, false);
    closePort();
    if (answered)
        msgOutEmit("通过连接查验!");
    return answered;
}

bool VC8246B::mConnect(int tries, bool reopen)
{
    if (!checkPort())
        return false;
    const QScopedValueRollback purpose(currentCmd, CMD_CONNECT);
    if (!sendForAcknowledge(make_frame_connect(), reopen, tries)) {
        errOutEmit("VC8246连接失败!");
        return false;
    }
    currentMode = MeterModeNone;
    msgOutEmit("VC8246连接成功!");
    return true;
}

bool VC8246B::mRst(int tries, bool reopen)
{
    if (!checkPort())
        return false;
    if (!sendForAcknowledge(make_frame_rst(), reopen, tries)) {
        errOutEmit("VC8246复位失败!");
        return false;
    }
    currentMode = MeterModeNone;
    msgOutEmit("VC8246复位成功, 需要重新连接设备才可继续进行测试!");
    return true;
}

bool VC8246B::mConnectWithoutAckWait()
{
    return sendAndForget(make_frame_connect());
}

bool VC8246B::mRstWithoutAckWait()
{
    return sendAndForget(make_frame_rst());
}

bool VC8246B::mEnterSpecMode(int mode)
{
    const MeterRange *range = findRange(mode);
    if (!range)
        return false;
    const bool already = currentMode != MeterModeNone && isInRange(*range);
    if (!already && !sendForAcknowledge(make_frame_ins(range->function, range->range, Rate_Low))) {
        errOutEmit(range->failureMessage);
        return false;
    }
    currentMode = range->mode;
    msgOutEmit(already ? range->alreadyMessage : range->successMessage);
    return true;
}

bool VC8246B::isInRange(const MeterRange &range)
{
    const std::optional<Setting> setting = mGetCurrentSetting();
    return setting && findRange(*setting) == &range;
}

std::optional<Setting> VC8246B::mGetCurrentSetting(bool reopen, int tries)
{
    if (cmdSendAndWaitAck(make_frame_rs_(), reopen, tries) != SendResult::Ok)
        return std::nullopt;
    return parseSetting(serPortRbuf);
}

std::optional<VC8246B::Reading> VC8246B::mReadValue(bool reopen, int tries)
{
    // For both exchanges: a meter that came back in another range between the two would lend the
    // measurement a wrong unit.
    const QScopedValueRollback purpose(currentCmd, CMD_READ_VALUE);
    const bool measured = cmdSendAndWaitAck(make_frame_rd_(), reopen, tries) == SendResult::Ok;
    const QByteArray reply = serPortRbuf;
    const std::optional<Setting> setting = mGetCurrentSetting();
    return measured && setting ? interpret(reply, *setting) : std::nullopt;
}

std::optional<VC8246B::Reading> VC8246B::interpret(const QByteArray &reply, const Setting &setting)
{
    const MeterRange *range = findRange(setting);
    if (!range) {
        if (const char *message = unreadableMessage(setting.function))
            errOutEmit(message);
        return std::nullopt;
    }
    const std::optional<QString> value = parseReading(reply, *range);
    if (!value)
        return std::nullopt;
    msgOutEmit(format(range->readingMessage, *value));
    return Reading{*value, range->unit};
}

SendResult VC8246B::cmdSendAndWaitAck(const QByteArray &frame, bool reopen, int tries,
                                      int waitPasses)
{
    return reopen || isPortOk() ? exchange(frame, reopen, tries, waitPasses) : SendResult::Failed;
}

bool VC8246B::sendForAcknowledge(const QByteArray &frame, bool reopen, int tries)
{
    return cmdSendAndWaitAck(frame, reopen, tries) == SendResult::Ok
           && containsAcknowledge(serPortRbuf);
}

bool VC8246B::sendAndForget(const QByteArray &frame)
{
    if (!isPortOpen()) {
        errOutEmit("请先连接万用表(VC8246)并打开对应串口!");
        return false;
    }
    write(frame);
    usrDelayMs(meterSettlingMs);
    // A port that is lost meanwhile is for the next exchange to deal with.
    if (isPortOpen())
        serPort.readAll();
    return true;
}

/// A port that is off line passes, since the exchange lets the user pick another.
bool VC8246B::checkPort()
{
    if (isPortOpen() || serPortOffLine)
        return true;
    errOutEmit("请先连接万用表(VC8246)并打开对应串口!");
    return false;
}

void VC8246B::portRead()
{
    usrDelayMs(replyLengthMs);
    if (!isPortOpen())
        return; // Lost meanwhile.
    const QByteArray bytes = serPort.readAll();
    if (isReply(bytes)) {
        serPortRbuf = bytes;
        Acked = true;
    }
}

void VC8246B::sendRequest(const QByteArray &frame)
{
    // Not before now, or the acknowledge of a re-initialisation would pass for the answer.
    Acked = false;
    write(frame);
}

void VC8246B::reportTimeOut()
{
    errOutEmit("VC8246B应答超时!");
}

void VC8246B::reportFailedOpen(LineFault fault, const QString &name)
{
    errOutEmit(fault == LineFault::PortError ? format("{}打开失败!", name) : "串口打开失败!");
}

bool VC8246B::reinitialise()
{
    if (currentCmd == CMD_CONNECT)
        return mRstWithoutAckWait();
    return mConnectWithoutAckWait() && (currentCmd != CMD_READ_VALUE || restoreRange());
}

bool VC8246B::restoreRange()
{
    if (currentMode == MeterModeNone) {
        errOutEmit("请先设置万用表档位再读数据!");
        return false;
    }
    // Should the line fail again meanwhile, that reconnection need not restore the range as well.
    const QScopedValueRollback purpose(currentCmd, CMD_NONE);
    if (!mEnterSpecMode(currentMode))
        return false;
    usrDelayMs(meterSettlingMs);
    return true;
}
