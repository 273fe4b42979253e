#pragma once

// The style sheets of the editor's left column: a value known, or hidden by read protection.

inline constexpr char knownOptionStyle[] = "color: #FFFFFF;";
inline constexpr char hiddenOptionStyle[] = "color: #FF9966;";
