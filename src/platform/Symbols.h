#pragma once

#include <QLibrary>

namespace platform {

/// Sets `function` to a function of a library that is loaded at run time; false when the library
/// or the function is missing.
template <typename Function>
[[nodiscard]] bool resolve(QLibrary &library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

} // namespace platform
