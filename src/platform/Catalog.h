#pragma once

#include "platform/Format.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>
#include <string_view>

// GNU gettext message catalogs. We read them ourselves because libintl translates only when the
// system has the matching locale installed.

namespace platform {

/// Translations by their English text, both in UTF-8. It looks them up in the file's own sorted
/// table, so it takes no room beyond the file, however its entries overlap.
class Catalog
{
public:
    Catalog() = default;

    /// Nothing for the empty text, which carries the file's header, and for an unknown one.
    [[nodiscard]] std::optional<std::string_view> translation(std::string_view original) const;

private:
    friend std::optional<Catalog> parseCatalog(const QByteArray &content);

    [[nodiscard]] quint32 number(qint64 offset) const;
    [[nodiscard]] std::string_view text(quint32 table, quint32 index) const;

    QByteArray m_content;
    bool m_bigEndian = false;
    quint32 m_count = 0;
    quint32 m_originals = 0;
    quint32 m_translations = 0;
};

/// Reads the content of a .mo file of either byte order; nothing when it is damaged.
[[nodiscard]] std::optional<Catalog> parseCatalog(const QByteArray &content);

/// Makes a .mo file the catalog of the whole process. Without a usable file texts stay English.
void installCatalog(const QString &path);
void removeCatalog();

/// A text in the user's language. xgettext collects the literals that are passed here.
[[nodiscard]] QString translated(const char *text);

/// The translation of a pattern when its places are those of the pattern, else the pattern. A
/// translation may put the places in another order, but one that adds, drops or reshapes one
/// (a width of two billion, say) would fill them with something else than the message says.
[[nodiscard]] std::string translatedPattern(const char *pattern);

/// A pattern in the user's language, with its places filled.
template <typename... Arguments>
[[nodiscard]] QString translated(const char *pattern, const Arguments &...arguments)
{
    try {
        return format(translatedPattern(pattern), arguments...);
    } catch (const fmt::format_error &) {
        // "{1} {}" has the places of "{} {}", and {fmt} refuses it.
        return format(pattern, arguments...);
    }
}

/// Marks a literal, in a table for instance, that is passed to translated() later.
constexpr const char *translatable(const char *text)
{
    return text;
}

} // namespace platform
