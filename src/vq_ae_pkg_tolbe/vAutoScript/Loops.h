#pragma once

#include "vq_ae_pkg_tolbe/vAutoScript/vAutoScript.h"

namespace vAutoScript {

/// What macros and loop variables are named like.
inline constexpr char identifierPattern[] = "([a-zA-Z_]{1}[0-9a-zA-Z_]+)|([a-zA-Z]{1})";

/// Unrolls all loops, in time proportional to the result. Nothing for a bad header, a stray
/// END_LOOP, or loops that add more than 1,000,000 instructions or `mostExpandedCharacters` to the
/// script, or more than 20,000,000 steps to the walk through it, which also loops that yield
/// nothing take.
[[nodiscard]] std::optional<Instructions> dealLoopInstruction(const Instructions &script,
                                                              QString *error);

} // namespace vAutoScript
