#pragma once

#include <QStringList>

// VISA, the instrument makers' common interface. Its library comes with an instrument's driver and
// most computers have none, so it is loaded at run time.

namespace platform {

/// The names of all resources that the default resource manager knows. Empty when there is no VISA
/// library, or its resource manager fails.
[[nodiscard]] QStringList visaResources();

} // namespace platform
