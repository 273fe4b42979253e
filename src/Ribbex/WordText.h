#pragma once

#include <QByteArray>

// An image as a text of words. Both functions take the image as hex digits, two a byte in memory
// order, which must make whole words; the lines of their result end as the platform's do.

namespace ribbex {

enum class Width { Bits8 = 8, Bits16 = 16, Bits32 = 32 };
enum class Endian { Little, Big };

/// How the bytes of an image are joined into words.
struct WordShape
{
    Width width = Width::Bits32;
    Endian endian = Endian::Little;

    [[nodiscard]] int bits() const { return int(width); }
    [[nodiscard]] int digits() const { return bits() / 4; }
    [[nodiscard]] const char *endianName() const
    {
        return endian == Endian::Little ? "little" : "big";
    }
};

/// What surrounds the words of the formatted text.
struct Punctuation
{
    bool prefix0x = true;
    bool comma = true;
    bool space = true;
    bool array = true; ///< The declaration and the braces of a C array.
};

/// Two comment lines, then ten words a line.
[[nodiscard]] QByteArray formattedText(const QByteArray &hex, WordShape shape,
                                       Punctuation punctuation);

/// Two comment lines, then one bare word a line, as a simulator's $readmemh takes them.
[[nodiscard]] QByteArray fpgaText(const QByteArray &hex, WordShape shape);

} // namespace ribbex
