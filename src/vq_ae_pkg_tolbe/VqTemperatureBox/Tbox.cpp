// The chamber's port, model and run state. Its temperatures are in TboxTemperature.cpp.

#include "vq_ae_pkg_tolbe/VqTemperatureBox/Tbox.h"

#include "platform/Format.h"
#include "vq_ae_pkg_tolbe/TimeFun/TimeFun.h"

using namespace VqTmpBox;
using platform::format;
using TimeFun::usrDelayMs;

namespace {

constexpr int replyLengthMs = 50;
constexpr int portSettlingMs = 300;
constexpr int runStateWaitPasses = 500;

} // namespace

Tbox::Tbox(const QIcon &icon)
    : SerialInstrument("高低温箱", "高低温箱串口异常, 请整理后重新连接!", icon)
{}

void Tbox::portClose()
{
    closePort();
    msgOutEmit("串口关闭。");
}

bool Tbox::isRightCom(const QString &name)
{
    if (!portOpen(name))
        return false;
    usrDelayMs(portSettlingMs);
    const RunState state = isRunning();
    closePort();
    return state == RunState::Running || state == RunState::Stopped;
}

bool Tbox::portOpenEx(const QString &name)
{
    if (!isRightCom(name)) {
        errOutEmit(format("串口{}未与温箱有效连接!", name));
        return false;
    }
    if (!portOpen(name)) {
        errOutEmit(format("串口{}打开失败!", name));
        return false;
    }
    const bool recognised = recogniseModel();
    if (!recognised)
        closePort();
    return recognised;
}

/// 40 degrees in the LK-80T's hundredths are 400 to an MN-F150, which does not take them on.
bool Tbox::recogniseModel()
{
    constexpr double trialTarget = 40;
    devType = BOX_TYPE_LK_80T;
    const Result oldTarget = getTargetTemperature();
    if (!oldTarget.ok || !setTargetTemperature(trialTarget, false).ok)
        return false;
    const Result newTarget = getTargetTemperature();
    if (!newTarget.ok)
        return false;

    const bool countsTenths = newTarget.value != trialTarget;
    if (countsTenths)
        devType = BOX_TYPE_MN_F150;
    // The old target was read as hundredths.
    if (!setTargetTemperature(oldTarget.value * (countsTenths ? 10 : 1), false).ok) {
        msgOutEmit("温箱型号: 未知.");
        return false;
    }
    msgOutEmit(countsTenths ? "温箱型号: 美诺MN-F150." : "温箱型号: 勤卓LK-80T.");
    return true;
}

SendResult Tbox::run()
{
    return pressButton(TB_Coil_RunButton, "高低温箱调温启动成功!");
}

SendResult Tbox::stop()
{
    return pressButton(TB_Coil_StopButton, "停止成功!");
}

SendResult Tbox::pressButton(int coil, const char *successMessage)
{
    const SendResult result = cmdSendAndWaitAck(vmodBus.modbusWriteSingleCoil(slaveID, coil, 1));
    if (result != SendResult::Ok)
        return result;
    if (echoedValue(serPortRbuf) != qint16(vmodbus::coilOn)) {
        errOutEmit("错误帧!");
        return SendResult::Failed;
    }
    msgOutEmit(successMessage);
    return SendResult::Ok;
}

Tbox::RunState Tbox::isRunning(bool reopen, int tries)
{
    if (!checkPort())
        return RunState::Failed;
    const QByteArray frame = vmodBus.modbusReadInputRegs(slaveID, TB_InputRes_RunState, 1);
    const SendResult result = cmdSendAndWaitAck(frame, reopen, tries, runStateWaitPasses);
    const auto state = result == SendResult::Ok ? readValue(serPortRbuf) : std::nullopt;

    if (state == 0) {
        msgOutEmit("状态: 停止!");
        return RunState::Stopped;
    }
    if (state == 1) {
        msgOutEmit("状态: 运行!");
        return RunState::Running;
    }
    if (state && quint16(*state) > 0xFF)
        errOutEmit("错误帧!");
    else
        errOutEmit(format("通信错误:{}, 可能是该串口并未与高低温箱连接导致!", int(result)));
    return result == SendResult::Cancelled ? RunState::Cancelled : RunState::Failed;
}

SendResult Tbox::cmdSendAndWaitAck(const QByteArray &frame, bool reopen, int tries, int waitPasses)
{
    return checkPort() ? exchange(frame, reopen, tries, waitPasses) : SendResult::Failed;
}

/// A port that is off line passes, since the exchange lets the user pick another.
bool Tbox::checkPort()
{
    if (serPort.isOpen() || serPortOffLine)
        return true;
    errOutEmit("串口未打开!");
    return false;
}

void Tbox::portRead()
{
    // Only silence marks the end of an RTU frame.
    usrDelayMs(replyLengthMs);
    if (!serPort.isOpen())
        return; // Lost meanwhile.
    const QByteArray bytes = serPort.readAll();
    if (!isLongEnough(bytes))
        return;
    if (QString error; !answers(bytes, vmodBus, &error))
        return printError(error);
    serPortRbuf = bytes;
    vmodBus.ModbusRecievedRightCmd = true;
}

void Tbox::reportTimeOut()
{
    msgOutEmit("温箱应答超时!");
}

void Tbox::reportFailedOpen(LineFault, const QString &)
{
    msgOutEmit("串口打开失败!");
}
