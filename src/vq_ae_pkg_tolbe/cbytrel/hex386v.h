#pragma once

#include "vq_ae_pkg_tolbe/cbytrel/cbytrel.h"

#include <QByteArray>
#include <QString>

#include <optional>

/// Intel HEX with 32-bit addresses. The text that is written here is ASCII with LF line ends.
namespace hex386v {

// Whole files

struct Image
{
    QByteArray content; ///< From the lowest to the highest data address, gaps filled with 0xFF.
    quint32 start_addr = 0;
    QString main_addr; ///< Always empty: start-address records are not used.
};

/// Prints why, and gives nothing, when the file cannot be read or is refused.
[[nodiscard]] std::optional<Image> hex386file_prase(const QString &path);

/// Records of 16 bytes, with an address record at the start and at each 64 KiB boundary. The image
/// must end within the 32-bit address space.
[[nodiscard]] QByteArray binDataToHex386FormatStr(const QByteArray &image, quint32 startAddress);

[[nodiscard]] std::optional<QByteArray> binfile_to_hex386_format_str(const QString &path,
                                                                     quint32 startAddress);

enum class CheckMethod { AddressRange = 0, Length = 1 };
enum class CheckCode { Ok = 1, StartsTooLow = -1, EndsTooHigh = -2, TooLong = -3, Unreadable = -4 };

/// The figures are those that the file was refused for, and 0 otherwise.
struct CheckResult
{
    CheckCode code = CheckCode::Ok;
    quint32 lowest = 0;
    quint32 end = 0;
    quint32 length = 0;
};

/// Tests whether a file's data lies within two addresses, or else within a length.
[[nodiscard]] CheckResult checkHex386File(const QString &path, quint32 startAddress,
                                          quint32 endAddress, quint32 lengthLimit,
                                          CheckMethod method);

// Single records. A line is passed as it was read, with its colon and its line end.

[[nodiscard]] cbytrel::HexValue hex386_make_checksum(const QByteArray &bytes, int count);
[[nodiscard]] QByteArray make_extern_addr(quint32 address);
[[nodiscard]] QByteArray hex386_make_data_record(const QByteArray &bytes, quint32 address,
                                                 int count);

/// Whether the line is whole digit pairs with a matching checksum.
[[nodiscard]] bool record_verify(const QByteArray &line);

enum class AddressCode { Ok = 1, NotAnAddressRecord = -1, WrongChecksum = -2 };

struct UpperAddress
{
    AddressCode code = AddressCode::Ok;
    QByteArray digits = "ffff";
};

/// The four digits of an extended linear address record that is ended by CR LF.
[[nodiscard]] UpperAddress get_addr_h16(const QByteArray &line);

enum class RecordType {
    Invalid = -1,
    Data,
    EndOfFile,
    SegmentAddress,
    StartSegment,
    LinearAddress,
    StartLinear,
};

/// `content` is filled for Data and StartLinear; the latter has its digits in `address` too.
struct Record
{
    RecordType type = RecordType::Invalid;
    QByteArray address;
    QByteArray content;
};

/// An Invalid record for a line that fails record_verify; nothing for an unknown type.
[[nodiscard]] std::optional<Record> parse_record(const QByteArray &line);

void msg_print(const QString &text);
void err_print(const QString &text);

} // namespace hex386v
