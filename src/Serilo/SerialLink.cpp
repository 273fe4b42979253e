#include "Serilo/SerialLink.h"

#include "platform/Catalog.h"
#include "platform/Clock.h"

#include <algorithm>
#include <array>

using platform::translated;

namespace serilo {

namespace {

struct BaudRate
{
    int rate;
    int readWaitMs;
};

constexpr std::array<BaudRate, 6> baudRates{
    {{19200, 180}, {38400, 80}, {57600, 60}, {115200, 32}, {221184, 20}, {442368, 16}}};

// An unplugged adapter shows as ReadError, again and again; ResourceError needs a write.
constexpr std::array lostPortErrors{QSerialPort::DeviceNotFoundError, QSerialPort::PermissionError,
                                    QSerialPort::ResourceError, QSerialPort::ReadError};

// Far more than any reply: a running firmware may talk for days to a port that is left open.
constexpr int longestKeptReply = 64 << 10;

} // namespace

SerialLink::SerialLink(QObject *parent) : QObject(parent)
{
    init_ser_port();
    connect(&serPort, &QSerialPort::errorOccurred, this, &SerialLink::ser_port_err);
    connect(&serPort, &QSerialPort::readyRead, this, &SerialLink::readSerData);
}

void SerialLink::init_ser_port()
{
    serPort.setDataBits(QSerialPort::Data8);
    serPort.setStopBits(QSerialPort::OneStop);
    serPort.setParity(QSerialPort::EvenParity);
    serPort.setFlowControl(QSerialPort::NoFlowControl);
}

bool SerialLink::port_open(const QString &name, int baudRate)
{
    port_close();
    const auto *known = std::find_if(baudRates.begin(), baudRates.end(),
                                     [=](const BaudRate &row) { return row.rate == baudRate; });
    if (known == baudRates.end()) {
        return fail(baudRate > baudRates.back().rate
                        ? translated("The baud rate is too high. Please ensure that the baud rate "
                                     "is less than 442368.")
                        : translated("The baud rate is too low. Please ensure that the baud rate "
                                     "is greater than or equal to 9600."));
    }
    m_readWaitMs = known->readWaitMs;
    serPort.setPortName(name);
    serPort.setBaudRate(baudRate);
    return serPort.open(QIODevice::ReadWrite);
}

void SerialLink::port_close()
{
    ++m_portSession;
    m_operation.cancel();
    if (serPort.isOpen())
        serPort.close();
}

bool SerialLink::isp_enter_bootload(int mode)
{
    return requireOpenPort() && driveIntoBootloader(*this, mode);
}

void SerialLink::serWriteData(const QByteArray &bytes)
{
    serReadBuff.clear();
    serReadDone = false;
    if (isUsable())
        serPort.clear(QSerialPort::Input);
    // Clearing may be what finds the port gone.
    if (isUsable())
        serPort.write(bytes);
}

bool SerialLink::waitSerReceived(qint64 timeoutMs, bool clear)
{
    if (clear)
        serReadDone = false;
    if (timeoutMs <= 0)
        return false;
    platform::waitUntil([this] { return serReadDone || !isUsable(); }, timeoutMs);
    return serReadDone && !m_operation.isCancelled();
}

void SerialLink::readSerData()
{
    const QByteArray bytes = serPort.readAll();
    if (bytes.isEmpty() || serReadBuff.size() >= longestKeptReply)
        return;
    serReadBuff += bytes;
    serReadDone = true;
}

void SerialLink::ser_port_err(QSerialPort::SerialPortError error)
{
    if (std::find(lostPortErrors.begin(), lostPortErrors.end(), error) == lostPortErrors.end())
        return;
    emit err_out(translated("Serial port error!"));
    port_close();
    emit spclose();
}

bool SerialLink::isUsable() const
{
    return is_ser_port_open() && !m_operation.isCancelled();
}

bool SerialLink::requireOpenPort()
{
    return isUsable() || fail(translated("Please set and open the serial port first!"));
}

bool SerialLink::fail(const QString &text)
{
    emit err_out(text);
    return false;
}

} // namespace serilo
