#include "Ribbex/WordText.h"

#include "platform/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

namespace ribbex {

namespace {

/// Everything of a text but the digits of its words.
struct Layout
{
    std::string head;
    int wordsPerLine = 1;
    std::string beforeWord;
    std::string afterWord;
    std::string afterLine; ///< Follows the last word of a full line in place of afterWord.
    std::string tail;
};

std::string line(const std::string &text)
{
    return text + platform::lineEnd().toStdString();
}

int wordCount(const QByteArray &hex, WordShape shape)
{
    return hex.size() / shape.digits();
}

std::string commentLines(int words, WordShape shape)
{
    const std::string title =
        shape.width == Width::Bits8
            ? "/* 8-bits translation from keil hex(HEX386) */"
            : fmt::format("/* {}-bits {}-endian translation from keil hex(HEX386) */", shape.bits(),
                          shape.endianName());
    return line(title) + line(fmt::format("/* {}-bits data number: {} */", shape.bits(), words));
}

/// Separators have a few characters at most, too few for a call of memcpy to pay.
char *put(const std::string &text, char *out)
{
    for (const char character : text)
        *out++ = character;
    return out;
}

char *putWord(const char *digits, WordShape shape, char *out)
{
    for (int done = 0; done < shape.digits(); done += 2) {
        const int byte = shape.endian == Endian::Big ? done : shape.digits() - 2 - done;
        out = std::copy_n(digits + byte, 2, out);
    }
    return out;
}

/// A text has millions of words, so it is written straight into a buffer of its final size.
QByteArray layOut(const QByteArray &hex, WordShape shape, const Layout &layout)
{
    const size_t words = wordCount(hex, shape);
    const size_t fullLines = words / layout.wordsPerLine;
    const size_t size = layout.head.size() + words * (layout.beforeWord.size() + shape.digits())
                        + (words - fullLines) * layout.afterWord.size()
                        + fullLines * layout.afterLine.size() + layout.tail.size();

    QByteArray text(int(size), Qt::Uninitialized);
    char *out = put(layout.head, text.data());
    int column = 0;
    for (size_t word = 0; word < words; ++word) {
        out = put(layout.beforeWord, out);
        out = putWord(hex.constData() + word * shape.digits(), shape, out);
        if (++column == layout.wordsPerLine)
            column = 0;
        out = put(column == 0 ? layout.afterLine : layout.afterWord, out);
    }
    put(layout.tail, out);
    return text;
}

} // namespace

QByteArray formattedText(const QByteArray &hex, WordShape shape, Punctuation punctuation)
{
    const int words = wordCount(hex, shape);
    const std::string comma = punctuation.comma ? "," : "";

    Layout layout;
    layout.head = commentLines(words, shape);
    layout.wordsPerLine = 10;
    layout.beforeWord = punctuation.prefix0x ? "0x" : "";
    layout.afterWord = comma + (punctuation.space ? " " : "");
    layout.afterLine = line(comma);
    if (punctuation.array) {
        layout.head += line(fmt::format("const uint{}_t hexArray[{}]={{", shape.bits(), words));
        const bool lastLineIsFull = words % layout.wordsPerLine == 0;
        layout.tail = (lastLineIsFull ? "" : line("")) + line("};");
    }
    return layOut(hex, shape, layout);
}

QByteArray fpgaText(const QByteArray &hex, WordShape shape)
{
    Layout layout;
    layout.head = commentLines(wordCount(hex, shape), shape);
    layout.afterLine = line("");
    return layOut(hex, shape, layout);
}

} // namespace ribbex
