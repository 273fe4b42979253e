#pragma once

#include <QSocketNotifier>
#include <QString>

#include <functional>
#include <optional>

namespace support {

/// A serial line without hardware. A program opens path() as its port, as often as it likes, and
/// this object is the device's end of the line, served from the event loop of its thread.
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
    int m_portEnd = -1; ///< Held open, or the line would hang up whenever the program closes it.
    std::optional<QSocketNotifier> m_notifier;
};

} // namespace support
