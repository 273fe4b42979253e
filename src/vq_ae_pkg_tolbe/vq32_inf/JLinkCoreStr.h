#pragma once

/// The names by which a J-Link debug probe knows processor cores.
namespace JLinkCoreStr {

inline constexpr char Core_CM1[] = "JLINK_CORE_CORTEX_M1";
inline constexpr char Core_CM3[] = "JLINK_CORE_CORTEX_M3";
inline constexpr char Core_CM0[] = "JLINK_CORE_CORTEX_M0";
inline constexpr char Core_ARM7[] = "JLINK_CORE_ARM7";
inline constexpr char Core_CORTEX_A8[] = "JLINK_CORE_CORTEX_A8";
inline constexpr char Core_ARM9[] = "JLINK_CORE_ARM9";
inline constexpr char Core_ARM11[] = "JLINK_CORE_ARM11";
inline constexpr char Core_CORTEX_R4[] = "JLINK_CORE_CORTEX_R4";
inline constexpr char Core_CM4[] = "JLINK_CORE_CORTEX_M4";
inline constexpr char Core_CORTEX_A5[] = "JLINK_CORE_CORTEX_A5";
inline constexpr char Core_RISC_V[] = "JLINK_CORE_RISC_V";

} // namespace JLinkCoreStr
