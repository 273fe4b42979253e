#include "vq_ae_pkg_tolbe/RegExp/VRegExp.h"

#include "platform/Console.h"
#include "platform/Failure.h"
#include "platform/Format.h"

#include <QRegularExpression>

#include <limits>

using platform::format;
using platform::nothingBecause;

namespace VRegExp {
namespace {

std::optional<QString> cleanedIfMatching(QString text, const QStringList &separators,
                                         const QString &pattern)
{
    for (const QString &separator : separators)
        text.remove(separator);
    text = text.trimmed();
    if (!QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(text).hasMatch())
        return std::nullopt;
    return text;
}

quint64 bytesOfUnit(QChar initial)
{
    if (initial.toLower() == 'm')
        return MB_BYTES;
    return initial.toLower() == 'k' ? KB_BYTES : 1;
}

} // namespace

std::optional<QString> toStdHexStr(const QString &text, bool inc_0x, const QStringList &separators,
                                   int byteLenMax)
{
    const QString prefix = inc_0x ? "0x" : "";
    auto hex = cleanedIfMatching(text, separators, prefix + "[0-9a-fA-F]+");
    if (hex && byteLenMax > 0 && hex->size() - prefix.size() > 2LL * byteLenMax)
        return std::nullopt;
    return hex;
}

std::optional<QString> hexMemoryAddrStrCheck(const QString &text, bool M4Check, QString *error,
                                             bool inc_0x, const QStringList &separators)
{
    if (text.isEmpty())
        return nothingBecause(error, "The string to be detected is empty!");
    auto hex = toStdHexStr(text, inc_0x, separators);
    if (!hex)
        return nothingBecause(error, format("Address format error: {}.", text));
    if (M4Check && hex->rightRef(1).toInt(nullptr, 16) % 4 != 0)
        return nothingBecause(error, format("[{}] is not a multiple of 4.", text));
    return hex;
}

std::optional<QString> toStdDecStr(const QString &text, const QStringList &separators)
{
    return cleanedIfMatching(text, separators, "-?[0-9]+");
}

std::optional<QString> toStdMemorySize(const QString &text, const QStringList &separators)
{
    return cleanedIfMatching(text, separators, "(?i)[0-9]+([km]|[km]?(b|bytes?))");
}

std::optional<quint64> getMemorySizeInBytes_1024(const QString &text, const QStringList &separators)
{
    const auto size = toStdMemorySize(text, separators);
    if (!size)
        return std::nullopt;
    const int digits = size->indexOf(QRegularExpression("[^0-9]"));
    const quint64 unit = bytesOfUnit(size->at(digits));
    bool fits = false;
    const quint64 count = size->leftRef(digits).toULongLong(&fits);
    if (!fits || count > std::numeric_limits<quint64>::max() / unit)
        return std::nullopt;
    return count * unit;
}

QString replaceSpecStringInmatchs(const QString &pattern, const QString &replacement,
                                  const QString &specString, const QString &source)
{
    QString result;
    int copied = 0;
    for (auto matches = QRegularExpression(pattern).globalMatch(source); matches.hasNext();) {
        const QRegularExpressionMatch match = matches.next();
        if (match.capturedRef() != specString)
            continue;
        result += source.midRef(copied, match.capturedStart() - copied);
        result += replacement;
        copied = match.capturedEnd();
    }
    return result.append(source.midRef(copied));
}

void msg_print(const QString &text)
{
    platform::printMessage("VRegExp", text);
}

} // namespace VRegExp
