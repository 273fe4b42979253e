#pragma once

#include "support/PseudoTerminal.h"
#include "support/serial_chip/Bootloader.h"

#include <chrono>
#include <deque>
#include <map>

namespace support {

enum class Fault {
    None,
    Refuse,  ///< NACK in place of the reply.
    Garble,  ///< The reply's first byte is changed.
    Drop,    ///< This reply is lost.
    Silence, ///< So are all that follow.
    Vanish,  ///< The adapter is pulled out.
};

/// How replies travel. By default they come whole and at once.
struct Pace
{
    int baudRate = 0;    ///< Each byte, in either direction, takes 11 bit times.
    int chunkSize = 256; ///< The most bytes that arrive together.
    std::chrono::milliseconds latency{0};
};

/// A simulated chip at the far end of a serial line, served from the event loop of its thread.
class SerialChip : public Bootloader
{
public:
    explicit SerialChip(const ChipModel &model = {});
    ~SerialChip();
    Q_DISABLE_COPY_MOVE(SerialChip)

    [[nodiscard]] QString portPath() const { return m_line.path(); }
    void unplug() { m_line.unplug(); }

    /// Spoils the reply that has this index, counted from now on.
    void failAt(int reply, Fault fault);

    /// Calls `action` before the reply that has this index, counted from now on, is sent.
    void beforeReply(int reply, const std::function<void()> &action);

    Pace pace;

    QByteArray received;
    int repliesSent = 0;
    qint64 bytesSent = 0;

private:
    using Clock = std::chrono::steady_clock;

    struct Chunk
    {
        Clock::time_point due;
        QByteArray bytes;
    };

    void take(const QByteArray &bytes);
    void reply(QByteArray bytes);
    void occupyLine(int byteCount);
    void sendWhatIsDue();

    PseudoTerminal m_line;
    std::map<int, Fault> m_faults;
    std::map<int, std::function<void()>> m_actions;
    bool m_silent = false;

    std::deque<Chunk> m_chunks;
    Clock::time_point m_lineFreeAt;
    int m_timer; ///< A timerfd: Qt's timers count milliseconds, and a byte takes a tenth of one.
    QSocketNotifier m_timerNotifier;
};

} // namespace support
