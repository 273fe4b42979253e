#pragma once

#include <QByteArray>

#include <array>

/// Modbus RTU requests, as a bus master sends them.
namespace vmodbus {

inline constexpr quint8 ku8MBReadCoils = 1;
inline constexpr quint8 ku8MBReadDiscreteInputs = 2;
inline constexpr quint8 ku8MBReadHoldingRegisters = 3;
inline constexpr quint8 ku8MBReadInputRegisters = 4;
inline constexpr quint8 ku8MBWriteSingleCoil = 5;
inline constexpr quint8 ku8MBWriteSingleRegister = 6;
inline constexpr quint8 ku8MBWriteMultipleCoils = 15;
inline constexpr quint8 ku8MBWriteMultipleRegisters = 16;
inline constexpr quint8 ku8MBMaskWriteRegister = 22;
inline constexpr quint8 ku8MBReadWriteMultipleRegisters = 23;

/// The value that switches a single coil on.
inline constexpr quint16 coilOn = 0xFF00;

/// The CRC that ends a frame of these bytes, low byte first.
[[nodiscard]] quint16 crc16(const QByteArray &bytes);

/// Builds request frames and remembers the last one, so that the driver that sends it can check the
/// reply. A negative value goes out as its two's complement.
class VModBus
{
public:
    static constexpr int ku8MaxBufferSize = 64;
    using TransmitBuffer = std::array<quint16, ku8MaxBufferSize>;

    VModBus();

    /// Empty when the request needs more data than the transmit buffer holds.
    [[nodiscard]] QByteArray modbusMasterTransaction(quint8 slave_id, quint8 function_code,
                                                     int address, int quantity);

    [[nodiscard]] QByteArray modbusReadCoils(quint8 slave_id, int address, int count);
    [[nodiscard]] QByteArray modbusReadHoldingRegs(quint8 slave_id, int address, int count);
    [[nodiscard]] QByteArray modbusReadInputRegs(quint8 slave_id, int address, int count);

    /// State 1 is on, and any other is off.
    [[nodiscard]] QByteArray modbusWriteSingleCoil(quint8 slave_id, int address, int state);
    [[nodiscard]] QByteArray modbusWriteSingleRegs(quint8 slave_id, int address, int value);

    [[nodiscard]] bool isCmdError(int code) const { return code != ModbusCurrentCmd; }
    [[nodiscard]] bool isAddrError(int address) const { return address != ModbusCurrentAddr; }

    // Each prints a sample frame.
    void modbusReadCoilsTest();
    void modbusReadHoldingResgTest();
    void modbusReadInputRegsTest();
    void modbusWriteSingleCoilTest();
    void modbusWriteSingleRegsTest();

    /// The register values, coil bits or masks of a write. Word i starts as i.
    TransmitBuffer _u16TransmitBuffer{};

    // The last request.
    quint8 ModbusCurrentCmd = ku8MBReadHoldingRegisters;
    int ModbusCurrentAddr = 0;
    int ModbusCurrenQty = 0;
    quint8 slaveID = 0;

    /// Cleared by each request, and set by the driver when a valid reply has come.
    bool ModbusRecievedRightCmd = false;
};

} // namespace vmodbus
