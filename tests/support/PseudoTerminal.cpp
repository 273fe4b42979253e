#include "support/PseudoTerminal.h"

#include <array>
#include <fcntl.h>
#include <pty.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace support {

PseudoTerminal::PseudoTerminal(Receiver receiver) : m_receiver(std::move(receiver))
{
    if (openpty(&m_deviceEnd, &m_portEnd, nullptr, nullptr, nullptr) != 0)
        throw std::system_error(errno, std::generic_category(), "openpty");
    m_path = ttyname(m_portEnd);

    // A fresh terminal would echo what the device sends back to the device.
    termios settings{};
    tcgetattr(m_portEnd, &settings);
    cfmakeraw(&settings);
    tcsetattr(m_portEnd, TCSANOW, &settings);

    fcntl(m_deviceEnd, F_SETFL, O_NONBLOCK);
    for (const int end : {m_deviceEnd, m_portEnd})
        fcntl(end, F_SETFD, FD_CLOEXEC);

    m_notifier.emplace(m_deviceEnd, QSocketNotifier::Read);
    QObject::connect(&*m_notifier, &QSocketNotifier::activated, [this] { receive(); });
}

PseudoTerminal::~PseudoTerminal()
{
    unplug();
}

void PseudoTerminal::send(const QByteArray &bytes) const
{
    // Like a real line, this one loses what nobody takes.
    [[maybe_unused]] const ssize_t sent = write(m_deviceEnd, bytes.constData(), bytes.size());
}

void PseudoTerminal::unplug()
{
    if (m_deviceEnd < 0)
        return;
    m_notifier->setEnabled(false);
    close(std::exchange(m_deviceEnd, -1));
    close(std::exchange(m_portEnd, -1));
}

void PseudoTerminal::receive()
{
    std::array<char, 4096> buffer{};
    const ssize_t size = read(m_deviceEnd, buffer.data(), buffer.size());
    if (size > 0 && m_receiver)
        m_receiver(QByteArray(buffer.data(), int(size)));
}

} // namespace support
