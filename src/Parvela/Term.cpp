#include "Parvela/Term.h"

#include <cmath>

namespace parvela {

Term::Term(double value, const Term &left, const Term &right)
    : m_value(value),
      m_failure(left.m_failure.isEmpty() ? right.m_failure : left.m_failure),
      m_fields(left.m_fields + right.m_fields),
      m_zeroFields(left.m_zeroFields + right.m_zeroFields),
      m_nonFiniteFields(left.m_nonFiniteFields + right.m_nonFiniteFields)
{}

Term Term::ofField(double value, const QString &label)
{
    Term term(value);
    term.m_fields << label;
    if (value == 0)
        term.m_zeroFields << label;
    if (!std::isfinite(value))
        term.m_nonFiniteFields << label;
    return term;
}

Term Term::failed(const QString &reason)
{
    Term term(0);
    term.m_failure = reason;
    return term;
}

Term Term::finite() const
{
    return std::isfinite(m_value) ? *this
                                  : blamed("The result is not a finite number.", m_nonFiniteFields);
}

Term Term::fitsInteger() const
{
    // A compiler refuses a larger number, or takes another in its place. NaN fails here too. The
    // least long long fails as well: C reads its text as the negation of a constant one past the
    // largest, which no signed type holds.
    constexpr double limit = 9223372036854775808.0; // 2^63, one past the largest long long.
    const double whole = std::trunc(m_value);
    return whole < limit && whole > -limit
               ? *this
               : blamed("The result is too large for a whole number in C.", {});
}

Term Term::blamed(const QString &reason, const QStringList &suspects) const
{
    if (!m_failure.isEmpty())
        return *this;
    QStringList labels = suspects.isEmpty() ? m_fields : suspects;
    labels.removeDuplicates();
    return failed(reason + " Please check:\n" + labels.join('\n'));
}

Term operator+(const Term &left, const Term &right)
{
    return {left.m_value + right.m_value, left, right};
}

Term operator-(const Term &left, const Term &right)
{
    return {left.m_value - right.m_value, left, right};
}

Term operator*(const Term &left, const Term &right)
{
    return {left.m_value * right.m_value, left, right};
}

Term operator/(const Term &left, const Term &right)
{
    if (right.m_value == 0)
        return {0, left, right.blamed("Division by zero.", right.m_zeroFields)};
    return {left.m_value / right.m_value, left, right};
}

} // namespace parvela
