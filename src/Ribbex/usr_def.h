#pragma once

// Ribbex's version, and its documents in the install folder.

namespace ribbex {

inline constexpr char SoftWareVersion[] = "1.0.4.1";

inline constexpr char licenceFile[] = R"(.\LICENSE.LGPLv3)";
inline constexpr char englishHistoryFile[] = R"(.\Ribbex\doc\Update history.txt)";
inline constexpr char chineseHistoryFile[] = R"(.\Ribbex\doc\更新说明.txt)";
inline constexpr char englishManualFile[] = R"(.\Ribbex\doc\Hex file parsing tool user manual.pdf)";
inline constexpr char chineseManualFile[] = R"(.\Ribbex\doc\Ribbex用户手册.pdf)";

} // namespace ribbex
