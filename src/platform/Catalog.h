#pragma once

#include "platform/Format.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

// GNU gettext message catalogs. We read them ourselves because libintl translates only when the
// system has the matching locale installed.

namespace platform {

/// Translations by their English text, both in UTF-8.
using Catalog = QHash<QByteArray, QByteArray>;

/// Reads the content of a .mo file of either byte order; nothing when it is damaged.
[[nodiscard]] std::optional<Catalog> parseCatalog(const QByteArray &content);

/// Makes a .mo file the catalog of the whole process. Without a usable file texts stay English.
void installCatalog(const QString &path);
void removeCatalog();

/// A text in the user's language. xgettext collects the literals that are passed here.
[[nodiscard]] QString translated(const char *text);

/// A pattern in the user's language, with its places filled.
template <typename... Arguments>
[[nodiscard]] QString translated(const char *pattern, const Arguments &...arguments)
{
    try {
        return format(translated(pattern).toStdString(), arguments...);
    } catch (const fmt::format_error &) {
        // A translator's slip must not cost the message.
        return format(pattern, arguments...);
    }
}

/// Marks a literal, in a table for instance, that is passed to translated() later.
constexpr const char *translatable(const char *text)
{
    return text;
}

} // namespace platform
