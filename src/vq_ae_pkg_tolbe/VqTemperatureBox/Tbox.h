#pragma once

#include "vq_ae_pkg_tolbe/VqTemperatureBox/ChamberProtocol.h"
#include "vq_ae_pkg_tolbe/Vuart/SerialInstrument.h"

#include <QIcon>

/// Drives a temperature chamber, an LK-80T or an MN-F150, over Modbus RTU. Temperatures are in
/// degrees Celsius.
class Tbox : public SerialInstrument
{
    Q_OBJECT

public:
    static constexpr int TBOX_TIME_OUT = 2000;    ///< The wait for a reply, in passes of 1 ms.
    static constexpr int TEMPERATURE_FILTER = 5;  ///< Good readings in a row that end a wait.
    static constexpr int DELAY_FOR_TMPSET = 3000; ///< Milliseconds for a target to take effect.
    static constexpr double noTemperature = 2000;

    enum class RunState { Running = 1, Stopped = 0, Failed = -1, Cancelled = -2 };

    /// A temperature. When not `ok`, `value` is the SendResult of an exchange that came to nothing,
    /// and 0 after any other failure.
    struct Result
    {
        bool ok = false;
        double value = 0;
    };

    explicit Tbox(const QIcon &icon = {});

    void portClose();

    /// Whether a chamber answers on that port, which is left closed.
    [[nodiscard]] bool isRightCom(const QString &name = "COM1");

    /// Probes and opens the port and finds out the model, for which the target changes briefly.
    [[nodiscard]] bool portOpenEx(const QString &name = "COM1");

    /// Starts and stops temperature control.
    [[nodiscard]] SendResult run();
    [[nodiscard]] SendResult stop();
    [[nodiscard]] RunState isRunning(bool reopen = false, int tries = 1);

    /// Gives the target as it was set, cut to the chamber's resolution.
    [[nodiscard]] Result setTargetTemperature(double degrees, bool wait = true);

    /// Waits, for as long as it takes, until the chamber has settled there. False after
    /// exitTboxWait().
    [[nodiscard]] bool waitTemperature(double degrees);
    void exitTboxWait();
    void enableTboxWait() { exitTemperatureWaitting = false; }

    [[nodiscard]] Result getCurrentTemperature();

    /// The target in force, which is reported and remembered.
    [[nodiscard]] Result getTargetTemperature();
    [[nodiscard]] Result getTargetTemperatureWithoutMsg();

    /// The last target that was set and, if that was asked for, reached; else noTemperature.
    [[nodiscard]] double currentTemperature();

    /// The remembered target; the chamber is asked only when there is none.
    [[nodiscard]] Result targetTemperature();

    /// Sends the frame that vmodBus built last, and leaves the reply in serPortRbuf.
    [[nodiscard]] SendResult cmdSendAndWaitAck(const QByteArray &frame, bool reopen = true,
                                               int tries = 3, int waitPasses = TBOX_TIME_OUT);

    vmodbus::VModBus vmodBus;
    quint8 slaveID = 1;
    VqTmpBox::BoxType devType = VqTmpBox::BOX_TYPE_LK_80T;
    bool isWaittingTemp = false;

public slots:
    void portRead() override;

private:
    [[nodiscard]] bool hasReply() const override { return vmodBus.ModbusRecievedRightCmd; }
    void reportTimeOut() override;
    void reportFailedOpen(LineFault fault, const QString &name) override;

    [[nodiscard]] bool checkPort();
    [[nodiscard]] bool recogniseModel();
    [[nodiscard]] SendResult pressButton(int coil, const char *successMessage);

    [[nodiscard]] Result readTemperature(int address, const char *refusedMessage,
                                         const char *wrongSizeMessage);
    [[nodiscard]] Result writeTarget(double degrees);
    [[nodiscard]] bool confirmsTarget(double degrees, qint16 value);
    void reportTarget();

    [[nodiscard]] bool waitUntilSettled(double degrees, int nesting);
    [[nodiscard]] bool restoreTarget(int nesting);

    double curTemp = noTemperature;
    double curTargetTemperature = noTemperature;
    bool exitTemperatureWaitting = false;
};
