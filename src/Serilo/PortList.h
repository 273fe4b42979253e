#pragma once

#include <QStringList>

#include <functional>
#include <vector>

// The serial ports, and the entries by which the window lists them.

namespace serilo {

struct Port
{
    QString name;
    QString description;
};

using PortEnumerator = std::function<std::vector<Port>()>;

[[nodiscard]] std::vector<Port> systemPorts();

/// "name:description", shortened to the width of 30 Latin characters.
[[nodiscard]] QString splicing_serial_port_name_des(const Port &port);

/// The name in an entry. It is looked up among the ports first, because shortening may have cut it.
[[nodiscard]] QString get_serial_port_name_from_text(const QString &entry,
                                                     const std::vector<Port> &ports);

/// The entries whose port is still there, in their order, and then those of new ports.
[[nodiscard]] QStringList refreshedEntries(const QStringList &entries,
                                           const std::vector<Port> &ports);

} // namespace serilo
