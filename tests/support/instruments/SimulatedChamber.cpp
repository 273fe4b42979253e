#include "support/instruments/SimulatedChamber.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <array>
#include <unistd.h>

namespace support {

namespace {

constexpr int requestSize = 8;

constexpr int runCoil = 8000;
constexpr int stopCoil = 8001;
constexpr int runStateInput = 7990;
constexpr int temperatureInput = 7991;
constexpr int targetInput = 8024;
constexpr int targetRegister = 8100;

} // namespace

SimulatedChamber::SimulatedChamber(int stepsPerDegree)
    : line([this](const QByteArray &bytes) { receive(bytes); }),
      m_highestTarget(150 * stepsPerDegree),
      m_slave(modbus_new_rtu("unused", 9600, 'N', 8, 1), modbus_free),
      m_map(modbus_mapping_new_start_address(runCoil, 2, 0, 0, targetRegister, 1, runStateInput,
                                             targetInput - runStateInput + 1),
            modbus_mapping_free)
{
    modbus_set_slave(m_slave.get(), 1);
}

void SimulatedChamber::receive(const QByteArray &bytes)
{
    for (m_received += bytes; m_received.size() >= requestSize; m_received.remove(0, requestSize)) {
        const QByteArray request = m_received.left(requestSize);
        ++requests;
        ASSERT_TRUE(passesLibmodbus(request)) << request.toHex(' ').toStdString();
        if (rawReplies.empty()) {
            answer(request);
        } else {
            line.send(rawReplies.front());
            rawReplies.pop_front();
        }
    }
}

/// libmodbus only checks what it reads itself, so it gets the request through a pipe.
bool SimulatedChamber::passesLibmodbus(const QByteArray &request)
{
    std::array<int, 2> ends{};
    if (pipe(ends.data()) != 0)
        return false;
    std::array<uint8_t, MODBUS_RTU_MAX_ADU_LENGTH> frame{};
    modbus_set_socket(m_slave.get(), ends[0]);
    const bool passed = write(ends[1], request.constData(), requestSize) == requestSize
                        && modbus_receive(m_slave.get(), frame.data()) == requestSize;
    for (const int end : ends)
        close(end);
    modbus_set_socket(m_slave.get(), line.descriptor());
    return passed;
}

void SimulatedChamber::answer(const QByteArray &request)
{
    const auto *frame = reinterpret_cast<const uint8_t *>(request.constData());
    if (refuses) {
        modbus_reply_exception(m_slave.get(), frame, MODBUS_EXCEPTION_SLAVE_OR_SERVER_FAILURE);
        return;
    }
    uint16_t *inputs = m_map->tab_input_registers;
    inputs[0] = running;
    inputs[temperatureInput - runStateInput] = temperatures.front();
    inputs[targetInput - runStateInput] = target;
    modbus_reply(m_slave.get(), frame, requestSize, m_map.get());

    const int address = qFromBigEndian<quint16>(frame + 2);
    if (address == runCoil || address == stopCoil) {
        if (m_map->tab_bits[address - runCoil])
            running = address == runCoil;
    } else if (address == targetRegister) {
        writtenTargets << qint16(m_map->tab_registers[0]);
        if (!ignoresTargets && writtenTargets.last() <= m_highestTarget)
            target = writtenTargets.last();
    } else if (address == temperatureInput) {
        ++readings;
        if (temperatures.size() > 1)
            temperatures.pop_front();
    }
}

} // namespace support
