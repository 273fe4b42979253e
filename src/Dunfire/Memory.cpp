#include "Dunfire/Memory.h"

#include "platform/Failure.h"
#include "platform/Format.h"
#include "platform/Text.h"

#include <QRegularExpression>

using platform::format;

namespace dunfire {

namespace {

constexpr int kibibyte = 1024;
/// Block n travels as number n + 2 in a field of 16 bits.
constexpr qint64 mostBlocks = 0xFFFE;
constexpr quint32 largestBlockKiB = std::numeric_limits<int>::max() / kibibyte;
constexpr qint64 addressSpace = qint64(1) << 32;

struct Group
{
    qint64 count;
    int blockSize;
};

/// The bootloaders mean KiB whatever unit letter follows the size.
std::optional<Group> parseGroup(const QString &text)
{
    static const QRegularExpression form(R"(^([\d ]+)\*\D*(\d{1,10}))");
    const QRegularExpressionMatch match = form.match(text);
    const quint32 count = platform::parseDecimal(match.captured(1).remove(' ')).value_or(0);
    const quint32 size = platform::parseDecimal(match.captured(2)).value_or(0);
    if (count == 0 || size == 0 || size > largestBlockKiB)
        return std::nullopt;
    return Group{count, int(size) * kibibyte};
}

} // namespace

QString DfuMemEntry::label() const
{
    const QString blocks = bt_block_num > 0 ? format("({} + {})", bt_block_num, apm_block_num)
                                            : QString::number(apm_block_num);
    return format("{} | {:#x} | {}x{}K", mem_name, mem_start_addr, blocks,
                  mem_block_size / kibibyte);
}

std::optional<DfuMemEntry> parseMemoryString(const QString &text, QString *error)
{
    const auto malformed = [&] {
        return platform::nothingBecause(
            error, format("Malformed DFU memory parameters, string descriptor: {}!", text));
    };
    const QStringList fields = text.split('/');
    const auto start = platform::parseHex(fields.value(1).trimmed());
    if (!start)
        return malformed();

    std::vector<Group> groups;
    qint64 total = 0;
    for (const QString &part : fields.value(2).trimmed().split(',')) {
        const auto group = parseGroup(part);
        if (!group)
            return malformed();
        groups.push_back(*group);
        total += group->count;
        if (group->blockSize != groups.front().blockSize) {
            return platform::nothingBecause(
                error,
                format("Inconsistent block size in DFU memory parameters, string descriptor: {}!",
                       text));
        }
    }
    if (total > mostBlocks || *start + total * groups.front().blockSize > addressSpace)
        return malformed();

    DfuMemEntry memory;
    memory.mem_name = fields.value(0).remove('@').trimmed();
    memory.mem_start_addr = *start;
    memory.mem_block_size = groups.front().blockSize;
    memory.bt_block_num = groups.size() == 2 ? int(groups.front().count) : 0;
    memory.apm_block_num = int(total) - memory.bt_block_num;
    return memory;
}

} // namespace dunfire
