#include "platform/IntelHex.h"

#include "platform/Failure.h"
#include "platform/Files.h"
#include "platform/Format.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace platform {

namespace {

enum RecordType { Data, EndOfFile, SegmentAddress, StartSegment, LinearAddress, StartLinear };

/// The number of data bytes that each type but Data must have.
constexpr int fixedLength[] = {0, 0, 2, 4, 2, 4};

constexpr int longestRecord = 255;
constexpr qint64 segmentSize = 0x10000;
constexpr qint64 addressSpace = qint64(1) << 32;

/// Lies above every byte value, also when shifted by a digit, so a whole record is tested at once.
constexpr quint16 notADigit = 0x100;

constexpr std::array<quint16, 256> digitValues = [] {
    std::array<quint16, 256> values{};
    for (quint16 &value : values)
        value = notADigit;
    for (quint16 i = 0; i < 16; ++i)
        values["0123456789ABCDEF"[i]] = values["0123456789abcdef"[i]] = i;
    return values;
}();

/// Decodes the digit pairs of one record, keeping their sum and whether all of them were digits.
struct PairDecoder
{
    const char *digits;
    unsigned sum = 0;
    unsigned allBits = 0;

    quint8 next()
    {
        const unsigned value = digitValues[quint8(digits[0])] << 4 | digitValues[quint8(digits[1])];
        digits += 2;
        sum += value;
        allBits |= value;
        return quint8(value);
    }
};

/// Data at consecutive addresses, and where it lies among the data read.
struct Run
{
    qint64 address;
    qint64 position;
    qint64 length;

    [[nodiscard]] qint64 end() const { return address + length; }
};

/// Decodes all data into one buffer in file order. In the usual file, whose records follow one
/// another without a gap, that buffer already is the image.
class Reader
{
public:
    Reader(std::string_view text, QString *error)
        : m_text(text),
          m_error(error),
          m_data(int(std::min<qint64>(qint64(text.size() / 2), largestHexImage)) + longestRecord,
                 Qt::Uninitialized)
    {}

    std::optional<HexImage> read()
    {
        while (!m_ended) {
            skipWhiteSpace();
            if (m_text.empty())
                return nothingBecause(m_error, "The end-of-file record is missing");
            if (!readRecord())
                return std::nullopt;
        }
        return image();
    }

private:
    static bool isWhiteSpace(char c) { return c == '\n' || c == '\r' || c == ' ' || c == '\t'; }

    void skipWhiteSpace()
    {
        for (; !m_text.empty() && isWhiteSpace(m_text.front()); m_text.remove_prefix(1))
            m_line += m_text.front() == '\n';
    }

    bool refuse(const char *reason) const
    {
        return falseBecause(m_error, format("Line {}: {}", m_line, reason));
    }

    bool readRecord()
    {
        constexpr size_t emptyRecordSize = sizeof ":00000001FF" - 1;
        if (m_text.front() != ':' || m_text.size() < emptyRecordSize)
            return refuse("not a record");

        PairDecoder decoder{m_text.data() + 1};
        const int length = decoder.next();
        const int offsetHigh = decoder.next();
        const int offset = offsetHigh << 8 | decoder.next();
        const int type = decoder.next();
        const size_t size = emptyRecordSize + 2 * size_t(length);
        // Old tools close the file with Ctrl-Z, so anything may follow the end record.
        if (m_text.size() < size
            || (m_text.size() > size && type != EndOfFile && !isWhiteSpace(m_text[size])))
            return refuse("the record's length does not match its byte count");

        auto *data = reinterpret_cast<quint8 *>(m_data.data()) + m_dataSize;
        for (int i = 0; i < length; ++i)
            data[i] = decoder.next();
        decoder.next();
        if (decoder.allBits >= notADigit)
            return refuse("the record is too short or holds a character that is no hex digit");
        if (quint8(decoder.sum) != 0)
            return refuse("wrong checksum");

        m_text.remove_prefix(size);
        return type == Data ? takeData(offset, length) : takeControl(type, data, length);
    }

    bool takeControl(int type, const quint8 *data, int length)
    {
        if (type > StartLinear)
            return refuse("unknown record type");
        if (length != fixedLength[type])
            return refuse("wrong byte count for the record's type");
        if (type == SegmentAddress || type == LinearAddress) {
            m_segmented = type == SegmentAddress;
            m_base = qint64(data[0] << 8 | data[1]) << (m_segmented ? 4 : 16);
        }
        m_ended = type == EndOfFile;
        return true;
    }

    bool takeData(qint64 offset, qint64 length)
    {
        if (m_base + offset + length > addressSpace)
            return refuse("data beyond the 32-bit address space");
        if (m_dataSize + length > largestHexImage)
            return refuse("more than 64 MiB of data");
        // With segment addressing the offset wraps round within its segment.
        const qint64 straight = m_segmented ? std::min(length, segmentSize - offset) : length;
        addRun(m_base + offset, straight);
        addRun(m_base, length - straight);
        return true;
    }

    void addRun(qint64 address, qint64 length)
    {
        if (length == 0)
            return;
        if (!m_runs.empty() && m_runs.back().end() == address)
            m_runs.back().length += length;
        else
            m_runs.push_back({address, m_dataSize, length});
        m_dataSize += length;
    }

    std::optional<HexImage> image()
    {
        if (m_runs.empty())
            return nothingBecause(m_error, "The file holds no data");
        std::sort(m_runs.begin(), m_runs.end(),
                  [](const Run &a, const Run &b) { return a.address < b.address; });
        const auto overlap =
            std::adjacent_find(m_runs.begin(), m_runs.end(),
                               [](const Run &a, const Run &b) { return a.end() > b.address; });
        if (overlap != m_runs.end())
            return nothingBecause(m_error, format("Data overlaps at {:#x}", overlap[1].address));

        const qint64 start = m_runs.front().address;
        const qint64 span = m_runs.back().end() - start;
        if (span > largestHexImage)
            return nothingBecause(m_error, "The data spans more than 64 MiB");
        if (m_runs.size() == 1) {
            m_data.truncate(int(span));
            return HexImage{quint32(start), std::move(m_data)};
        }
        QByteArray bytes(int(span), '\xFF');
        for (const Run &run : m_runs) {
            std::memcpy(bytes.data() + (run.address - start), m_data.constData() + run.position,
                        size_t(run.length));
        }
        return HexImage{quint32(start), bytes};
    }

    std::string_view m_text;
    QString *m_error;
    QByteArray m_data;
    qint64 m_dataSize = 0;
    std::vector<Run> m_runs;
    qint64 m_base = 0;
    qint64 m_line = 1;
    bool m_segmented = false;
    bool m_ended = false;
};

} // namespace

std::optional<HexImage> parseIntelHex(std::string_view text, QString *error)
{
    return Reader(text, error).read();
}

std::optional<HexImage> readIntelHex(const QString &path, QString *error)
{
    QFile file;
    if (!openForReading(file, path, error))
        return std::nullopt;
    const qint64 size = file.size();
    if (const uchar *mapped = file.map(0, size))
        return parseIntelHex({reinterpret_cast<const char *>(mapped), size_t(size)}, error);

    // An empty file cannot be mapped, nor can one on some network drives.
    const auto content = readFile(path, error);
    if (!content)
        return std::nullopt;
    return parseIntelHex({content->constData(), size_t(content->size())}, error);
}

} // namespace platform
