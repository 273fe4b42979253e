// A number lies beyond a bound when it begins like the bound and then has a digit beyond the
// bound's. So a pattern is a list of alternatives, one for each digit of the bound.

#include "platform/Format.h"
#include "vq_ae_pkg_tolbe/RegExp/VRegExp.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

using platform::format;

namespace VRegExp {
namespace {

/// The magnitude of a bound, cut or padded to the precision. Positions index its text.
class Bound
{
public:
    Bound(double value, int precision, bool included)
        : m_precision(qMax(precision, 0)),
          m_included(included)
    {
        const QString shortest =
            QString::number(std::fabs(value), 'f', QLocale::FloatingPointShortest);
        m_text = shortest.section('.', 0, 0);
        m_integerDigits = m_text.size();
        if (m_precision > 0)
            m_text += '.' + shortest.section('.', 1).leftJustified(m_precision, '0', true);
    }

    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] int integerDigits() const { return m_integerDigits; }
    [[nodiscard]] int last() const { return m_text.size() - 1; }
    [[nodiscard]] bool isIncluded() const { return m_included; }
    [[nodiscard]] bool isPoint(int position) const { return position == m_integerDigits; }
    [[nodiscard]] int digit(int position) const { return m_text[position].digitValue(); }

    /// The nearest digit that is beyond the bound, upwards and downwards.
    [[nodiscard]] int digitAbove(int position) const { return digit(position) + step(position); }
    [[nodiscard]] int digitBelow(int position) const { return digit(position) - step(position); }

    [[nodiscard]] QString optionalFraction() const
    {
        return m_precision > 0 ? format(R"((\.\d{{1,{}}})?)", m_precision) : QString();
    }

    [[nodiscard]] QString prefix(int position) const
    {
        return m_text.left(position).replace('.', R"(\.)");
    }

    /// The bound's own digits up to `position`, one of `digits` there, and any after it.
    [[nodiscard]] QString alternative(int position, const QString &digits) const
    {
        return prefix(position) + digits + tail(position);
    }

private:
    [[nodiscard]] int step(int position) const { return m_included && position == last() ? 0 : 1; }

    [[nodiscard]] QString tail(int position) const
    {
        if (position < m_integerDigits)
            return format(R"(\d{{{}}})", m_integerDigits - position - 1) + optionalFraction();
        return position < last() ? format(R"(\d{{,{}}})", last() - position) : QString();
    }

    QString m_text;
    int m_integerDigits = 0;
    int m_precision;
    bool m_included;
};

QString digitClass(int low, int high)
{
    return low == high ? format("[{}]", low) : format("[{}-{}]", low, high);
}

/// The alternatives of the digits from the last one back to position `first`, upwards.
QStringList digitsAbove(const Bound &bound, int first = 0)
{
    QStringList alternatives;
    for (int at = bound.last(); at >= first; --at) {
        if (!bound.isPoint(at) && bound.digitAbove(at) <= 9)
            alternatives << bound.alternative(at, digitClass(bound.digitAbove(at), 9));
    }
    return alternatives;
}

/// The same downwards, without an alternative that is nothing but a leading zero.
QStringList digitsBelow(const Bound &bound, int first = 0)
{
    QStringList alternatives;
    for (int at = bound.last(); at >= first; --at) {
        const bool leads = at == 0 && at != bound.last();
        if (!bound.isPoint(at) && bound.digitBelow(at) >= (leads ? 1 : 0))
            alternatives << bound.alternative(at, digitClass(0, bound.digitBelow(at)));
    }
    return alternatives;
}

QStringList reversed(QStringList alternatives)
{
    std::reverse(alternatives.begin(), alternatives.end());
    return alternatives;
}

QStringList negated(QStringList alternatives)
{
    for (QString &alternative : alternatives)
        alternative.prepend('-');
    return alternatives;
}

QStringList anyMagnitude(const Bound &bound)
{
    return {R"(\d+)" + bound.optionalFraction()};
}

QStringList magnitudesAbove(const Bound &bound)
{
    const QString longer = format(R"([1-9]\d{{{},}})", bound.integerDigits());
    return reversed(digitsAbove(bound) << longer + bound.optionalFraction());
}

QStringList magnitudesBelow(const Bound &bound)
{
    QStringList alternatives = digitsBelow(bound);
    if (bound.integerDigits() > 1)
        alternatives << format(R"(\d{{1,{}}})", bound.integerDigits() - 1)
                            + bound.optionalFraction();
    else if (bound.digit(0) == 1)
        alternatives << "0" + bound.optionalFraction();
    return reversed(alternatives);
}

QStringList negativesAbove(const Bound &bound)
{
    // Only the short forms show which alternatives are a zero: "-[0]\d{0}" is "0".
    const auto isOnlyZero = [](const QString &alternative) {
        return replace_reg_str(alternative)
            .remove('-')
            .remove("[0]")
            .remove(R"(\.)")
            .remove('0')
            .isEmpty();
    };
    QStringList alternatives = negated(magnitudesBelow(bound));
    alternatives.erase(std::remove_if(alternatives.begin(), alternatives.end(), isOnlyZero),
                       alternatives.end());
    return alternatives;
}

QStringList betweenUnequalLengths(const Bound &low, const Bound &high)
{
    QStringList alternatives = digitsAbove(low);
    if (high.integerDigits() - low.integerDigits() >= 2) {
        alternatives << format(R"([1-9]\d{{{},{}}})", low.integerDigits(), high.integerDigits() - 2)
                            + low.optionalFraction();
    }
    alternatives << digitsBelow(high, 1);
    if (const int leading = high.digitBelow(0); leading >= 1)
        alternatives << high.alternative(0, leading == 1 ? "1" : digitClass(1, leading));
    return alternatives;
}

QStringList betweenEqualLengths(const Bound &low, const Bound &high)
{
    int fork = 0;
    while (fork < low.last() && low.text()[fork] == high.text()[fork])
        ++fork;
    const int from = low.digitAbove(fork);
    const int to = high.digitBelow(fork);

    QStringList alternatives = digitsAbove(low, fork + 1);
    if (from <= to) {
        alternatives << low.alternative(fork, fork == low.last() ? format("[{}-{}]", from, to)
                                                                 : digitClass(from, to));
    }
    return alternatives << digitsBelow(high, fork + 1);
}

QString joined(const QStringList &alternatives)
{
    return alternatives.isEmpty() ? QString()
                                  : replace_reg_str('(' + alternatives.join(")|(") + ')');
}

enum class Sign { Plus, Minus };

QString magnitudesBetween(const Bound &low, const Bound &high, Sign sign)
{
    if (low.text() == high.text()) {
        const QString only = (sign == Sign::Minus ? "-" : "") + low.prefix(low.last() + 1);
        return low.isIncluded() && high.isIncluded() ? only : QString();
    }
    const QStringList alternatives = low.integerDigits() == high.integerDigits()
                                         ? betweenEqualLengths(low, high)
                                         : betweenUnequalLengths(low, high);
    return joined(sign == Sign::Minus ? negated(alternatives) : alternatives);
}

} // namespace

QString DoublesGreaterthanOrEqual(double value_target, int precision, bool if_include)
{
    const Bound bound(value_target, precision, if_include);
    return joined(value_target < 0 ? anyMagnitude(bound) + negativesAbove(bound)
                                   : magnitudesAbove(bound));
}

QString DoublesLessthanOrEqual(double value_target, int precision, bool if_include)
{
    const Bound bound(value_target, precision, if_include);
    return joined(value_target < 0 ? negated(magnitudesAbove(bound))
                                   : negated(anyMagnitude(bound)) + magnitudesBelow(bound));
}

QString DoublesInRange(double value_max, double value_min, int precision, bool max_include,
                       bool min_include)
{
    if (value_min >= 0)
        return DoublesInRangeM2(value_max, value_min, precision, max_include, min_include);
    if (value_max >= 0)
        return DoublesInRangeM1(value_max, value_min, precision, max_include, min_include);
    return DoublesInRangeM0(value_max, value_min, precision, max_include, min_include);
}

QString DoublesInRangeM0(double value_max, double value_min, int precision, bool max_include,
                         bool min_include)
{
    return magnitudesBetween({value_max, precision, max_include},
                             {value_min, precision, min_include}, Sign::Minus);
}

QString DoublesInRangeM1(double value_max, double value_min, int precision, bool max_include,
                         bool min_include)
{
    return joined(magnitudesBelow({value_max, precision, max_include})
                  + negativesAbove({value_min, precision, min_include}));
}

QString DoublesInRangeM2(double value_max, double value_min, int precision, bool max_include,
                         bool min_include)
{
    return magnitudesBetween({value_min, precision, min_include},
                             {value_max, precision, max_include}, Sign::Plus);
}

QString replace_reg_str(QString pattern)
{
    return pattern.replace("{,1}", "?")
        .remove("{1}")
        .replace("-[0]", "0")
        .remove(R"(\d{0})")
        .replace("{1,}", "+")
        .remove("{1,1}");
}

} // namespace VRegExp
