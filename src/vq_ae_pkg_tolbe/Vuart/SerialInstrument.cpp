#include "vq_ae_pkg_tolbe/Vuart/SerialInstrument.h"

#include "platform/Console.h"
#include "platform/Format.h"
#include "vq_ae_pkg_tolbe/TimeFun/TimeFun.h"

#include <QIcon>

namespace {

/// Null for an error that does not take the port off line.
const char *offLineMessage(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return "串口不存在!";
    case QSerialPort::PermissionError:
        return "要打开的串口已处于打开状态!";
    // An adapter that is pulled out shows as ReadError on Linux, and as ResourceError at the
    // next write.
    case QSerialPort::ReadError:
    case QSerialPort::ResourceError:
        return "串口不可用!";
    default:
        return nullptr;
    }
}

} // namespace

SerialInstrument::SerialInstrument(const char *consoleName, const char *chooserMessage,
                                   const QIcon &icon)
    : m_consoleName(consoleName),
      m_chooserMessage(chooserMessage)
{
    if (!icon.isNull())
        uartChangeDialog.setWindowIcon(icon);
    connect(&serPort, &QSerialPort::readyRead, this, &SerialInstrument::portRead);
    connect(&serPort, &QSerialPort::errorOccurred, this, &SerialInstrument::portError);
}

bool SerialInstrument::portOpen(const QString &name)
{
    closePort();
    serPort.setPortName(name);
    const bool opened =
        serPort.open(QIODevice::ReadWrite) && serPort.setBaudRate(QSerialPort::Baud9600)
        && serPort.setFlowControl(QSerialPort::NoFlowControl)
        && serPort.setStopBits(QSerialPort::OneStop) && serPort.setParity(QSerialPort::NoParity)
        && serPort.setDataBits(QSerialPort::Data8);
    if (!opened) {
        errOutEmit("串口打开失败!");
        return false;
    }
    // A host probes one port after another, and a busy one must not spoil the rest.
    serPortOffLine = false;
    msgOutEmit("串口打开成功!");
    return true;
}

void SerialInstrument::msgOutEmit(const QString &text)
{
    if (signalEn)
        emit msgOut(text);
    else
        platform::printLine(platform::format("[ {} ] msg: {}", m_consoleName, text));
}

void SerialInstrument::errOutEmit(const QString &text)
{
    if (signalEn)
        emit errOut(text);
    else
        printError(text);
}

void SerialInstrument::portError(QSerialPort::SerialPortError error)
{
    // A port that is gone repeats its error at every turn of the event loop for as long as it is
    // open, and closing it may report once more: one message is enough. Failed opens, one for
    // each port that the user tries, are all reported.
    const char *message = offLineMessage(error);
    if (!message || (serPortOffLine && serPort.isOpen()))
        return;
    serPortOffLine = true;
    closePort();
    errOutEmit(message);
}

void SerialInstrument::closePort()
{
    if (serPort.isOpen())
        serPort.close();
}

void SerialInstrument::write(const QByteArray &frame)
{
    if (serPort.isOpen())
        serPort.write(frame);
}

void SerialInstrument::printError(const QString &text) const
{
    platform::printLine(platform::format("[ {} ] err: {}", m_consoleName, text));
}

SendResult SerialInstrument::exchange(const QByteArray &frame, bool reopen, int tries,
                                      int waitPasses)
{
    for (int attempts = 0;;) {
        if (serPortOffLine) {
            const SendResult result = reopen ? reconnect(LineFault::PortError) : SendResult::Failed;
            if (result != SendResult::Ok)
                return result;
        }
        sendRequest(frame);
        if (waitForReply(waitPasses))
            return SendResult::Ok;
        if (serPortOffLine)
            continue; // Gone during the wait, which is no time-out.

        reportTimeOut();
        if (++attempts >= tries) {
            const SendResult result = reopen ? reconnect(LineFault::NoReply) : SendResult::Failed;
            if (result != SendResult::Ok)
                return result;
            attempts = 0;
        }
    }
}

bool SerialInstrument::waitForReply(int passes) const
{
    for (; passes > 0 && !hasReply() && !serPortOffLine; --passes)
        TimeFun::usrDelayMs(1);
    return hasReply();
}

SendResult SerialInstrument::reconnect(LineFault fault)
{
    do {
        if (uartChangeDialog.ushow(m_chooserMessage) == QDialog::Rejected) {
            msgOutEmit("用户退出测试!");
            emit usrQuitAtu();
            return SendResult::Cancelled;
        }
    } while (!openChosenPort(fault));

    TimeFun::usrDelayMs(fault == LineFault::PortError ? 1000 : 500);
    return reinitialise() ? SendResult::Ok : SendResult::Failed;
}

bool SerialInstrument::openChosenPort(LineFault fault)
{
    const QString entry = uartChangeDialog.com_name();
    const QString name = entry.section(": ", 0, 0);
    emit portInfoReset(entry);
    if (portOpen(name))
        return true;
    reportFailedOpen(fault, name);
    return false;
}
