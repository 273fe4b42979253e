#include "support/serial_chip/SerialChip.h"

#include <sys/timerfd.h>
#include <unistd.h>

using namespace std::chrono;

namespace support {

SerialChip::SerialChip(const ChipModel &model)
    : Bootloader(model, [this](const QByteArray &bytes) { reply(bytes); }),
      m_line([this](const QByteArray &bytes) { take(bytes); }),
      m_timer(timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC)),
      m_timerNotifier(m_timer, QSocketNotifier::Read)
{
    QObject::connect(&m_timerNotifier, &QSocketNotifier::activated, [this] { sendWhatIsDue(); });
}

SerialChip::~SerialChip()
{
    m_timerNotifier.setEnabled(false);
    close(m_timer);
}

void SerialChip::failAt(int reply, Fault fault)
{
    m_faults[repliesSent + reply] = fault;
}

void SerialChip::beforeReply(int reply, const std::function<void()> &action)
{
    m_actions[repliesSent + reply] = action;
}

void SerialChip::take(const QByteArray &bytes)
{
    received += bytes;
    m_lineFreeAt = std::max(m_lineFreeAt, Clock::now());
    occupyLine(bytes.size());
    receive(bytes);
    sendWhatIsDue();
}

void SerialChip::reply(QByteArray bytes)
{
    const int index = repliesSent++;
    if (const auto action = m_actions.extract(index))
        action.mapped()();

    const auto planned = m_faults.extract(index);
    const Fault fault = planned ? planned.mapped() : Fault::None;
    m_silent = m_silent || fault == Fault::Silence;
    if (fault == Fault::Refuse)
        bytes = "\x1F";
    else if (fault == Fault::Garble)
        bytes[0] = char(bytes[0] ^ 0x44);
    else if (fault == Fault::Vanish)
        unplug();
    if (m_silent || fault == Fault::Drop)
        return;

    bytesSent += bytes.size();
    for (int offset = 0; offset < bytes.size(); offset += pace.chunkSize) {
        const QByteArray chunk = bytes.mid(offset, pace.chunkSize);
        occupyLine(chunk.size());
        m_chunks.push_back({m_lineFreeAt + pace.latency, chunk});
    }
}

void SerialChip::occupyLine(int byteCount)
{
    if (pace.baudRate > 0)
        m_lineFreeAt += nanoseconds(seconds(11 * byteCount)) / pace.baudRate;
}

void SerialChip::sendWhatIsDue()
{
    QByteArray due;
    for (; !m_chunks.empty() && m_chunks.front().due <= Clock::now(); m_chunks.pop_front())
        due += m_chunks.front().bytes;
    m_line.send(due);

    // Setting the timer also takes back its last expiry, and a time of zero stops it.
    itimerspec next{};
    if (!m_chunks.empty()) {
        const nanoseconds time = m_chunks.front().due.time_since_epoch();
        next.it_value = {time / 1s, (time % 1s).count()};
    }
    timerfd_settime(m_timer, TFD_TIMER_ABSTIME, &next, nullptr);
}

} // namespace support
