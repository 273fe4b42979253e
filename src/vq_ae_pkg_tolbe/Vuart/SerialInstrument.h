#pragma once

#include "vq_ae_pkg_tolbe/Vuart/UartPortSelDialog.h"

#include <QSerialPort>

/// How an exchange with an instrument ended. Cancelled: the user gave up in the port chooser.
enum class SendResult { Ok = 1, Failed = -1, Cancelled = -2 };

/// What the drivers of the bench instruments do alike: the port, the messages, and sending a frame
/// until it is answered, on another port of the user's choice if need be.
///
/// Operations wait with the event loop running. A host starts one at a time, and keeps the driver
/// alive until it has returned.
class SerialInstrument : public QObject
{
    Q_OBJECT

public:
    /// Opens the port at 9600 baud, 8N1, without flow control.
    [[nodiscard]] bool portOpen(const QString &name = "COM1");

    void msgOutEmit(const QString &text);
    void errOutEmit(const QString &text);

    QSerialPort serPort;
    /// From a port error, which also closes the port, until a port has been opened again.
    bool serPortOffLine = false;
    QByteArray serPortRbuf; ///< The last reply that was accepted.
    bool signalEn = true;   ///< When false, messages go to the console instead.
    UartPortSelDialog uartChangeDialog;

public slots:
    virtual void portRead() = 0;
    void portError(QSerialPort::SerialPortError error);

signals:
    void msgOut(const QString &text);
    void errOut(const QString &text);

    /// The user cancelled the port chooser: the host is to end its automated test.
    void usrQuitAtu();

    /// The user picked another port, of which this is the chooser's entry.
    void portInfoReset(const QString &entry);

protected:
    enum class LineFault { PortError, NoReply };

    /// `consoleName` heads the instrument's console lines; `chooserMessage` says why the chooser
    /// has opened.
    SerialInstrument(const char *consoleName, const char *chooserMessage, const QIcon &icon);

    void closePort();
    void write(const QByteArray &frame);
    void printError(const QString &text) const;

    /// Sends the frame up to `tries` times, each time waiting `waitPasses` delays of 1 ms. With
    /// `reopen`, a line that fails leads to the port chooser, and the count starts again.
    [[nodiscard]] SendResult exchange(const QByteArray &frame, bool reopen, int tries,
                                      int waitPasses);

    // The steps of an exchange in which the instruments differ.
    virtual void sendRequest(const QByteArray &frame) { write(frame); }
    [[nodiscard]] virtual bool hasReply() const = 0;
    virtual void reportTimeOut() = 0;
    virtual void reportFailedOpen(LineFault fault, const QString &name) = 0;

    /// Readies the instrument behind a newly chosen port for the pending frame.
    [[nodiscard]] virtual bool reinitialise() { return true; }

private:
    [[nodiscard]] bool waitForReply(int passes) const;
    [[nodiscard]] SendResult reconnect(LineFault fault);
    [[nodiscard]] bool openChosenPort(LineFault fault);

    const char *m_consoleName;
    const char *m_chooserMessage;
};
