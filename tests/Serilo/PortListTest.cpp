#include "Serilo/PortList.h"
#include "support/Testing.h"

using namespace serilo;

namespace {

TEST(PortList, ShortensAnEntryButStillKnowsItsPort)
{
    const std::pair<Port, QString> cases[] = {
        {{"COM3", "USB serial"}, "COM3:USB serial"},
        {{"ttyUSB0", "Exactly thirty, COM1 x"}, "ttyUSB0:Exactly thirty, COM1 x"},
        {{"COM12", "A very talkative USB to UART bridge"}, "COM12:A very talkative USB ..."},
        {{"COM7", "一二三四五六七八九十一二三"}, "COM7:一二三四五六七八九十一..."},
        {{"COM8", "€ takes one byte, as €€€"}, "COM8:€ takes one byte, as €€€"},
        {{"serial/by-id/usb-adapter-0123456789", ""}, "serial/by-id/usb-adapter-01..."},
    };
    for (const auto &[port, entry] : cases) {
        EXPECT_EQ(splicing_serial_port_name_des(port), entry);
        EXPECT_EQ(get_serial_port_name_from_text(entry, {{"ttyS0", ""}, port}), port.name);
    }
    EXPECT_EQ(get_serial_port_name_from_text("ttyACM0:Unplugged", {}), "ttyACM0");
}

TEST(PortList, KeepsItsOrderAndAppendsNewPorts)
{
    EXPECT_THAT(refreshedEntries({"c:", "gone:", "a:"}, {{"a", ""}, {"b", ""}, {"c", ""}}),
                testing::ElementsAre("c:", "a:", "b:"));
}

} // namespace
