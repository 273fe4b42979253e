#include "vq_ae_pkg_tolbe/VModBus/vmodbus.h"

#include "bytrel/bytrel.h"
#include "platform/Console.h"

#include <QStringList>

#include <numeric>
#include <optional>

namespace vmodbus {

namespace {

using TransmitBuffer = VModBus::TransmitBuffer;

constexpr quint8 sampleSlave = 1;
constexpr int sampleAddress = 8000;

char highByte(int value)
{
    return char(high_byte_in_u16(value, nullptr));
}

char lowByte(int value)
{
    return char(low_byte_in_u16(value, nullptr));
}

QByteArray word(int value)
{
    return QByteArray().append(highByte(value)).append(lowByte(value));
}

/// `fields`, a byte count, and the bits of that many coils.
std::optional<QByteArray> withCoils(QByteArray fields, const TransmitBuffer &buffer, int coils)
{
    if (coils < 0 || coils > 16 * VModBus::ku8MaxBufferSize)
        return std::nullopt;
    const int bytes = coils / 8 + (uint16_mod(coils, 8) != 0 ? 1 : 0);
    fields += char(bytes);
    for (int i = 0; i < bytes; ++i)
        fields += i % 2 == 0 ? lowByte(buffer[i / 2]) : highByte(buffer[i / 2]);
    return fields;
}

/// `fields`, a byte count, and the values of that many registers.
std::optional<QByteArray> withRegisters(QByteArray fields, const TransmitBuffer &buffer,
                                        int registers)
{
    if (registers < 0 || registers > VModBus::ku8MaxBufferSize)
        return std::nullopt;
    fields += char(2 * registers);
    for (int i = 0; i < registers; ++i)
        fields += word(buffer[i]);
    return fields;
}

/// What stands between the function code and the CRC.
std::optional<QByteArray> requestFields(quint8 function, int address, int quantity,
                                        const TransmitBuffer &buffer)
{
    const QByteArray span = word(address) + word(quantity);
    switch (function) {
    case ku8MBReadCoils:
    case ku8MBReadDiscreteInputs:
    case ku8MBReadHoldingRegisters:
    case ku8MBReadInputRegisters:
    case ku8MBWriteSingleCoil:
        return span;
    case ku8MBWriteSingleRegister:
        return word(address) + word(buffer[0]);
    case ku8MBWriteMultipleCoils:
        return withCoils(span, buffer, quantity);
    case ku8MBWriteMultipleRegisters:
        return withRegisters(span, buffer, quantity);
    case ku8MBMaskWriteRegister:
        return word(address) + word(buffer[0]) + word(buffer[1]);
    case ku8MBReadWriteMultipleRegisters:
        return withRegisters(span + span, buffer, quantity);
    default:
        return QByteArray();
    }
}

void printFrame(const QByteArray &frame)
{
    QStringList bytes;
    for (const char byte : frame)
        bytes << QString::number(quint8(byte), 16);
    platform::printLine('[' + bytes.join(", ") + ']');
}

} // namespace

quint16 crc16(const QByteArray &bytes)
{
    int crc = 0xFFFF;
    for (const char byte : bytes)
        crc = crc16_update(crc, quint8(byte));
    return quint16(crc);
}

VModBus::VModBus()
{
    std::iota(_u16TransmitBuffer.begin(), _u16TransmitBuffer.end(), quint16(0));
}

QByteArray VModBus::modbusMasterTransaction(quint8 slave_id, quint8 function_code, int address,
                                            int quantity)
{
    ModbusCurrentCmd = function_code;
    ModbusCurrentAddr = address;
    ModbusCurrenQty = quantity;
    slaveID = slave_id;
    ModbusRecievedRightCmd = false;

    const auto fields = requestFields(function_code, address, quantity, _u16TransmitBuffer);
    if (!fields)
        return {};
    QByteArray frame;
    frame.append(char(slave_id)).append(char(function_code)).append(*fields);
    const quint16 crc = crc16(frame);
    return frame.append(lowByte(crc)).append(highByte(crc));
}

QByteArray VModBus::modbusReadCoils(quint8 slave_id, int address, int count)
{
    return modbusMasterTransaction(slave_id, ku8MBReadCoils, address, count);
}

QByteArray VModBus::modbusReadHoldingRegs(quint8 slave_id, int address, int count)
{
    return modbusMasterTransaction(slave_id, ku8MBReadHoldingRegisters, address, count);
}

QByteArray VModBus::modbusReadInputRegs(quint8 slave_id, int address, int count)
{
    return modbusMasterTransaction(slave_id, ku8MBReadInputRegisters, address, count);
}

QByteArray VModBus::modbusWriteSingleCoil(quint8 slave_id, int address, int state)
{
    return modbusMasterTransaction(slave_id, ku8MBWriteSingleCoil, address,
                                   state == 1 ? coilOn : 0);
}

QByteArray VModBus::modbusWriteSingleRegs(quint8 slave_id, int address, int value)
{
    _u16TransmitBuffer[0] = quint16(value);
    return modbusMasterTransaction(slave_id, ku8MBWriteSingleRegister, address, 0);
}

void VModBus::modbusReadCoilsTest()
{
    printFrame(modbusReadCoils(sampleSlave, sampleAddress, 3));
}

void VModBus::modbusReadHoldingResgTest()
{
    printFrame(modbusReadHoldingRegs(sampleSlave, sampleAddress, 5));
}

void VModBus::modbusReadInputRegsTest()
{
    printFrame(modbusReadInputRegs(sampleSlave, sampleAddress, 3));
}

void VModBus::modbusWriteSingleCoilTest()
{
    printFrame(modbusWriteSingleCoil(sampleSlave, sampleAddress, 1));
}

void VModBus::modbusWriteSingleRegsTest()
{
    printFrame(modbusWriteSingleRegs(sampleSlave, sampleAddress, 22169));
}

} // namespace vmodbus
