#pragma once

#include <QString>

#include <optional>

// A function that cannot word its own failure for the user takes a last parameter `QString *error`,
// which may be null, and leaves the reason there. These two do so in the return statement.

namespace platform {

[[nodiscard]] inline bool falseBecause(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

[[nodiscard]] inline std::nullopt_t nothingBecause(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return std::nullopt;
}

} // namespace platform
