#include "Dunfire/intel_hex_file.h"

#include "platform/Console.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/IntelHex.h"
#include "vq_ae_pkg_tolbe/cbytrel/cbytrel.h"

#include <QBuffer>

#include <algorithm>
#include <cctype>
#include <numeric>

using platform::format;

namespace dunfire::intel_hex_file {

namespace {

constexpr char moduleName[] = "intel_hex_file";

// In digits: byte count, offset and type come before the data, the checksum after it.
constexpr int headSize = 8;
constexpr int checksumSize = 2;
constexpr int addressDigits = 4;

constexpr int linearShift = 16;
constexpr int segmentShift = 4;
constexpr qint64 segmentSize = 0x10000;
constexpr qint64 addressSpace = qint64(1) << 32;

QByteArray digitsOf(const QByteArray &line)
{
    return line.mid(1).trimmed();
}

qint64 valueOf(const QByteArray &digits)
{
    return digits.toLongLong(nullptr, 16);
}

void note(const QString &text)
{
    platform::printMessage(moduleName, text);
}

class Reader
{
public:
    HexFile read(QIODevice &lines)
    {
        if (takeFirstLine(lines.readLine()) && takeRecords(lines)) {
            m_file.flag = Flag::Success;
            m_file.bin = QByteArray::fromHex(m_file.content);
        }
        return m_file;
    }

private:
    bool refuse(const char *reason)
    {
        m_file.reason = format("Line {}: {}", m_line, reason);
        platform::printError(moduleName, m_file.reason);
        return false;
    }

    bool takeFirstLine(const QByteArray &line)
    {
        const auto upperBits = get_addr_h16(line);
        if (!upperBits)
            return refuse("not an extended linear address record");
        m_file.ext_addr = *upperBits;
        return take(parse_record(line), line);
    }

    bool takeRecords(QIODevice &lines)
    {
        for (++m_line; !lines.atEnd(); ++m_line) {
            const QByteArray line = lines.readLine();
            const Record record = parse_record(line);
            if (record.kind == EndOfFile) {
                note("End of file record");
                return true;
            }
            if (!take(record, line))
                return false;
        }
        return refuse("the end-of-file record is missing");
    }

    bool take(const Record &record, const QByteArray &line)
    {
        if (record.kind == Invalid)
            return refuse("not a record, or a wrong checksum");
        if (valueOf(digitsOf(line).left(2)) != record.data.size() / 2)
            return refuse("the record's length does not match its byte count");
        switch (record.kind) {
        case Data:
            return takeData(record);
        case LinearAddress:
            return takeAddress(record, linearShift);
        case SegmentAddress:
            return takeAddress(record, segmentShift);
        case StartLinearAddress:
            m_file.main_addr = record.data;
            note("Start linear address 0x" + record.data);
            return true;
        default:
            return true;
        }
    }

    /// As in the suite's general reader, the address field of these records is not looked at. The
    /// gap up to the new base is filled only when data follows there.
    bool takeAddress(const Record &record, int shift)
    {
        if (record.data.size() != addressDigits)
            return refuse("wrong byte count for the record's type");
        const char *kind = shift == linearShift ? "Extended linear" : "Extended segment";
        note(kind + (" address 0x" + record.data));
        m_base = valueOf(record.data) << shift;
        m_segmented = shift == segmentShift;
        return true;
    }

    bool takeData(const Record &record)
    {
        const qint64 length = record.data.size() / 2;
        if (length == 0)
            return true;
        const qint64 offset = valueOf(record.offset);
        // Within a segment the offset wraps round to the segment's start, below this record.
        if (m_segmented && offset + length > segmentSize)
            return refuse("the data wraps round to the start of its segment");
        const qint64 address = m_base + offset;
        if (address + length > addressSpace)
            return refuse("the data lies beyond the 32-bit address space");
        if (!hasData()) {
            m_file.start_addr = record.offset;
            m_file.imageStart = quint32(address);
            m_next = address;
        }
        if (address < m_next)
            return refuse("the data lies below the end of the data before it");
        return append(address, record.data);
    }

    bool append(qint64 address, const QByteArray &digits)
    {
        const qint64 gap = address - m_next;
        if (gap + (m_file.content.size() + digits.size()) / 2 > platform::largestHexImage)
            return refuse("the data spans more than 64 MiB");
        m_file.content.append(int(2 * gap), 'F').append(digits);
        m_next = address + digits.size() / 2;
        return true;
    }

    [[nodiscard]] bool hasData() const { return !m_file.start_addr.isEmpty(); }

    HexFile m_file;
    qint64 m_base = 0;
    bool m_segmented = false;
    qint64 m_next = 0; ///< The address after the image so far.
    int m_line = 1;
};

} // namespace

HexFile hex2bin(const QString &hex_name)
{
    auto text = platform::readFile(hex_name);
    if (!text) {
        HexFile none;
        none.flag = Flag::NotOpened;
        return none;
    }
    QBuffer lines(&*text);
    lines.open(QIODevice::ReadOnly);
    return Reader().read(lines);
}

bool record_verify(const QByteArray &record)
{
    const QByteArray digits = digitsOf(record);
    const auto isDigit = [](uchar character) { return std::isxdigit(character) != 0; };
    if (digits.isEmpty() || digits.size() % 2 != 0
        || !std::all_of(digits.begin(), digits.end(), isDigit))
        return false;
    const QByteArray bytes = QByteArray::fromHex(digits);
    return quint8(std::accumulate(bytes.begin(), bytes.end(), 0U)) == 0;
}

std::optional<QByteArray> get_addr_h16(const QByteArray &string_in)
{
    const Record record = parse_record(string_in);
    if (record.kind != LinearAddress || record.offset != "0000"
        || record.data.size() < addressDigits)
        return std::nullopt;
    return record.data.left(addressDigits);
}

Record parse_record(const QByteArray &string_in)
{
    // The check passes over the first character; a line that begins otherwise is no record, and its
    // digits are not data.
    const QByteArray digits = digitsOf(string_in);
    if (!string_in.startsWith(':') || digits.size() < headSize + checksumSize
        || !record_verify(string_in))
        return {};
    const int kind = int(valueOf(digits.mid(6, 2)));
    const QByteArray data = digits.mid(headSize).chopped(checksumSize);
    return {kind, kind == StartLinearAddress ? data : digits.mid(2, 4), data};
}

QString bytes_to_hex_str(const QByteArray &byte_in)
{
    return cbytrel::bin_data_to_hex_str(byte_in, true);
}

} // namespace dunfire::intel_hex_file
