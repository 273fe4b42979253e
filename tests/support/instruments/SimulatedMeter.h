#pragma once

#include "support/PseudoTerminal.h"

#include <QByteArrayList>
#include <QMap>

namespace support {

/// A bench multimeter on a pseudo-terminal.
class SimulatedMeter
{
public:
    SimulatedMeter();

    PseudoTerminal line;
    QByteArray setting = "000"; ///< Function, range and rate.
    QByteArray display = "+00.000";

    /// By the three letters of a command, what to send instead of obeying it. Empty is silence.
    QMap<QByteArray, QByteArray> rawReplies;

    QByteArrayList commands; ///< All that came, without their framing.

private:
    void receive(const QByteArray &bytes);
    [[nodiscard]] QByteArray obey(const QByteArray &command);

    QByteArray m_received;
};

} // namespace support
