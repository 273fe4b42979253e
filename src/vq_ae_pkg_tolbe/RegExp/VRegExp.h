#pragma once

#include <QString>
#include <QStringList>

#include <optional>

/// Checks of numbers in text, and patterns that accept the decimal numbers within bounds.
namespace VRegExp {

inline constexpr quint64 KB_BYTES = 1024;
inline constexpr quint64 MB_BYTES = 1024 * KB_BYTES;

// Each check first removes the separators and the white space at both ends. It gives the text so
// cleaned, letters in their case, or nothing when that is not of the right form.

inline const QStringList hexSeparators = {"-", " ", "_"};
inline const QStringList decimalSeparators = {" ", "_"};
inline const QStringList sizeSeparators = {" ", "-", "_"};

/// Hex digits, after a lower-case "0x" when inc_0x is set. A byteLenMax above 0 limits their count.
[[nodiscard]] std::optional<QString> toStdHexStr(const QString &text, bool inc_0x = true,
                                                 const QStringList &separators = hexSeparators,
                                                 int byteLenMax = 0);

/// As toStdHexStr, but says what is wrong. With M4Check the address must be a multiple of 4.
[[nodiscard]] std::optional<QString>
hexMemoryAddrStrCheck(const QString &text, bool M4Check = false, QString *error = nullptr,
                      bool inc_0x = true, const QStringList &separators = hexSeparators);

/// Digits, with an optional minus.
[[nodiscard]] std::optional<QString> toStdDecStr(const QString &text,
                                                 const QStringList &separators = decimalSeparators);

/// Digits and a unit, such as "512bytes", "64K" or "2MB".
[[nodiscard]] std::optional<QString>
toStdMemorySize(const QString &text, const QStringList &separators = sizeSeparators);

/// The bytes of such a size; nothing also when they exceed 64 bits.
[[nodiscard]] std::optional<quint64>
getMemorySizeInBytes_1024(const QString &text, const QStringList &separators = sizeSeparators);

/// Replaces those matches of `pattern` that are exactly `specString`.
[[nodiscard]] QString replaceSpecStringInmatchs(const QString &pattern, const QString &replacement,
                                                const QString &specString, const QString &source);

// Patterns for QRegExp. They accept numbers with up to `precision` fraction digits. A bound is cut
// to that precision, and a number that begins like it must be typed to its last digit: at
// precision 2, "at least 12.5" takes 12.50 and 12.6 but not 12.5.

[[nodiscard]] QString DoublesGreaterthanOrEqual(double value_target, int precision,
                                                bool if_include);
[[nodiscard]] QString DoublesLessthanOrEqual(double value_target, int precision, bool if_include);

/// The upper bound comes first.
[[nodiscard]] QString DoublesInRange(double value_max, double value_min, int precision,
                                     bool max_include, bool min_include);

/// DoublesInRange where both bounds are negative.
[[nodiscard]] QString DoublesInRangeM0(double value_max, double value_min, int precision,
                                       bool max_include, bool min_include);

/// DoublesInRange where only the lower bound is negative.
[[nodiscard]] QString DoublesInRangeM1(double value_max, double value_min, int precision,
                                       bool max_include, bool min_include);

/// DoublesInRange where neither bound is negative.
[[nodiscard]] QString DoublesInRangeM2(double value_max, double value_min, int precision,
                                       bool max_include, bool min_include);

/// Writes the repetition counts of a pattern in their short forms.
[[nodiscard]] QString replace_reg_str(QString pattern);

void msg_print(const QString &text);

} // namespace VRegExp
