#pragma once

#include <QStringList>

namespace parvela {

/// A number in a formula. It computes like a double, but remembers the first thing that went wrong
/// and the fields that it came from, so that a formula needs no checks between its steps and a
/// failure can tell the user where to look.
class Term
{
public:
    /// Implicit, so that formulas can hold plain numbers.
    Term(double constant) : m_value(constant) {}

    [[nodiscard]] static Term ofField(double value, const QString &label);
    [[nodiscard]] static Term failed(const QString &reason);

    [[nodiscard]] double value() const { return m_value; }

    /// Why there is no value; empty when there is one.
    [[nodiscard]] const QString &failure() const { return m_failure; }

    /// This term, but failed when it is infinite or not a number.
    [[nodiscard]] Term finite() const;

    /// This term, but failed when, cut to a whole number and written as decimal digits, C has no
    /// signed integer type that holds it.
    [[nodiscard]] Term fitsInteger() const;

    friend Term operator+(const Term &left, const Term &right);
    friend Term operator-(const Term &left, const Term &right);
    friend Term operator*(const Term &left, const Term &right);

    /// Fails when `right` is zero.
    friend Term operator/(const Term &left, const Term &right);

private:
    Term(double value, const Term &left, const Term &right);

    /// Keeps an earlier failure. Names the suspects, or all the fields when there are none.
    [[nodiscard]] Term blamed(const QString &reason, const QStringList &suspects) const;

    double m_value;
    QString m_failure;
    QStringList m_fields;
    QStringList m_zeroFields;
    QStringList m_nonFiniteFields;
};

} // namespace parvela
