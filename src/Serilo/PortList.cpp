#include "Serilo/PortList.h"

#include "platform/Text.h"

#include <QSerialPortInfo>

#include <utility>

namespace serilo {

namespace {

// In GBK bytes.
constexpr int longestEntry = 30;
constexpr int longestShortenedEntry = 27;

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
    if (platform::gbkSize(entry) <= longestEntry)
        return entry;
    while (platform::gbkSize(entry) > longestShortenedEntry
           || std::as_const(entry).back().isHighSurrogate())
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
