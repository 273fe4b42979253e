#pragma once

// Serilo's constants. A path that begins with a dot is relative to the install folder; its _dbg
// twin serves a program that is run from its build folder.

namespace serilo {

inline constexpr char SoftWareVersion[] = "1.3.0.7";

/// Below the suite's per-user folder.
inline constexpr char firmwareLoadPaths[] = R"(Serilo\firmware_load_history.ini)";
inline constexpr int firmwareLoadPaths_showNum = 20;

inline constexpr char mculink_file_path[] = R"(.\vq_config\config\xml\mcu_inf_link.xml)";
inline constexpr char mculink_file_path_dbg[] = R"(..\..\vq_config\config\xml\mcu_inf_link.xml)";
inline constexpr char mcu_opt_des_dir[] = R"(.\vq_config\config\xml)";
inline constexpr char mcu_opt_des_dir_dbg[] = R"(..\..\vq_config\config\xml)";

} // namespace serilo
