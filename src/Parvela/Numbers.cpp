#include "Parvela/Numbers.h"

#include "platform/Text.h"

#include <QRegularExpression>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace parvela {

namespace {

using Limits = std::numeric_limits<double>;

QRegularExpression wholly(const QString &pattern)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern));
}

bool isWhole(const QString &text)
{
    static const QRegularExpression whole = wholly("[+-]?[0-9]+");
    return whole.match(text).hasMatch();
}

/// Rounds the number's exact binary value, which scaling by a power of ten would not.
QString fixedText(double number, int decimals)
{
    std::array<char, Limits::max_exponent10 + 10> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), number,
                                       std::chars_format::fixed, decimals);
    return QString::fromLatin1(text.data(), written.ptr - text.data());
}

} // namespace

std::optional<double> readReal(const QString &text)
{
    static const QRegularExpression decimal =
        wholly(R"([+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+)(e[+-]?[0-9]+)?)");
    static const QRegularExpression infinity = wholly("[+-]?inf(inity)?");
    static const QRegularExpression notANumber = wholly("[+-]?nan");

    const QString number = text.trimmed().toLower();
    // Beyond the range of a double Qt gives infinity or zero, as arithmetic would.
    if (decimal.match(number).hasMatch())
        return number.toLatin1().toDouble();
    if (infinity.match(number).hasMatch())
        return number.startsWith('-') ? -Limits::infinity() : Limits::infinity();
    if (notANumber.match(number).hasMatch())
        return Limits::quiet_NaN();
    return std::nullopt;
}

std::optional<double> readWhole(const QString &text)
{
    return isWhole(text.trimmed()) ? readReal(text) : std::nullopt;
}

QString wholeText(double number)
{
    const double whole = std::trunc(number);
    return whole == 0 ? "0" : fixedText(whole, 0); // Never "-0".
}

QString round3Text(double number)
{
    return platform::realText(std::isfinite(number) ? fixedText(number, 3).toDouble() : number);
}

} // namespace parvela
