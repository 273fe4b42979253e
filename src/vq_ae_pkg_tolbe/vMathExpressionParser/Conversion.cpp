// From infix text to postfix order, by the shunting-yard method.

#include "vq_ae_pkg_tolbe/vMathExpressionParser/vMathExpressionParser.h"

#include <QHash>
#include <QRegularExpression>

#include <charconv>

namespace vMathExpressionParser {

namespace {

/// A higher precedence binds tighter. Every operator groups from the left.
const QHash<QString, int> opDict = {
    {"||", 1}, {"&&", 2}, {"==", 6}, {"!=", 6}, {">", 7},  {"<", 7},  {"<=", 7},
    {">=", 7}, {"+", 9},  {"-", 9},  {"*", 10}, {"/", 10}, {"%", 10},
};

enum class CharKind { NONE, DIGIT, OPERATOR, LBRACKET, RBRACKET, MINUS_SIGN };

std::optional<QString> decimalOf(const QString &hexDigits)
{
    bool fits = false;
    if (!hexDigits.contains('.')) {
        const quint64 integer = hexDigits.toULongLong(&fits, 16);
        return fits ? std::optional(QString::number(integer)) : std::nullopt;
    }
    const QByteArray digits = hexDigits.toLatin1();
    double fraction = 0;
    fits = std::from_chars(digits.begin(), digits.end(), fraction, std::chars_format::hex).ec
           == std::errc();
    return fits ? std::optional(toText(fraction)) : std::nullopt;
}

class Converter
{
public:
    explicit Converter(QString text) : m_text(std::move(text)) {}

    Conversion convert()
    {
        while (m_at < m_text.size()) {
            if (const ConversionCode code = readItem(); code != ConversionCode::Ok)
                return {code};
        }
        moveOperators(0);
        if (!m_stack.empty())
            return {ConversionCode::UnmatchedBracket};
        return {ConversionCode::Ok, std::move(m_output)};
    }

private:
    // On the stack, beside the operators.
    static constexpr char bracket[] = "(";
    static constexpr char negatedBracket[] = "-(";

    ConversionCode readItem()
    {
        if (isDigitAt(m_at))
            return readNumber();
        const QString pair = m_text.mid(m_at, 2);
        const QString item = opDict.contains(pair) ? pair : pair.left(1);
        m_at += item.size();

        if (item == "-" && (m_last == CharKind::NONE || m_last == CharKind::LBRACKET)) {
            m_last = CharKind::MINUS_SIGN;
            return ConversionCode::Ok;
        }
        if (item == bracket) {
            m_stack.emplace_back(m_last == CharKind::MINUS_SIGN ? negatedBracket : bracket);
            m_last = CharKind::LBRACKET;
            return ConversionCode::Ok;
        }
        return item == ")" ? closeBracket() : pushOperator(item);
    }

    ConversionCode readNumber()
    {
        const int start = m_last == CharKind::MINUS_SIGN ? m_at - 1 : m_at;
        skipDigits();
        const bool isFloat = isDigitAt(m_at + 1) && m_text.at(m_at) == '.';
        if (isFloat) {
            ++m_at;
            skipDigits();
        }
        const QStringRef number = m_text.midRef(start, m_at - start);
        bool fits = false;
        const Value value =
            isFloat ? Value(number.toDouble(&fits)) : Value(number.toLongLong(&fits));
        m_output.push_back({postfixEleType::VALUE, value,
                            isFloat ? postfixEleValueType::FLOAT : postfixEleValueType::INT});
        m_last = CharKind::DIGIT;
        return fits ? ConversionCode::Ok : ConversionCode::OutOfRange;
    }

    ConversionCode pushOperator(const QString &item)
    {
        if (!opDict.contains(item))
            return ConversionCode::IllegalCharacter;
        if (m_output.empty())
            return ConversionCode::OperatorFirst;
        moveOperators(opDict[item]);
        m_stack.push_back(item);
        m_last = CharKind::OPERATOR;
        return ConversionCode::Ok;
    }

    ConversionCode closeBracket()
    {
        moveOperators(0);
        if (m_stack.empty())
            return ConversionCode::UnmatchedBracket;
        if (m_stack.back() == negatedBracket) {
            m_output.push_back({postfixEleType::VALUE, Value(qint64(-1))});
            m_output.push_back({postfixEleType::OPERATOR, QString("*")});
        }
        m_stack.pop_back();
        m_last = CharKind::RBRACKET;
        return ConversionCode::Ok;
    }

    /// Moves the operators of at least this precedence to the output, down to a bracket.
    void moveOperators(int precedence)
    {
        for (; !m_stack.empty() && opDict.value(m_stack.back(), -1) >= precedence;
             m_stack.pop_back())
            m_output.push_back({postfixEleType::OPERATOR, m_stack.back()});
    }

    [[nodiscard]] bool isDigitAt(int position) const
    {
        return position < m_text.size() && m_text.at(position) >= '0' && m_text.at(position) <= '9';
    }

    void skipDigits()
    {
        while (isDigitAt(m_at))
            ++m_at;
    }

    QString m_text;
    int m_at = 0;
    CharKind m_last = CharKind::NONE;
    std::vector<QString> m_stack;
    std::vector<postfixEle> m_output;
};

} // namespace

namespace {

/// Writes each match of `literal` in decimal, in one pass.
std::optional<QString> replaceLiterals(const QString &text, const QRegularExpression &literal)
{
    QString result;
    int copied = 0;
    for (auto literals = literal.globalMatch(text); literals.hasNext();) {
        const QRegularExpressionMatch match = literals.next();
        const auto decimal = decimalOf(match.captured(1));
        if (!decimal)
            return std::nullopt;
        result += text.midRef(copied, match.capturedStart() - copied) + *decimal;
        copied = match.capturedEnd();
    }
    return result.append(text.midRef(copied));
}

} // namespace

std::optional<QString> replaceHexToDec(const QString &text)
{
    // All fractions go first, so the 0 that ends one may begin an integer: 0x1.0x5 is 1.5.
    static const QRegularExpression fraction(R"(0[xX]([0-9a-fA-F]+\.[0-9a-fA-F]+))");
    static const QRegularExpression integer("0[xX]([0-9a-fA-F]+)");
    const auto withoutFractions = replaceLiterals(text, fraction);
    return withoutFractions ? replaceLiterals(*withoutFractions, integer) : std::nullopt;
}

Conversion infixExpressionToPostfixExpression(const QString &text)
{
    const auto decimal = replaceHexToDec(text.trimmed().remove(' '));
    if (!decimal)
        return {ConversionCode::OutOfRange};
    return decimal->isEmpty() ? Conversion{ConversionCode::Empty} : Converter(*decimal).convert();
}

} // namespace vMathExpressionParser
