#include "support/serial_chip/Bootloader.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace support {

namespace {

const QByteArray ack(1, 0x79);
const QByteArray nack(1, 0x1F);
constexpr char version = 0x31;
constexpr char erased = char(0xFF);
constexpr quint8 unprotected = 0xA5;
constexpr int protectionOffset = 8;
constexpr int protectableSectors = 16;

quint8 checksumOf(const QByteArray &bytes)
{
    return std::accumulate(bytes.begin(), bytes.end(), quint8(0), std::bit_xor<>());
}

quint32 numberIn(const QByteArray &bytes)
{
    return bytes.toHex().toUInt(nullptr, 16);
}

QByteArray idReply(quint16 id)
{
    return QByteArray(1, 1) + char(id >> 8) + char(id) + ack;
}

bool holds(const QByteArray &memory, quint32 start, quint32 address, int size)
{
    return address >= start && qint64(address) - start + size <= memory.size();
}

} // namespace

ChipModel ChipModel::vq32ex128()
{
    ChipModel model;
    model.flashSize = 128 << 10;
    model.sectorSize = 8 << 10;
    return model;
}

ChipModel ChipModel::withShortErase() const
{
    ChipModel model = *this;
    model.commands.replace('\x44', '\x43');
    return model;
}

ChipModel ChipModel::without(char command) const
{
    ChipModel model = *this;
    model.commands.remove(commands.indexOf(command), 1);
    return model;
}

Bootloader::Bootloader(ChipModel model, Reply reply)
    : flash(model.flashSize, erased),
      options(model.optionSize, erased),
      m_model(std::move(model)),
      m_reply(std::move(reply))
{
    for (int offset = 0; offset < options.size(); offset += 2)
        setOption(offset, offset == 0 ? unprotected : 0xFF);
    reset();
}

void Bootloader::receive(const QByteArray &bytes)
{
    m_input += bytes;
    while (m_input.size() >= m_expected) {
        const QByteArray frame = m_input.left(m_expected);
        m_input.remove(0, m_expected);
        std::exchange(m_handler, {})(frame);
    }
}

void Bootloader::reset()
{
    m_input.clear();
    expect(1, [this](const QByteArray &byte) { byte == "\x7F" ? finish(true) : reset(); });
}

bool Bootloader::isReadProtected() const
{
    return quint8(options.at(0)) != unprotected;
}

bool Bootloader::isWriteProtected(int sector) const
{
    return sector < protectableSectors
           && !(options.at(protectionOffset + sector / 8 * 2) & 1 << sector % 8);
}

void Bootloader::expect(int size, Handler handler)
{
    m_expected = size;
    m_handler = std::move(handler);
}

void Bootloader::expectCommand()
{
    expect(2, [this](const QByteArray &frame) {
        if (checksumOf(frame) == 0xFF && m_model.commands.contains(frame[0]))
            run(frame[0]);
        else
            finish(false);
    });
}

void Bootloader::expectAddress(const std::function<void(quint32)> &handler)
{
    m_reply(ack);
    expect(5, [this, handler](const QByteArray &frame) {
        const quint32 address = numberIn(frame.left(4));
        const bool mapped = holds(flash, ChipModel::flashStart, address, 1)
                            || holds(options, ChipModel::optionStart, address, 1);
        if (checksumOf(frame) != 0 || !mapped)
            return finish(false);
        m_reply(ack);
        handler(address);
    });
}

/// Takes the items and the checksum of a list whose count has been received.
void Bootloader::expectList(const QByteArray &count, int itemSize, const Handler &handler)
{
    expect(int(numberIn(count) + 1) * itemSize + 1, [this, count, handler](const QByteArray &rest) {
        checksumOf(count + rest) == 0 ? handler(rest.chopped(1)) : finish(false);
    });
}

void Bootloader::finish(bool success, const QByteArray &data)
{
    m_reply(success ? ack + data : nack);
    expectCommand();
}

void Bootloader::finishAndReset()
{
    m_reply(ack);
    reset();
}

void Bootloader::run(quint8 command)
{
    if (isReadProtected() && command > 0x03 && command != 0x92) {
        m_reply(nack + nack);
        return expectCommand();
    }
    switch (command) {
    case 0x00:
        return finish(true, char(m_model.commands.size()) + (version + m_model.commands) + ack);
    case 0x01:
        return finish(true, version + QByteArray(2, 0) + ack);
    case 0x02:
        return finish(true, idReply(ChipModel::id));
    case 0x03:
        return finish(true, idReply(ChipModel::vqId));
    case 0x11:
        return expectAddress([this](quint32 address) { readMemory(address); });
    case 0x21:
        return expectAddress([this](quint32 address) {
            startedAt = address;
            reset();
        });
    case 0x31:
        return expectAddress([this](quint32 address) {
            expect(1, [this, address](const QByteArray &count) {
                expectList(count, 1, [this, address](const QByteArray &data) {
                    finish(write(address, data));
                });
            });
        });
    case 0x43:
        return erase(1);
    case 0x44:
        return erase(2);
    case 0x63:
        m_reply(ack);
        return expect(1, [this](const QByteArray &count) {
            expectList(count, 1, [this](const QByteArray &sectors) { protectSectors(sectors); });
        });
    case 0x73:
        m_reply(ack);
        return protectSectors({});
    default:
        m_reply(ack);
        setReadProtection(command == 0x92 ? unprotected : 0);
        return finishAndReset();
    }
}

void Bootloader::readMemory(quint32 address)
{
    expect(2, [this, address](const QByteArray &frame) {
        const int size = quint8(frame[0]) + 1;
        const bool inOptions = address >= ChipModel::optionStart;
        const QByteArray &memory = inOptions ? options : flash;
        const quint32 start = inOptions ? ChipModel::optionStart : ChipModel::flashStart;
        finish(checksumOf(frame) == 0xFF && holds(memory, start, address, size),
               memory.mid(int(address - start), size));
    });
}

bool Bootloader::write(quint32 address, const QByteArray &data)
{
    if (address == ChipModel::optionStart && data.size() <= options.size()) {
        // The whole area is erased first, and the complements are the chip's own.
        for (int offset = 0; offset < options.size(); offset += 2)
            setOption(offset, offset < data.size() ? data[offset] : erased);
        return true;
    }
    if (!holds(flash, ChipModel::flashStart, address, data.size()))
        return false;
    const int offset = int(address - ChipModel::flashStart);
    for (int i = offset; i < offset + data.size(); ++i) {
        if (flash.at(i) != erased || isWriteProtected(i / m_model.sectorSize))
            return false;
    }
    flash.replace(offset, data.size(), data);
    return true;
}

void Bootloader::erase(int itemSize)
{
    m_reply(ack);
    expect(itemSize, [this, itemSize](const QByteArray &count) {
        const int code = int(numberIn(count));
        if (itemSize == 1 ? code == 0xFF : code >= 0xFFF0) {
            return expect(1, [this, count, code](const QByteArray &check) {
                finish(checksumOf(count + check) == (code == 0xFF ? 0xFF : 0)
                       && eraseSpecial(code));
            });
        }
        expectList(count, itemSize, [this, itemSize](const QByteArray &list) {
            std::vector<int> pages;
            for (int i = 0; i < list.size(); i += itemSize)
                pages.push_back(int(numberIn(list.mid(i, itemSize))));
            finish(erasePages(pages));
        });
    });
}

bool Bootloader::eraseSpecial(int code)
{
    const bool wholeChip = code == 0xFF || code == 0xFFFF;
    const int pageCount = m_model.flashSize / m_model.pageSize;
    std::vector<int> pages(wholeChip ? pageCount : pageCount / 2);
    std::iota(pages.begin(), pages.end(), code == 0xFFFD ? pageCount / 2 : 0);
    return (wholeChip || code >= 0xFFFD) && erasePages(pages);
}

bool Bootloader::erasePages(const std::vector<int> &pages)
{
    const int size = m_model.pageSize;
    if (std::any_of(pages.begin(), pages.end(), [&](int page) {
            return page >= flash.size() / size
                   || isWriteProtected(page * size / m_model.sectorSize);
        })) {
        return false;
    }
    for (const int page : pages)
        flash.replace(page * size, size, QByteArray(size, erased));
    return true;
}

/// Protects these sectors and no others.
void Bootloader::protectSectors(const QByteArray &sectors)
{
    quint32 bits = 0xFFFFFFFF;
    for (const char sector : sectors) {
        if (quint8(sector) >= protectableSectors)
            return finish(false);
        bits &= ~(1U << sector);
    }
    for (int i = 0; i < protectableSectors / 8; ++i)
        setOption(protectionOffset + 2 * i, bits >> 8 * i);
    finishAndReset();
}

void Bootloader::setReadProtection(quint8 value)
{
    if (value == unprotected)
        flash.fill(erased);
    setOption(0, value);
}

void Bootloader::setOption(int offset, quint8 value)
{
    options[offset] = char(value);
    options[offset + 1] = char(~value);
}

} // namespace support
