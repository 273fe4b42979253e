#pragma once

#include "vq_ae_pkg_tolbe/Victor8246B/MeterRanges.h"
#include "vq_ae_pkg_tolbe/Vuart/SerialInstrument.h"

#include <QIcon>

/// Drives a VICTOR 8246B bench multimeter, whose USB interface appears as a serial port.
class VC8246B : public SerialInstrument
{
    Q_OBJECT

public:
    static constexpr int VC8246B_TIMEOUT = 2000; ///< The wait for a reply, in delays of 1 ms.

    // Further words of the meter's protocol, for a host that builds frames of its own.
    static constexpr char CVC_TS_[] = "TS?";
    static constexpr char CVC_TD_[] = "TD?";
    static constexpr char CVC_RD[] = "RD";
    static constexpr char CVC_RS[] = "RS";

    struct Reading
    {
        QString value;
        QString unit;
    };

    explicit VC8246B(const QIcon &icon = {});

    [[nodiscard]] bool isPortOpen() const { return serPort.isOpen(); }
    [[nodiscard]] bool isPortOk() const { return isPortOpen() && !serPortOffLine; }
    void portClose() { closePort(); }

    /// Whether the meter answers on that port. It resets the meter, and leaves the port closed.
    [[nodiscard]] bool isRightCom(const QString &name = "COM1");

    [[nodiscard]] bool mConnect(int tries = 3, bool reopen = true);

    /// After a reset the meter must be connected again.
    [[nodiscard]] bool mRst(int tries = 3, bool reopen = true);

    // These fail only on a closed port.
    [[nodiscard]] bool mConnectWithoutAckWait();
    [[nodiscard]] bool mRstWithoutAckWait();

    /// Puts the meter into the range of a vc8246B::MeterMode. False for any other number.
    [[nodiscard]] bool mEnterSpecMode(int mode);

    [[nodiscard]] bool mEnterDcv50mvMode() { return mEnterSpecMode(vc8246B::MeterDCV_50mV); }
    [[nodiscard]] bool mEnterDcv500mvMode() { return mEnterSpecMode(vc8246B::MeterDCV_500mV); }
    [[nodiscard]] bool mEnterDcv5vMode() { return mEnterSpecMode(vc8246B::MeterDCV_5V); }
    [[nodiscard]] bool mEnterDcv50vMode() { return mEnterSpecMode(vc8246B::MeterDCV_50V); }
    [[nodiscard]] bool mEnterDcv500vMode() { return mEnterSpecMode(vc8246B::MeterDCV_500V); }
    [[nodiscard]] bool mEnterDcv1000vMode() { return mEnterSpecMode(vc8246B::MeterDCV_1000V); }
    [[nodiscard]] bool mEnterDci500uaMode() { return mEnterSpecMode(vc8246B::MeterDCI_500uA); }
    [[nodiscard]] bool mEnterDci5000uaMode() { return mEnterSpecMode(vc8246B::MeterDCI_5000uA); }
    [[nodiscard]] bool mEnterDci50maMode() { return mEnterSpecMode(vc8246B::MeterDCI_50mA); }
    [[nodiscard]] bool mEnterDci500maMode() { return mEnterSpecMode(vc8246B::MeterDCI_500mA); }
    [[nodiscard]] bool mEnterDci5aMode() { return mEnterSpecMode(vc8246B::MeterDCI_5A); }
    [[nodiscard]] bool mEnterDci10aMode() { return mEnterSpecMode(vc8246B::MeterDCI_10A); }

    [[nodiscard]] std::optional<vc8246B::Setting> mGetCurrentSetting(bool reopen = true,
                                                                     int tries = 3);

    /// The measurement in whichever DC range the meter says it is in.
    [[nodiscard]] std::optional<Reading> mReadValue(bool reopen = true, int tries = 3);

    /// Leaves the reply, which is the first whole frame after the send, in serPortRbuf.
    [[nodiscard]] SendResult cmdSendAndWaitAck(const QByteArray &frame, bool reopen = true,
                                               int tries = 3, int waitPasses = VC8246B_TIMEOUT);

    /// The range that was set last. Someone may have turned the meter to another since.
    vc8246B::MeterMode currentMode = vc8246B::MeterModeNone;

public slots:
    void portRead() override;

private:
    enum Command { CMD_NONE, CMD_CONNECT, CMD_RST, CMD_READ_VALUE };

    void sendRequest(const QByteArray &frame) override;
    [[nodiscard]] bool hasReply() const override { return Acked; }
    void reportTimeOut() override;
    void reportFailedOpen(LineFault fault, const QString &name) override;
    [[nodiscard]] bool reinitialise() override;

    [[nodiscard]] bool checkPort();
    [[nodiscard]] bool sendForAcknowledge(const QByteArray &frame, bool reopen = true,
                                          int tries = 3);
    [[nodiscard]] bool sendAndForget(const QByteArray &frame);
    [[nodiscard]] bool isInRange(const vc8246B::MeterRange &range);
    [[nodiscard]] bool restoreRange();
    [[nodiscard]] std::optional<Reading> interpret(const QByteArray &reply,
                                                   const vc8246B::Setting &setting);

    bool Acked = false;

    /// What the pending exchange is for, which decides what a reconnection must do again.
    Command currentCmd = CMD_NONE;
};
