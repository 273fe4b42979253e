#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

/// The file maker's Intel HEX reader. Unlike the suite's general one it wants an extended linear
/// address first and the data in rising order. The image holds the bytes of the data records at
/// the addresses that the file gives them, and 0xFF between them.
namespace dunfire::intel_hex_file {

enum class Flag { Refused = -1, NotOpened = 0, Success = 1 };

/// The texts are hex digits as they stand in the file.
struct HexFile
{
    Flag flag = Flag::Refused;
    QString reason;                ///< Why the file was refused.
    QByteArray content;            ///< The image so far, with "FF" for each byte of a gap.
    std::optional<QByteArray> bin; ///< The image, on success.
    QByteArray ext_addr;           ///< The upper half of the first line's address.
    QByteArray start_addr;         ///< The offset of the first data record.
    QByteArray main_addr;          ///< The last start linear address, if any.
    /// Where the image's first byte belongs, which the two texts above do not always tell: an
    /// address record may come between the first line and the first data.
    std::optional<quint32> imageStart;
};

enum Kind {
    Invalid = -1,
    Data = 0,
    EndOfFile = 1,
    SegmentAddress = 2,
    LinearAddress = 4,
    StartLinearAddress = 5
};

struct Record
{
    int kind = Invalid; ///< A Kind, or the number of a type that has none.
    QByteArray offset;
    QByteArray data;
};

[[nodiscard]] HexFile hex2bin(const QString &hex_name);

/// Whether the digits after the line's first character add up to zero.
[[nodiscard]] bool record_verify(const QByteArray &record);

/// The four digits of an extended linear address record; nothing for any other line.
[[nodiscard]] std::optional<QByteArray> get_addr_h16(const QByteArray &string_in);

[[nodiscard]] Record parse_record(const QByteArray &string_in);

/// Two digits and a blank for each byte.
[[nodiscard]] QString bytes_to_hex_str(const QByteArray &byte_in);

} // namespace dunfire::intel_hex_file
