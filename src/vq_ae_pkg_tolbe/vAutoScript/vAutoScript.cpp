#include "vq_ae_pkg_tolbe/vAutoScript/vAutoScript.h"

#include "platform/Console.h"
#include "platform/Failure.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "vq_ae_pkg_tolbe/vAutoScript/Loops.h"
#include "vq_ae_pkg_tolbe/vAutoScript/Macros.h"
#include "vq_ae_pkg_tolbe/vMathExpressionParser/vMathExpressionParser.h"

#include <algorithm>
#include <cmath>

using platform::printLine;

namespace vAutoScript {

namespace {

bool isCommentsOrNoneString(const QString &line)
{
    const QString rest = line.trimmed().remove('\t');
    return rest.isEmpty() || rest.startsWith("//");
}

Instruction parseCodeLine(const QString &line)
{
    const QString code = line.left(line.indexOf("//")).simplified();
    return {code.section(' ', 0, 0), code.section(' ', 1)};
}

std::optional<Instructions> readScript(const QString &path, QString *error)
{
    const auto content = platform::readFile(path, error);
    if (!content)
        return std::nullopt;
    auto text = platform::decode(*content, platform::utf8);
    if (!text)
        return platform::nothingBecause(error, "The script is not UTF-8 text");

    Instructions script;
    Macros macros;
    for (const QString &line : text->replace('\r', '\n').split('\n')) {
        if (isCommentsOrNoneString(line))
            continue;
        const Instruction instruction = parseCodeLine(line);
        if (instruction.name.contains("#define"))
            macros[instruction.parameters.section(' ', 0, 0)] =
                instruction.parameters.section(' ', 1);
        else
            script.push_back(instruction);
    }
    if (!dealInstructionsWithMacro(script, macros, error))
        return std::nullopt;
    return script;
}

bool holdsOperator(QStringView text)
{
    return std::any_of(text.begin(), text.end(),
                       [](QChar character) { return QStringView(u"+-*/%<>").contains(character); })
           || text.contains(u"!=") || text.contains(u"==");
}

/// Evaluates all expressions or, when one fails, none.
void dealOperatorInCmdList(Instructions &script)
{
    Instructions evaluated = script;
    for (Instruction &instruction : evaluated) {
        // No comma is part of an operator, so most lines are settled by one look.
        if (!holdsOperator(instruction.parameters))
            continue;
        QStringList parameters = instruction.parameters.split(',');
        for (QString &parameter : parameters) {
            if (!holdsOperator(parameter))
                continue;
            const auto result = calcExpression(parameter);
            if (result.code != vMathExpressionParser::Code::Ok)
                return printLine("指令列表中发现错误的四则运算表达式!");
            parameter = vMathExpressionParser::toText(result.value);
        }
        instruction.parameters = parameters.join(',');
    }
    script = std::move(evaluated);
}

std::optional<bool> truthOf(const QString &condition)
{
    if (condition.contains("True") || condition.contains("False"))
        return condition.contains("True");
    bool isNumber = false;
    const double number = condition.toDouble(&isNumber);
    return isNumber && std::isfinite(number) ? std::optional(number != 0) : std::nullopt;
}

std::optional<Instructions> dealIfJudgement(const Instructions &script, QString *error)
{
    Instructions kept;
    std::vector<bool> isReached = {true}; // The script itself, then each open block.
    for (const Instruction &instruction : script) {
        if (instruction.name == QLatin1String("IF")) {
            const auto holds = isReached.back() ? truthOf(instruction.parameters) : false;
            if (!holds)
                return platform::nothingBecause(error,
                                                "IF语句中出现非法条件(不是True、False或数字)!");
            isReached.push_back(*holds);
        } else if (instruction.name == QLatin1String("END_IF")) {
            if (isReached.size() == 1)
                return platform::nothingBecause(error, "END_IF之前没有对应的IF开始!");
            isReached.pop_back();
        } else if (isReached.back()) {
            kept.push_back(instruction);
        }
    }
    if (isReached.size() > 1)
        return platform::nothingBecause(error, "有未闭合的IF语句!");
    return kept;
}

} // namespace

std::optional<Instructions> getParsedInstructionList(const QString &path, QString *error)
{
    const auto lines = readScript(path, error);
    auto script = lines ? dealLoopInstruction(*lines, error) : std::nullopt;
    if (!script)
        return std::nullopt;
    dealOperatorInCmdList(*script);

    QString reason;
    if (auto kept = dealIfJudgement(*script, &reason))
        return kept;
    printLine(reason);
    printLine("条件判断处理发生错误!");
    return Instructions();
}

} // namespace vAutoScript
