#include "support/instruments/SimulatedMeter.h"

#include <gtest/gtest.h>

namespace support {

SimulatedMeter::SimulatedMeter() : line([this](const QByteArray &bytes) { receive(bytes); }) {}

void SimulatedMeter::receive(const QByteArray &bytes)
{
    m_received += bytes;
    for (int end = 0; (end = m_received.indexOf("\r\n")) >= 0; m_received.remove(0, end + 2)) {
        EXPECT_TRUE(m_received.startsWith("#*"));
        const QByteArray command = m_received.mid(2, end - 2);
        commands << command;
        const auto raw = rawReplies.constFind(command.left(3));
        line.send(raw != rawReplies.constEnd() ? *raw : "#*" + obey(command) + "\r\n");
    }
}

QByteArray SimulatedMeter::obey(const QByteArray &command)
{
    if (command == "RD?")
        return "RD" + display;
    if (command == "RS?")
        return "RS" + setting;
    if (command == "RST")
        setting = "000";
    else if (command.startsWith("INS"))
        setting = command.mid(3);
    else
        EXPECT_EQ(command.toStdString(), "ONL");
    return {"\x06\x00", 2};
}

} // namespace support
