#pragma once

#include <QSocketNotifier>
#include <QString>

#include <functional>
#include <optional>

namespace support {

/// A serial line without hardware. A program opens path() as its port, as often as it likes, and
/// this object is the device's end of the line, served from the event loop of its thread.
///
/// Qt keeps a lock file for each port name in one folder for the whole machine, and it stands
/// until the port is closed. So the line keeps its number, which is its name, until then, even
/// when it is unplugged or destroyed first: another test that runs meanwhile gets another one.
class PseudoTerminal
{
public:
    using Receiver = std::function<void(const QByteArray &)>;

    /// `receiver` gets whatever the program writes, in chunks of any size.
    explicit PseudoTerminal(Receiver receiver = {});
    ~PseudoTerminal();
    Q_DISABLE_COPY_MOVE(PseudoTerminal)

    QString path() const { return m_path; }

    /// The device's end, for a library that writes its replies itself.
    int descriptor() const { return m_deviceEnd; }

    /// Does nothing once the line is unplugged.
    void send(const QByteArray &bytes) const;

    /// Takes the device's end and the path away, as pulling out a USB adapter would.
    void unplug();

private:
    void receive();

    Receiver m_receiver;
    QString m_path;
    int m_deviceEnd = -1;
    /// Held open, or the line would hang up whenever the program closes it, and its number
    /// could go to another line while the program's port still holds the name's lock.
    int m_portEnd = -1;
    std::optional<QSocketNotifier> m_notifier;
};

/// A port name that no other test uses, and that leads to no device.
QString missingPort();

} // namespace support
