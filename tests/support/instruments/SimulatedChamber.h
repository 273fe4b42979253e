#pragma once

#include "support/PseudoTerminal.h"

#include <modbus.h>

#include <deque>
#include <memory>

namespace support {

/// A temperature chamber on a pseudo-terminal. libmodbus checks its requests and writes its
/// replies. Temperatures are register values; it takes targets up to 150 degrees.
class SimulatedChamber
{
public:
    static constexpr int hundredths = 100; ///< As the LK-80T counts.
    static constexpr int tenths = 10;      ///< As the MN-F150 counts.

    explicit SimulatedChamber(int stepsPerDegree = hundredths);

    PseudoTerminal line;
    bool running = false;
    qint16 target = 0;
    std::deque<qint16> temperatures{0}; ///< One for each reading; the last one stays.

    bool refuses = false;        ///< Answers with Modbus exceptions.
    bool ignoresTargets = false; ///< Confirms a new target, but keeps the old one.
    std::deque<QByteArray>
        rawReplies; ///< Sent first, in place of its own. An empty one is silence.

    int requests = 0;
    int readings = 0;
    QList<qint16> writtenTargets;

private:
    void receive(const QByteArray &bytes);
    void answer(const QByteArray &request);
    [[nodiscard]] bool passesLibmodbus(const QByteArray &request);

    int m_highestTarget;
    QByteArray m_received;
    std::unique_ptr<modbus_t, decltype(&modbus_free)> m_slave;
    std::unique_ptr<modbus_mapping_t, decltype(&modbus_mapping_free)> m_map;
};

} // namespace support
