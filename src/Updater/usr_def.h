#pragma once

namespace updater {

/// Updater's own version, which is not the suite's.
inline constexpr char softWareVer[] = "1.0.0.1";

} // namespace updater
