#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <string_view>

// The general Intel HEX reader: record types 00 to 05, of any length and in any order.

namespace platform {

/// The bytes from the lowest to the highest address of a file, its gaps filled with 0xFF.
struct HexImage
{
    quint32 startAddress = 0;
    QByteArray bytes;
};

/// Two records far apart would otherwise fill gigabytes with 0xFF.
inline constexpr qint64 largestHexImage = 64 << 20;

/// Refuses a bad record, overlapping data, no data, data past 2^32 or spanning more than
/// largestHexImage, and a text without its end record, which is how a cut-off download looks.
[[nodiscard]] std::optional<HexImage> parseIntelHex(std::string_view text,
                                                    QString *error = nullptr);

[[nodiscard]] std::optional<HexImage> readIntelHex(const QString &path, QString *error = nullptr);

} // namespace platform
