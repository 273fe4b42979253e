#pragma once

#include "Dunfire/Crc32.h"

#include <QByteArray>

#include <optional>

// The suite's .dfu file: a header with a tag and a comment, the image, and a tail that holds the
// start address and a suffix laid out like that of DFU 1.1.

namespace dunfire {

inline constexpr char VendorInfo[] = "JOXA-VQ  ";
inline constexpr int HEAD_SUFFIX_LEN = 300;
inline constexpr int USR_INFO_MAX_BYTES = 280;

struct DfuTail
{
    quint32 startAddress = 0;
    quint16 bcdDevice = 0;
    quint16 idProduct = 0;
    quint16 idVendor = 0;
};

struct DfuFile
{
    QString comment;
    QByteArray firmware;
    DfuTail tail;
};

/// Leaves a line for the log in `error` when the file cannot be used. The tag and the CRC are not
/// checked: files in circulation may not have ours.
[[nodiscard]] std::optional<DfuFile> readDfuFile(const QString &path, QString *error);

/// As much of the comment as the header holds.
[[nodiscard]] QString fittedComment(const QString &comment);

/// The header, with the fitted comment. Nothing when GBK cannot encode that.
[[nodiscard]] std::optional<QByteArray> make_head_suffix(const QString &comment);

struct SealedFile
{
    QByteArray content;
    quint32 crc = 0;
};

/// Appends the tail to a header and its image.
[[nodiscard]] SealedFile make_tail_suffix(const QByteArray &data_before, const DfuTail &tail,
                                          Crc32 crc_32);

} // namespace dunfire
