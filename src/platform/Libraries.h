#pragma once

#include <QString>

namespace platform {

/// Whether this process has loaded the file as a library, by whatever name, links included. The
/// loader looks for it there again at the next start, so without it the program would not start.
[[nodiscard]] bool isLoadedLibrary(const QString &path);

} // namespace platform
