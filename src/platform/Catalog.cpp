#include "platform/Catalog.h"

#include "platform/Files.h"

#include <QtEndian>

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

} // namespace

std::optional<Catalog> parseCatalog(const QByteArray &content)
{
    if (content.size() < headerSize)
        return std::nullopt;
    const bool bigEndian = qFromBigEndian<quint32>(content.constData()) == magic;
    const auto number = [&](qint64 offset) -> qint64 {
        const char *bytes = content.constData() + offset;
        return bigEndian ? qFromBigEndian<quint32>(bytes) : qFromLittleEndian<quint32>(bytes);
    };
    const auto text = [&](int tableOffset, qint64 index) -> std::optional<QByteArray> {
        const qint64 entry = number(tableOffset) + index * tableEntrySize;
        if (entry + tableEntrySize > content.size())
            return std::nullopt;
        const qint64 length = number(entry);
        const qint64 start = number(entry + 4);
        if (start + length > content.size())
            return std::nullopt;
        return content.mid(int(start), int(length));
    };
    if (number(0) != magic)
        return std::nullopt;

    Catalog catalog;
    for (qint64 i = 0; i < number(countOffset); ++i) {
        const auto original = text(originalsOffset, i);
        const auto translation = text(translationsOffset, i);
        if (!original || !translation)
            return std::nullopt;
        // The empty text carries the catalog's own header.
        if (!original->isEmpty())
            catalog.insert(*original, *translation);
    }
    return catalog;
}

void installCatalog(const QString &path)
{
    currentCatalog() = parseCatalog(readFile(path).value_or(QByteArray())).value_or(Catalog());
}

void removeCatalog()
{
    currentCatalog().clear();
}

QString translated(const char *text)
{
    return QString::fromUtf8(currentCatalog().value(text, text));
}

} // namespace platform
