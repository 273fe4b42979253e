#pragma once

// Dunfire's version, and its files in the install folder.

namespace dunfire {

inline constexpr char SoftwareVersion[] = "V1.0.2.1";

inline constexpr char fileInitPath[] = R"(.\Dunfire\config\init.ini)";
/// Without the system's prefix and suffix: crc32.dll on Windows, libcrc32.so on Linux.
inline constexpr char crc32_dll[] = R"(.\Dunfire\dlls\crc32)";

inline constexpr char licenceFile[] = R"(.\Dunfire\doc\LICENSE.LGPLv3)";
inline constexpr char historyFile[] = R"(.\Dunfire\doc\Update history.txt)";
inline constexpr char manualFile[] = R"(.\Dunfire\doc\VQ USB DFU工具用户手册.pdf)";

} // namespace dunfire
