#pragma once

#include <QString>

#include <optional>

// Numbers as Parvela reads and writes them, the same in every locale.

namespace parvela {

/// A sign, digits with a decimal point, an exponent; or "inf", "infinity" or "nan". Blanks around
/// it are ignored.
[[nodiscard]] std::optional<double> readReal(const QString &text);

/// A sign and any number of digits, so not "4.0". Blanks around it are ignored.
[[nodiscard]] std::optional<double> readWhole(const QString &text);

/// Every digit of a finite number truncated toward zero.
[[nodiscard]] QString wholeText(double number);

/// The shortest text of the number rounded to three decimals; an exact tie goes to the even digit.
[[nodiscard]] QString round3Text(double number);

} // namespace parvela
