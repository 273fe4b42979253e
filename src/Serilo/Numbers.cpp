#include "Serilo/Numbers.h"

#include "platform/Catalog.h"
#include "platform/Failure.h"
#include "platform/Text.h"

using platform::nothingBecause;
using platform::translated;

namespace serilo {

namespace {

QString withoutBlanks(const QString &text)
{
    return text.simplified().remove(' ');
}

std::optional<quint32> readDecimal(const QString &text, QString *error, quint32 limit = 0xFFFFFFFF)
{
    const auto number = platform::parseDecimal(text);
    if (!number || *number > limit)
        return nothingBecause(error, translated("[{}] is not a number from 0 to {}!", text, limit));
    return number;
}

} // namespace

QString lowerHex(quint32 value)
{
    return platform::format("{:#x}", value);
}

QString upperHex(qint64 value)
{
    return platform::format("{:#X}", value);
}

std::optional<quint32> readHexNumber(const QString &text, QString *error)
{
    if (const auto number = platform::parseHex(text.trimmed()))
        return number;
    return nothingBecause(error,
                          translated("[{}] is not a hexadecimal number of at most 32 bits!", text));
}

std::optional<ReadRequest> readAddressAndLength(const QString &text, QString *error)
{
    const QString fields = withoutBlanks(text);
    const QString typedAddress = fields.section(',', 0, 0);
    const auto address = readHexNumber(typedAddress, error);
    const auto length = address ? readDecimal(fields.section(',', 1), error) : std::nullopt;
    if (!address || !length)
        return std::nullopt;
    return ReadRequest{{*address, *length}, typedAddress};
}

std::optional<Range> readPageRange(const QString &text, QString *error)
{
    const QString fields = withoutBlanks(text);
    const auto first = readDecimal(fields.section(',', 0, 0), error);
    const auto count = first ? readDecimal(fields.section(',', 1), error) : std::nullopt;
    if (!first || !count)
        return std::nullopt;
    return Range{*first, *count};
}

std::optional<SectorList> readSectorList(const QString &text, QString *error)
{
    const QString fields = withoutBlanks(text);
    const auto countLessOne = readDecimal(fields.section('[', 0, 0).remove(','), error, 0xFF);
    if (!countLessOne)
        return std::nullopt;
    const QStringList entries = fields.section('[', 1).remove(']').split(',');
    if (entries.size() != int(*countLessOne) + 1) {
        return nothingBecause(error, "The number of sector index you entered is not equal to the "
                                     "number of sectors you want to erase!");
    }

    SectorList sectors{{}, "['" + entries.join("', '") + "']"};
    for (const QString &entry : entries) {
        const auto sector = readDecimal(entry, error, 0xFF);
        if (!sector)
            return std::nullopt;
        sectors.numbers += char(*sector);
    }
    return sectors;
}

} // namespace serilo
