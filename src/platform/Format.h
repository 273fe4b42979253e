#pragma once

#include <QString>

#include <fmt/format.h>

#include <string_view>

template <>
struct fmt::formatter<QString> : fmt::formatter<std::string_view>
{
    template <typename Context>
    auto format(const QString &text, Context &context) const
    {
        return fmt::formatter<std::string_view>::format(text.toStdString(), context);
    }
};

namespace platform {

/// Fills the {} or {0} places of a UTF-8 pattern in {fmt}'s syntax, the same in every locale. The
/// pattern is always our own text; whatever comes from outside is an argument.
template <typename... Arguments>
[[nodiscard]] QString format(std::string_view pattern, const Arguments &...arguments)
{
    return QString::fromStdString(fmt::vformat(pattern, fmt::make_format_args(arguments...)));
}

} // namespace platform
