#pragma once

#include "Serilo/BootEntry.h"
#include "platform/Operation.h"

#include <QSerialPort>

namespace serilo {

/// The serial line to a bootloader: the port, its control lines and the collecting of replies. An
/// exchange is serWriteData(), waitSerReceived(), and a look at reply() from its first byte.
class SerialLink : public QObject, private ControlLines
{
    Q_OBJECT

public:
    explicit SerialLink(QObject *parent = nullptr);

    /// Closes the port first if it is open.
    [[nodiscard]] bool port_open(const QString &name = "COM1", int baudRate = 115200);

    /// Also ends the running operation, which must not go on over whatever port is opened next.
    void port_close();

    [[nodiscard]] bool is_ser_port_open() const { return serPort.isOpen(); }
    [[nodiscard]] QString portName() const { return serPort.portName(); }

    /// Changes whenever the port is closed, so that two equal values mean that it stayed open in
    /// between.
    [[nodiscard]] quint64 portSession() const { return m_portSession; }

    /// Whether a series of commands has the line.
    [[nodiscard]] platform::OperationState &operation() { return m_operation; }

    [[nodiscard]] bool isp_enter_bootload(int mode);

    /// Throws away all that was received, so that no late byte passes for the reply, and sends.
    void serWriteData(const QByteArray &bytes);

    /// Waits until bytes have come since the last write, or with `clear` since this call. Gives up
    /// early when the port is closed.
    bool waitSerReceived(qint64 timeoutMs, bool clear = false);

    /// Every byte received since the last write.
    [[nodiscard]] const QByteArray &reply() const { return serReadBuff; }

    /// What the baud rate adds to the wait for a reply.
    [[nodiscard]] int read_wait_ms() const { return m_readWaitMs; }

signals:
    void msg_out(const QString &text);
    void err_out(const QString &text);

    /// The port was closed because of a serial error.
    void spclose();

protected:
    [[nodiscard]] bool isUsable() const;

    /// As isUsable(), but asks the user to open the port.
    [[nodiscard]] bool requireOpenPort();

    /// Emits err_out, and gives false.
    bool fail(const QString &text);

private:
    void init_ser_port();
    void readSerData();
    void ser_port_err(QSerialPort::SerialPortError error);

    void RTS_H() override { serPort.setRequestToSend(true); }
    void RTS_L() override { serPort.setRequestToSend(false); }
    void DTR_H() override { serPort.setDataTerminalReady(true); }
    void DTR_L() override { serPort.setDataTerminalReady(false); }

    platform::OperationState m_operation;
    QByteArray serReadBuff;
    bool serReadDone = false;
    int m_readWaitMs = 30;
    quint64 m_portSession = 0;
    QSerialPort serPort;
};

} // namespace serilo
