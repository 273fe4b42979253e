#pragma once

#include <QString>

#include <optional>
#include <variant>
#include <vector>

/// Arithmetic, comparisons and logic over decimal and hexadecimal numbers.
namespace vMathExpressionParser {

/// A truth value counts as 1 or 0 in arithmetic.
using Value = std::variant<qint64, double, bool>;

/// As "17", "2.0", "1e-05" or "True".
[[nodiscard]] QString toText(const Value &value);

enum class Code {
    Ok = 1,
    MissingOperand = -1,
    NotOneValue = -2,
    UnmatchedBracket = -3,
    IllegalCharacter = -4,
    OperatorFirst = -5,
    Empty = -6,
    DivisionByZero = -7,
    OutOfRange = -8,
};

struct Result
{
    Code code = Code::Ok;
    Value value = {}; ///< 0 after a failure.
};

/// Evaluates an infix expression, and prints the message of a failure. A minus is a sign only at
/// the start and after an opening bracket.
[[nodiscard]] Result calcExpression(const QString &text);

// Its three stages.

/// Nothing when a literal is too large for its type.
[[nodiscard]] std::optional<QString> replaceHexToDec(const QString &text);

enum class postfixEleType { VALUE, OPERATOR, BRACKET };
enum class postfixEleValueType { INT, FLOAT };

struct postfixEle
{
    postfixEleType type = postfixEleType::VALUE;
    std::variant<Value, QString> value; ///< A number, or an operator's text.
    postfixEleValueType valueType = postfixEleValueType::INT;
};

enum class ConversionCode {
    Ok = 1,
    UnmatchedBracket = -1,
    IllegalCharacter = -2,
    OperatorFirst = -3,
    Empty = -4,
    OutOfRange = -5,
};

struct Conversion
{
    ConversionCode code = ConversionCode::Ok;
    std::vector<postfixEle> postfix = {};
};

[[nodiscard]] Conversion infixExpressionToPostfixExpression(const QString &text);

[[nodiscard]] Result PostfixExpressionCalc(const std::vector<postfixEle> &postfix);

} // namespace vMathExpressionParser

using vMathExpressionParser::calcExpression;
