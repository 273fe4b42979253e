#include "Serilo/PortList.h"

#include <QSerialPortInfo>

#include <utility>

namespace serilo {

namespace {

constexpr int longestEntry = 30;
constexpr int longestShortenedEntry = 27;

/// In GBK bytes, of which a Chinese character takes two. What GBK lacks counts as wide too.
int widthOf(const QString &text)
{
    int width = 0;
    for (const QChar character : text)
        width += character.unicode() < 0x80 ? 1 : 2;
    return width;
}

} // namespace

std::vector<Port> systemPorts()
{
    std::vector<Port> ports;
    for (const QSerialPortInfo &port : QSerialPortInfo::availablePorts())
        ports.push_back({port.portName(), port.description()});
    return ports;
}

QString splicing_serial_port_name_des(const Port &port)
{
    QString entry = port.name + ':' + port.description;
    if (widthOf(entry) <= longestEntry)
        return entry;
    while (widthOf(entry) > longestShortenedEntry || std::as_const(entry).back().isHighSurrogate())
        entry.chop(1);
    return entry + "...";
}

QString get_serial_port_name_from_text(const QString &entry, const std::vector<Port> &ports)
{
    for (const Port &port : ports) {
        if (splicing_serial_port_name_des(port) == entry)
            return port.name;
    }
    return entry.section(':', 0, 0);
}

QStringList refreshedEntries(const QStringList &entries, const std::vector<Port> &ports)
{
    QStringList reported;
    for (const Port &port : ports)
        reported << splicing_serial_port_name_des(port);

    QStringList refreshed;
    for (const QString &entry : entries + reported) {
        if (reported.contains(entry) && !refreshed.contains(entry))
            refreshed << entry;
    }
    return refreshed;
}

} // namespace serilo
