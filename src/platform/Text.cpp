#include "platform/Text.h"

#include "platform/Format.h"

#include <QTextCodec>

#include <charconv>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

std::optional<quint32> parseDigits(const QString &text, int base)
{
    const QByteArray digits = text.toLatin1();
    quint32 value = 0;
    const auto [end, error] = std::from_chars(digits.cbegin(), digits.cend(), value, base);
    if (error != std::errc() || end != digits.cend())
        return std::nullopt;
    return value;
}

} // namespace

QByteArray ansiEncoding()
{
    return QTextCodec::codecForLocale()->name();
}

std::optional<QString> decode(const QByteArray &bytes, const QByteArray &encoding)
{
    const QTextCodec *codec = QTextCodec::codecForName(encoding);
    if (!codec)
        return std::nullopt;
    // Codecs put substitutes in place of what they cannot convert, and do not all say so. The way
    // back shows it; only a byte-order mark may be missing then.
    const QString text = codec->toUnicode(bytes);
    const auto encoded = [codec](const QString &characters) {
        QTextCodec::ConverterState withoutMark(QTextCodec::IgnoreHeader);
        return codec->fromUnicode(characters.constData(), characters.size(), &withoutMark);
    };
    if (encoded(text) != bytes && encoded(QChar(QChar::ByteOrderMark) + text) != bytes)
        return std::nullopt;
    return text;
}

std::optional<QByteArray> encode(const QString &text, const QByteArray &encoding)
{
    const QTextCodec *codec = QTextCodec::codecForName(encoding);
    if (!codec)
        return std::nullopt;
    const QByteArray bytes = codec->fromUnicode(text);
    if (codec->toUnicode(bytes) != text)
        return std::nullopt;
    return bytes;
}

int gbkSize(const QString &text)
{
    static const QTextCodec *const codec = QTextCodec::codecForName(gbk);
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    const QByteArray bytes = codec->fromUnicode(text.constData(), text.size(), &state);
    // The codec writes one substitute for each character that it cannot encode.
    return bytes.size() + state.invalidChars;
}

QByteArray lineEnd()
{
#ifdef Q_OS_WIN
    return "\r\n";
#else
    return "\n";
#endif
}

QByteArray withPlatformLineEnds(QByteArray text)
{
    if (lineEnd() != "\n")
        text.replace('\n', lineEnd());
    return text;
}

QStringList splitLines(const QString &text)
{
    QStringList lines = QString(text).replace("\r\n", "\n").split('\n');
    if (lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

std::optional<quint32> parseDecimal(const QString &text)
{
    return parseDigits(text, 10);
}

std::optional<quint32> parseHex(const QString &text)
{
    return parseDigits(text.startsWith("0x", Qt::CaseInsensitive) ? text.mid(2) : text, 16);
}

QString realText(double number)
{
    if (std::isnan(number))
        return "nan"; // Whatever its sign bit.
    const QString shortest = format("{}", number);
    const bool looksWhole =
        std::isfinite(number) && !shortest.contains('.') && !shortest.contains('e');
    return looksWhole ? shortest + ".0" : shortest;
}

} // namespace platform
