#pragma once

#include <QString>

#include <optional>
#include <vector>

/// The preprocessor of automated-test scripts (.ats). It knows comments, #define, LOOP and IF; what
/// any other instruction means is the test host's business.
namespace vAutoScript {

struct Instruction
{
    QString name;
    QString parameters; ///< Separated by commas.
};

using Instructions = std::vector<Instruction>;

/// The most characters, names and parameters together, that macros and loops may add to a script:
/// a script of a few lines can ask for more than any memory holds.
inline constexpr qint64 mostExpandedCharacters = 10'000'000;

/// The script as a flat list. Nothing when the file cannot be read or a loop or macro is faulty.
/// Other faults shape the list: it starts with ERR_LOOP when a loop is not closed, stays
/// unevaluated when an expression fails, and is empty when the conditions are wrong. The last two
/// are reported on the console.
[[nodiscard]] std::optional<Instructions> getParsedInstructionList(const QString &path,
                                                                   QString *error = nullptr);

} // namespace vAutoScript

using vAutoScript::getParsedInstructionList;
