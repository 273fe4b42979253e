// Reading, setting and waiting for the chamber's temperatures.

#include "vq_ae_pkg_tolbe/VqTemperatureBox/Tbox.h"

#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/Text.h"
#include "vq_ae_pkg_tolbe/TimeFun/TimeFun.h"

using namespace VqTmpBox;
using platform::format;
using platform::realText;

namespace {

// A wait reports at every tick, and reads the chamber after 4 s and then every 8 s.
constexpr int tickMs = 400;
constexpr int ticksToFirstReading = 10;
constexpr int ticksBetweenReadings = 20;

/// A chamber that never takes its target would otherwise nest waits until the stack is used up.
constexpr int deepestNesting = 8;

Tbox::Result failure(SendResult result)
{
    return {false, double(int(result))};
}

/// The numbers that stand in for a temperature are shown without a fraction.
QString shown(const Tbox::Result &temperature)
{
    return temperature.ok ? realText(temperature.value) : QString::number(temperature.value);
}

QString shownTarget(double target)
{
    return shown({target != Tbox::noTemperature, target});
}

} // namespace

Tbox::Result Tbox::getCurrentTemperature()
{
    const Result current =
        readTemperature(TB_InputReg_CurrentTemperature, "获取温箱当前温度失败, 指令返回时加了0x80!",
                        "返回的字节数不正确!");
    if (current.ok && curTargetTemperature != noTemperature) {
        msgOutEmit(format("当前温度:{0}, 设定温度:{1}", realText(current.value),
                          realText(curTargetTemperature)));
    }
    return current;
}

Tbox::Result Tbox::getTargetTemperature()
{
    const Result target = getTargetTemperatureWithoutMsg();
    if (target.ok) {
        curTargetTemperature = target.value;
        reportTarget();
    }
    return target;
}

Tbox::Result Tbox::getTargetTemperatureWithoutMsg()
{
    return readTemperature(TB_InputReg_CurrentTemperatureSet,
                           "读取温箱设定温度失败, 指令返回时加了0x80!",
                           "读取温箱设定温度失败, 返回的字节数不正确!");
}

Tbox::Result Tbox::readTemperature(int address, const char *refusedMessage,
                                   const char *wrongSizeMessage)
{
    if (!checkPort())
        return {};
    const SendResult result = cmdSendAndWaitAck(vmodBus.modbusReadInputRegs(slaveID, address, 1));
    if (result != SendResult::Ok)
        return failure(result);
    if (const auto value = readValue(serPortRbuf))
        return {true, toDegrees(*value, devType)};
    errOutEmit(isException(serPortRbuf) ? refusedMessage : wrongSizeMessage);
    return {};
}

double Tbox::currentTemperature()
{
    if (curTemp == noTemperature)
        errOutEmit("温度尚未到达设定值!");
    return curTemp;
}

Tbox::Result Tbox::targetTemperature()
{
    if (curTargetTemperature == noTemperature)
        return getTargetTemperature();
    reportTarget();
    return {true, curTargetTemperature};
}

void Tbox::reportTarget()
{
    msgOutEmit(format("当前设定的目标温度: {}摄氏度!", realText(curTargetTemperature)));
}

Tbox::Result Tbox::setTargetTemperature(double degrees, bool wait)
{
    const Result target = writeTarget(degrees);
    if (!target.ok)
        return target;
    if (wait && !waitTemperature(degrees))
        return {};
    curTemp = curTargetTemperature = target.value;
    return target;
}

Tbox::Result Tbox::writeTarget(double degrees)
{
    if (!checkPort())
        return {};
    const QString asked = realText(degrees);
    const std::optional<qint16> value = toRegister(degrees, devType);
    if (!value) {
        errOutEmit(format("设置目标温度失败, {}摄氏度超出可设置的范围!", asked));
        return {};
    }

    msgOutEmit(format("准备设置的目标温度: {}摄氏度。", asked));
    const SendResult result = cmdSendAndWaitAck(
        vmodBus.modbusWriteSingleRegs(slaveID, TB_HoldingReg_SpecTempSet, *value));
    if (result != SendResult::Ok)
        return failure(result);
    if (!confirmsTarget(degrees, *value))
        return {};

    msgOutEmit(format("设置目标温度为: {}成功, 为确保新的设置生效需等待最少4秒!", asked));
    TimeFun::usrDelayMs(DELAY_FOR_TMPSET);
    curTargetTemperature = toDegrees(*value, devType);
    msgOutEmit(TimeFun::getTime() + "温度设定成功!");
    return {true, curTargetTemperature};
}

bool Tbox::confirmsTarget(double degrees, qint16 value)
{
    const std::optional<qint16> echo = echoedValue(serPortRbuf);
    if (echo == value)
        return true;
    if (echo) {
        errOutEmit(format("设置目标温度失败, 设置温度: {} 返回温度: {}!", realText(degrees),
                          realText(toDegrees(*echo, devType))));
    } else if (isException(serPortRbuf)) {
        errOutEmit("设置目标温度执行失败, 指令返回0x86(原指令为0x06)!");
    } else {
        errOutEmit("返回的字节数不正确!");
    }
    return false;
}

bool Tbox::waitTemperature(double degrees)
{
    if (!checkPort())
        return false;
    enableTboxWait();
    return waitUntilSettled(degrees, 0);
}

void Tbox::exitTboxWait()
{
    exitTemperatureWaitting = true;
    msgOutEmit("强制退出温度到达等待循环!");
}

bool Tbox::waitUntilSettled(double degrees, int nesting)
{
    Result reading;
    int goodReadings = 0;
    for (int ticksLeft = ticksToFirstReading; !exitTemperatureWaitting; --ticksLeft) {
        isWaittingTemp = true;
        if (ticksLeft == 0) {
            ticksLeft = ticksBetweenReadings;
            reading = getCurrentTemperature();
            const Result target = getTargetTemperatureWithoutMsg();
            if (reading.ok && target.ok) {
                // A chamber that has lost its target is about to drift, however good the reading.
                const bool hasTarget = curTargetTemperature == noTemperature
                                       || target.value == curTargetTemperature
                                       || restoreTarget(nesting);
                const bool isGood = hasTarget && isOnTarget(reading.value, degrees);
                goodReadings = isGood ? goodReadings + 1 : 0;
            }
            if (goodReadings == TEMPERATURE_FILTER)
                break;
        }
        msgOutEmit(format("当前温度:{}, 设定温度:{}  (读数等待: {})", shown(reading),
                          shownTarget(curTargetTemperature), ticksLeft));
        platform::wait(tickMs);
    }

    isWaittingTemp = false;
    const bool settled = goodReadings == TEMPERATURE_FILTER;
    msgOutEmit(settled ? TimeFun::getTime() + ":已到达设置温度!" : "退出温度等待循环成功!");
    return settled;
}

/// Not through setTargetTemperature(), whose wait would forget a request to stop.
bool Tbox::restoreTarget(int nesting)
{
    const double target = curTargetTemperature;
    errOutEmit(format("上次设置目标温度为 {} 摄氏度时发生错误, 已重新进行设置!", realText(target)));
    if (!writeTarget(target).ok || nesting == deepestNesting
        || !waitUntilSettled(target, nesting + 1))
        return false;
    curTemp = target;
    return true;
}
