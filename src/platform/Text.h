#pragma once

#include <QByteArray>
#include <QStringList>

#include <optional>

// Encodings, line ends and numbers in text.

namespace platform {

/// Encodings by their registered names.
inline constexpr char utf8[] = "UTF-8";
inline constexpr char gbk[] = "GBK";

/// The system's ANSI code page on Windows, the encoding of the locale elsewhere.
[[nodiscard]] QByteArray ansiEncoding();

/// Nothing when the bytes are not valid in the encoding, or the encoding is unknown. A byte-order
/// mark is dropped.
[[nodiscard]] std::optional<QString> decode(const QByteArray &bytes, const QByteArray &encoding);

/// Nothing when the encoding cannot hold the whole text.
[[nodiscard]] std::optional<QByteArray> encode(const QString &text, const QByteArray &encoding);

/// The bytes that a text takes in GBK, such as one for ASCII and for the euro sign, and two for
/// most Chinese characters. A character that GBK cannot encode counts as two, the most that any
/// other takes.
[[nodiscard]] int gbkSize(const QString &text);

/// CR LF on Windows, LF elsewhere.
[[nodiscard]] QByteArray lineEnd();

/// Turns each LF into the platform's line end.
[[nodiscard]] QByteArray withPlatformLineEnds(QByteArray text);

/// The lines of a text, ended by LF or CR LF. A line end after the last line starts no new one.
[[nodiscard]] QStringList splitLines(const QString &text);

/// Decimal digits and nothing else, up to 2^32 - 1.
[[nodiscard]] std::optional<quint32> parseDecimal(const QString &text);

/// Hex digits, with or without "0x" or "0X" in front, and nothing else, up to 2^32 - 1.
[[nodiscard]] std::optional<quint32> parseHex(const QString &text);

/// The shortest text that reads back as the same number: "5.0", "0.00041", "1e-05", "inf".
[[nodiscard]] QString realText(double number);

} // namespace platform
