#include "vq_ae_pkg_tolbe/VqTemperatureBox/ChamberProtocol.h"

#include "platform/Failure.h"
#include "platform/Format.h"

#include <QtEndian>

#include <cmath>
#include <limits>

using platform::falseBecause;
using platform::format;

namespace VqTmpBox {

namespace {

constexpr int exceptionFlag = 0x80;
constexpr int exceptionSize = 5;
constexpr int crcSize = 2;

double stepsPerDegree(BoxType type)
{
    return type == BOX_TYPE_MN_F150 ? 10 : 100;
}

/// In binary arithmetic 0.29 times 100 is just below 29, and 0.3 minus 0.2 just below 0.1.
double withoutNoise(double value)
{
    constexpr double resolution = 1e6;
    return std::round(value * resolution) / resolution;
}

int byteAt(const QByteArray &bytes, int index)
{
    return quint8(bytes.at(index));
}

/// Nothing when the field would reach into the CRC.
std::optional<qint16> wordAt(const QByteArray &reply, int index)
{
    if (index + 2 > reply.size() - crcSize)
        return std::nullopt;
    return qFromBigEndian<qint16>(reply.constData() + index);
}

bool echoesAddress(const QByteArray &reply)
{
    const int function = byteAt(reply, 1);
    return function == vmodbus::ku8MBWriteSingleCoil
           || function == vmodbus::ku8MBWriteSingleRegister;
}

bool hasRightCrc(const QByteArray &reply, QString *error)
{
    const int low = byteAt(reply, reply.size() - 2);
    const int high = byteAt(reply, reply.size() - 1);
    const int crc = vmodbus::crc16(reply.chopped(crcSize));
    return crc == high * 256 + low
           || falseBecause(
               error,
               format("CRC校验错误! crc in frame: {:#x}{:x}, but crc calc: {:#x}", high, low, crc));
}

} // namespace

std::optional<qint16> toRegister(double degrees, BoxType type)
{
    using Limits = std::numeric_limits<qint16>;
    const double value = std::trunc(withoutNoise(degrees * stepsPerDegree(type)));
    if (value >= Limits::min() && value <= Limits::max())
        return qint16(value);
    return std::nullopt;
}

double toDegrees(qint16 value, BoxType type)
{
    return value / stepsPerDegree(type);
}

bool isOnTarget(double reading, double target)
{
    return std::abs(withoutNoise(reading - target)) < 0.1;
}

bool isLongEnough(const QByteArray &bytes)
{
    return bytes.size() > exceptionSize || (bytes.size() == exceptionSize && isException(bytes));
}

bool answers(const QByteArray &bytes, const vmodbus::VModBus &request, QString *error)
{
    if (byteAt(bytes, 0) != request.slaveID)
        return falseBecause(error, format("从机地址错误, 收到的ID为: {}!", byteAt(bytes, 0)));
    if (request.isCmdError(byteAt(bytes, 1) & ~exceptionFlag))
        return falseBecause(error, "操作命令不匹配!");
    if (echoesAddress(bytes) && request.isAddrError(byteAt(bytes, 2) * 256 + byteAt(bytes, 3)))
        return falseBecause(error, "操作地址错误!");
    return hasRightCrc(bytes, error);
}

bool isException(const QByteArray &reply)
{
    return (byteAt(reply, 1) & exceptionFlag) != 0;
}

std::optional<qint16> readValue(const QByteArray &reply)
{
    const bool holdsOneRegister = !isException(reply) && byteAt(reply, 2) == 2;
    return holdsOneRegister ? wordAt(reply, 3) : std::nullopt;
}

std::optional<qint16> echoedValue(const QByteArray &reply)
{
    return isException(reply) ? std::nullopt : wordAt(reply, 4);
}

} // namespace VqTmpBox
