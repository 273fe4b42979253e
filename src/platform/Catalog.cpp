#include "platform/Catalog.h"

#include "platform/Files.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {

namespace {

constexpr quint32 magic = 0x950412DE;
constexpr int countOffset = 8;
constexpr int originalsOffset = 12;
constexpr int translationsOffset = 16;
constexpr int headerSize = 20;
constexpr int tableEntrySize = 8;

Catalog &currentCatalog()
{
    static Catalog catalog;
    return catalog;
}

/// The order in which msgfmt sorts the originals: that of strcmp, so a plural entry sorts by its
/// singular text, which ends at the first zero byte.
int compareOriginals(std::string_view wanted, std::string_view stored)
{
    stored = stored.substr(0, std::min(stored.find('\0'), stored.size()));
    const int common =
        std::memcmp(wanted.data(), stored.data(), std::min(wanted.size(), stored.size()));
    if (common != 0)
        return common;
    return wanted.size() < stored.size() ? -1 : wanted.size() > stored.size() ? 1 : 0;
}

/// The replacement fields of a {fmt} pattern in a sorted list, each with its argument's number
/// spelt out; nothing when its braces do not pair.
std::optional<std::vector<std::string>> placesOf(std::string_view pattern)
{
    std::vector<std::string> places;
    int nextAutomatic = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const bool doubled = i + 1 < pattern.size() && pattern[i + 1] == pattern[i];
        if (pattern[i] == '}') {
            if (!doubled)
                return std::nullopt;
            ++i;
        } else if (pattern[i] == '{') {
            if (doubled) {
                ++i;
                continue;
            }
            // A field may hold fields of its own, such as a width taken from an argument.
            std::size_t end = i + 1;
            for (int depth = 1; depth > 0; ++end) {
                if (end == pattern.size())
                    return std::nullopt;
                depth += pattern[end] == '{' ? 1 : pattern[end] == '}' ? -1 : 0;
            }
            std::string field(pattern.substr(i + 1, end - i - 2));
            if (field.empty() || field.front() == ':')
                field.insert(0, std::to_string(nextAutomatic++));
            places.push_back(field);
            i = end - 1;
        }
    }
    std::sort(places.begin(), places.end());
    return places;
}

} // namespace

quint32 Catalog::number(qint64 offset) const
{
    const char *bytes = m_content.constData() + offset;
    return m_bigEndian ? qFromBigEndian<quint32>(bytes) : qFromLittleEndian<quint32>(bytes);
}

std::string_view Catalog::text(quint32 table, quint32 index) const
{
    const qint64 entry = qint64(table) + qint64(index) * tableEntrySize;
    return {m_content.constData() + number(entry + 4), number(entry)};
}

std::optional<std::string_view> Catalog::translation(std::string_view original) const
{
    if (original.empty())
        return std::nullopt;
    quint32 low = 0;
    quint32 high = m_count;
    while (low < high) {
        const quint32 middle = low + (high - low) / 2;
        const std::string_view stored = text(m_originals, middle);
        const int order = compareOriginals(original, stored);
        if (order == 0 && stored == original)
            return text(m_translations, middle);
        if (order <= 0)
            high = middle;
        else
            low = middle + 1;
    }
    return std::nullopt;
}

std::optional<Catalog> parseCatalog(const QByteArray &content)
{
    if (content.size() < headerSize)
        return std::nullopt;
    Catalog catalog;
    catalog.m_content = content;
    catalog.m_bigEndian = qFromBigEndian<quint32>(content.constData()) == magic;
    if (catalog.number(0) != magic)
        return std::nullopt;
    catalog.m_originals = catalog.number(originalsOffset);
    catalog.m_translations = catalog.number(translationsOffset);

    // The texts stay in the file; only where each lies is checked here, once.
    const auto fits = [&](quint32 table, qint64 index) {
        const qint64 entry = qint64(table) + index * tableEntrySize;
        return entry + tableEntrySize <= content.size()
               && qint64(catalog.number(entry + 4)) + catalog.number(entry) <= content.size();
    };
    const quint32 count = catalog.number(countOffset);
    for (qint64 i = 0; i < count; ++i) {
        if (!fits(catalog.m_originals, i) || !fits(catalog.m_translations, i))
            return std::nullopt;
    }
    catalog.m_count = count;
    return catalog;
}

void installCatalog(const QString &path)
{
    currentCatalog() = parseCatalog(readFile(path).value_or(QByteArray())).value_or(Catalog());
}

void removeCatalog()
{
    currentCatalog() = Catalog();
}

QString translated(const char *text)
{
    const std::optional<std::string_view> translation = currentCatalog().translation(text);
    return translation ? QString::fromUtf8(translation->data(), int(translation->size()))
                       : QString::fromUtf8(text);
}

std::string translatedPattern(const char *pattern)
{
    const std::optional<std::string_view> translation = currentCatalog().translation(pattern);
    if (translation) {
        const auto places = placesOf(pattern);
        if (places && placesOf(*translation) == places)
            return std::string(*translation);
    }
    return pattern;
}

} // namespace platform
