#pragma once

#include "vq_ae_pkg_tolbe/vAutoScript/vAutoScript.h"

#include <QHash>

namespace vAutoScript {

/// Macro name to value, from the #define lines.
using Macros = QHash<QString, QString>;

/// Replaces the macros in each instruction's name and then in its parameters: for each identifier
/// that the text held, from left to right, every identifier of the text as it then stands that
/// equals it gives way to its macro's value. Takes time in proportion to the text read and
/// written. False when a text would grow past 1,000,000 characters, or the macros would add more
/// than `mostExpandedCharacters` to the script.
[[nodiscard]] bool dealInstructionsWithMacro(Instructions &script, const Macros &macros,
                                             QString *error);

} // namespace vAutoScript
