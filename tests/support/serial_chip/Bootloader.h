#pragma once

#include <QByteArray>

#include <functional>
#include <optional>
#include <vector>

namespace support {

/// The make of a simulated chip.
struct ChipModel
{
    static constexpr quint32 flashStart = 0x08000000;
    static constexpr quint32 optionStart = 0x1FFFF800;
    static constexpr quint16 id = 0x0E28;
    static constexpr quint16 vqId = 0x3A01;

    int flashSize = 64 << 10;
    int pageSize = 1 << 10;
    int sectorSize = 4 << 10; ///< The unit of write protection.
    int optionSize = 16;
    QByteArray commands = QByteArray::fromHex("00 01 02 03 11 21 31 44 63 73 82 92");

    /// The chip that the example description of that name is about.
    [[nodiscard]] static ChipModel vq32ex128();

    /// The same chip with the one-byte Erase in place of Extended Erase.
    [[nodiscard]] ChipModel withShortErase() const;
    [[nodiscard]] ChipModel without(char command) const;
};

/// A VQ32 chip in its ROM bootloader, written from AN3155 and sharing no code with Serilo.
///
/// Its option area is pairs of a byte and its complement: read protection first, off when 0xA5, and
/// in the fifth and sixth pairs a bit for each of 16 sectors, protected when 0.
class Bootloader
{
public:
    using Reply = std::function<void(const QByteArray &)>;

    Bootloader(ChipModel model, Reply reply);

    void receive(const QByteArray &bytes);

    /// Forgets any half-received command, and waits for the sync byte again.
    void reset();

    [[nodiscard]] bool isReadProtected() const;
    [[nodiscard]] bool isWriteProtected(int sector) const;

    QByteArray flash;
    QByteArray options;
    std::optional<quint32> startedAt; ///< Where the last Go went.

private:
    using Handler = std::function<void(const QByteArray &)>;

    void expect(int size, Handler handler);
    void expectCommand();
    void expectAddress(const std::function<void(quint32)> &handler);
    void expectList(const QByteArray &count, int itemSize, const Handler &handler);
    void finish(bool success, const QByteArray &data = {});

    void run(quint8 command);
    void readMemory(quint32 address);
    [[nodiscard]] bool write(quint32 address, const QByteArray &data);
    void erase(int itemSize);
    [[nodiscard]] bool eraseSpecial(int code);
    [[nodiscard]] bool erasePages(const std::vector<int> &pages);
    void protectSectors(const QByteArray &sectors);
    void finishAndReset();
    void setOption(int offset, quint8 value);
    void setReadProtection(quint8 value);

    ChipModel m_model;
    Reply m_reply;
    QByteArray m_input;
    int m_expected = 0;
    Handler m_handler;
};

} // namespace support
