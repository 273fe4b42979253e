#pragma once

#include "platform/Files.h"

// Parvela's version, its files, and the layout of the text that it writes.

namespace parvela {

inline constexpr char SoftwareVersion[] = "V1.1.0.2";

/// Parvela's per-user folder.
inline QString tmpFirmwareDir()
{
    return platform::userConfigPath("Parvela");
}

inline QString outDirsHistoryFile()
{
    return platform::joinPath(tmpFirmwareDir(), "dirsH.ini");
}

inline constexpr char outDirsHFileExample[] = R"(.\Parvela\config\Example\dirsH.ini)";
inline constexpr char pathUpdateHis[] = R"(.\Parvela\doc\Update history.txt)";
inline constexpr char pathLicense_lgplv3[] = R"(.\Parvela\doc\LICENSE.LGPLv3)";
inline constexpr char pathUsrManual[] =
    R"(.\Parvela\doc\VQ Motor Parameter Configuration Tool User Manual.pdf)";

/// The working directory, which is the install folder.
inline constexpr char defaultFolder[] = R"(.\)";

inline constexpr char headerFileName[] = "drive_parameters.h";
inline constexpr char snapshotFileName[] = "drive_parameters.ini";

/// The line end in memory; in a file it becomes CR LF.
inline constexpr char h_file_enter = '\n';

/// The number of characters in front of a define's value.
inline constexpr int define_value_offset = 45;

} // namespace parvela
