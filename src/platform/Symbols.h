#pragma once

#include "platform/Files.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace platform {

/// The name by which the system loads a library of the install folder, which is the working
/// directory, from that place and nowhere else. Windows looks for a relative name along its search
/// path, so it gets the full one; elsewhere a name with a slash is looked for only there, and a
/// relative one holds even where the folder's own path is not valid text and so names another.
[[nodiscard]] inline QString installedLibrary(const QString &path)
{
#ifdef Q_OS_WIN
    return QFileInfo(nativePath(path)).absoluteFilePath();
#else
    return "./" + QDir::cleanPath(nativePath(path));
#endif
}

/// Sets `function` to a function of a library that is loaded at run time; false when the library
/// or the function is missing.
template <typename Function>
[[nodiscard]] bool resolve(QLibrary &library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

} // namespace platform
