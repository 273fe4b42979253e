#include "support/PseudoTerminal.h"

#include <array>
#include <fcntl.h>
#include <filesystem>
#include <pty.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace support {

namespace {

/// Whether another descriptor of this process has the same terminal open.
bool isOpenElsewhere(int end)
{
    struct stat own
    {
    };
    if (fstat(end, &own) != 0)
        return false;
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const int descriptor = std::stoi(entry.path().filename());
        struct stat other
        {
        };
        if (descriptor != end && fstat(descriptor, &other) == 0 && S_ISCHR(other.st_mode)
            && other.st_rdev == own.st_rdev)
            return true;
    }
    return false;
}

} // namespace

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
    // A port that is still open holds the name's lock, so the number stays taken until this
    // process ends.
    if (!isOpenElsewhere(m_portEnd))
        close(m_portEnd);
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
}

void PseudoTerminal::receive()
{
    std::array<char, 4096> buffer{};
    const ssize_t size = read(m_deviceEnd, buffer.data(), buffer.size());
    if (size > 0 && m_receiver)
        m_receiver(QByteArray(buffer.data(), int(size)));
}

QString missingPort()
{
    // Qt locks a port by its name for the whole machine, even one that does not exist.
    return QString("/dev/ttyMissing%1").arg(getpid());
}

} // namespace support
