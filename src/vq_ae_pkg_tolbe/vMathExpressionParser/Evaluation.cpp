#include "vq_ae_pkg_tolbe/vMathExpressionParser/vMathExpressionParser.h"

#include "platform/Console.h"
#include "platform/Text.h"

#include <cmath>
#include <map>

namespace vMathExpressionParser {

namespace {

const std::map<Code, const char *> messages = {
    {Code::MissingOperand, "Expression input error(err_code: -1)!"},
    {Code::NotOneValue, "Expression input error(err_code: -2)!"},
    {Code::UnmatchedBracket, "Bracket matching error(err_code: -3)!"},
    {Code::IllegalCharacter, "Illegal characters in expression(err_code: -4)!"},
    {Code::OperatorFirst, "Operator appears before the first number(err_code: -5)!"},
    {Code::Empty, "Empty expression(err_code: -6)!"},
    {Code::DivisionByZero, "Division by zero(err_code: -7)!"},
    {Code::OutOfRange, "Number out of range(err_code: -8)!"},
};

const std::map<ConversionCode, Code> codeOfConversion = {
    {ConversionCode::UnmatchedBracket, Code::UnmatchedBracket},
    {ConversionCode::IllegalCharacter, Code::IllegalCharacter},
    {ConversionCode::OperatorFirst, Code::OperatorFirst},
    {ConversionCode::Empty, Code::Empty},
    {ConversionCode::OutOfRange, Code::OutOfRange},
};

template <typename Number>
Number as(const Value &value)
{
    return std::visit([](auto number) { return Number(number); }, value);
}

/// Turns the remainder of a division that cuts towards zero into that of one that rounds down.
template <typename Number>
Number floored(Number remainder, Number divisor)
{
    return remainder != 0 && (remainder < 0) != (divisor < 0) ? remainder + divisor : remainder;
}

Result calculateIntegers(QChar operation, qint64 left, qint64 right)
{
    qint64 result = 0;
    bool overflows = false;
    if (operation == '+')
        overflows = __builtin_add_overflow(left, right, &result);
    else if (operation == '-')
        overflows = __builtin_sub_overflow(left, right, &result);
    else if (operation == '*')
        overflows = __builtin_mul_overflow(left, right, &result);
    else if (right != -1) // The processor traps on the lowest integer % -1.
        result = floored(left % right, right);
    return overflows ? Result{Code::OutOfRange} : Result{Code::Ok, result};
}

Result calculateFloats(QChar operation, double left, double right)
{
    double result = 0;
    if (operation == '+')
        result = left + right;
    else if (operation == '-')
        result = left - right;
    else if (operation == '*')
        result = left * right;
    else if (operation == '/')
        result = left / right;
    else
        result = std::copysign(floored(std::fmod(left, right), right), right);
    return std::isfinite(result) ? Result{Code::Ok, result} : Result{Code::OutOfRange};
}

Result calculate(const QString &operation, const Value &left, const Value &right)
{
    // A long double holds every integer and every double exactly.
    const auto a = as<long double>(left);
    const auto b = as<long double>(right);
    const std::pair<const char *, Value> decisions[] = {
        {"||", a != 0 ? left : right},
        {"&&", a == 0 ? left : right},
        {"==", a == b},
        {"!=", a != b},
        {"<", a < b},
        {"<=", a <= b},
        {">", a > b},
        {">=", a >= b},
    };
    for (const auto &[text, value] : decisions) {
        if (operation == QLatin1String(text))
            return {Code::Ok, value};
    }

    if ((operation == "/" || operation == "%") && b == 0)
        return {Code::DivisionByZero};
    if (operation == "/" || std::holds_alternative<double>(left)
        || std::holds_alternative<double>(right))
        return calculateFloats(operation.front(), as<double>(left), as<double>(right));
    return calculateIntegers(operation.front(), as<qint64>(left), as<qint64>(right));
}

} // namespace

Result PostfixExpressionCalc(const std::vector<postfixEle> &postfix)
{
    std::vector<Value> stack;
    for (const postfixEle &element : postfix) {
        if (element.type == postfixEleType::VALUE) {
            stack.push_back(std::get<Value>(element.value));
            continue;
        }
        if (stack.size() < 2)
            return {Code::MissingOperand};
        const Value right = stack.back();
        stack.pop_back();
        const Result result = calculate(std::get<QString>(element.value), stack.back(), right);
        if (result.code != Code::Ok)
            return result;
        stack.back() = result.value;
    }
    return stack.size() == 1 ? Result{Code::Ok, stack.back()} : Result{Code::NotOneValue};
}

Result calcExpression(const QString &text)
{
    const Conversion conversion = infixExpressionToPostfixExpression(text);
    const Result result = conversion.code == ConversionCode::Ok
                              ? PostfixExpressionCalc(conversion.postfix)
                              : Result{codeOfConversion.at(conversion.code)};
    if (result.code != Code::Ok)
        platform::printError("vMathExpressionParser", QString(messages.at(result.code)) + '.');
    return result;
}

QString toText(const Value &value)
{
    if (const auto *truth = std::get_if<bool>(&value))
        return *truth ? "True" : "False";
    if (const auto *integer = std::get_if<qint64>(&value))
        return QString::number(*integer);
    return platform::realText(std::get<double>(value));
}

} // namespace vMathExpressionParser
