#include "vq_ae_pkg_tolbe/VModBus/vmodbus.h"
#include "support/Testing.h"

using namespace vmodbus;

TEST(VModBus, PrintsItsSampleFrames)
{
    VModBus bus;
    EXPECT_EQ(support::printedBy([&] {
                  bus.modbusReadCoilsTest();
                  bus.modbusReadHoldingResgTest();
                  bus.modbusReadInputRegsTest();
                  bus.modbusWriteSingleCoilTest();
                  bus.modbusWriteSingleRegsTest();
              }),
              "[1, 1, 1f, 40, 0, 3, 7a, b]\n"
              "[1, 3, 1f, 40, 0, 5, 83, c9]\n"
              "[1, 4, 1f, 40, 0, 3, b6, b]\n"
              "[1, 5, 1f, 40, ff, 0, 8a, 3a]\n"
              "[1, 6, 1f, 40, 56, 99, 70, 0]\n");
    EXPECT_EQ(bus.modbusWriteSingleCoil(1, 8000, 2).mid(4, 2), QByteArray(2, '\0'));
}

TEST(VModBus, LaysOutEachFunction)
{
    const std::tuple<quint8, int, const char *> cases[] = {
        {2, 3, "1234 0003"},
        {15, 8, "1234 0008 01 cd"},
        {15, 17, "1234 0011 03 cd ab 01"},
        {16, 3, "1234 0003 06 abcd 0001 0002"},
        {22, 0, "1234 abcd 0001"},
        {23, 2, "1234 0002 1234 0002 04 abcd 0001"},
        {7, 5, ""},
    };
    VModBus bus;
    bus._u16TransmitBuffer[0] = 0xABCD;
    for (const auto &[function, quantity, fields] : cases) {
        const QByteArray frame = bus.modbusMasterTransaction(9, function, 0x1234, quantity);
        EXPECT_EQ(frame.chopped(2), QByteArray::fromHex(fields).prepend(char(function)).prepend(9));
        EXPECT_EQ(crc16(frame), 0) << "a frame with its own CRC leaves no remainder";
    }
}

TEST(VModBus, GivesNoFrameForMoreThanItsBufferHolds)
{
    const std::tuple<quint8, int, int> cases[] = {
        {15, 1024, 137}, {15, 1025, 0}, {15, -1, 0},   {16, 64, 137},
        {16, 65, 0},     {16, 257, 0},  {23, 64, 141}, {23, 65, 0},
    };
    VModBus bus;
    for (const auto &[function, quantity, size] : cases) {
        bus.ModbusRecievedRightCmd = true;
        EXPECT_EQ(bus.modbusMasterTransaction(1, function, 0, quantity).size(), size) << quantity;
        EXPECT_FALSE(bus.ModbusRecievedRightCmd);
    }
}
