#include "Ribbex/WordText.h"

#include "platform/Format.h"
#include "support/Testing.h"

using namespace ribbex;
using namespace support;

namespace {

const QByteArray eightBytes = "0102030405060708";
const QByteArray tenBytes = "10111213141516171819";

QByteArray belowComments(const QByteArray &text)
{
    return text.mid(text.lastIndexOf("*/\n") + 3);
}

TEST(WordText, NamesItsShapeAndOrdersTheBytes)
{
    EXPECT_EQ(formattedText(eightBytes, {Width::Bits16, Endian::Little}, {}),
              "/* 16-bits little-endian translation from keil hex(HEX386) */\n"
              "/* 16-bits data number: 4 */\n"
              "const uint16_t hexArray[4]={\n"
              "0x0201, 0x0403, 0x0605, 0x0807, \n"
              "};\n");
    EXPECT_EQ(fpgaText(eightBytes, {Width::Bits32, Endian::Big}),
              "/* 32-bits big-endian translation from keil hex(HEX386) */\n"
              "/* 32-bits data number: 2 */\n"
              "01020304\n"
              "05060708\n");
    EXPECT_EQ(fpgaText("ABCD", {Width::Bits8, Endian::Little}),
              "/* 8-bits translation from keil hex(HEX386) */\n"
              "/* 8-bits data number: 2 */\n"
              "AB\n"
              "CD\n");
}

TEST(WordText, PunctuatesWordsAndLines)
{
    const struct
    {
        QByteArray hex;
        Punctuation punctuation; // 0x, comma, space, array
        QByteArray expected;
    } cases[] = {
        {tenBytes + "2021",
         {true, true, true, false},
         "0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19,\n0x20, 0x21, "},
        {tenBytes + "2021", {false, false, true, false}, "10 11 12 13 14 15 16 17 18 19\n20 21 "},
        {tenBytes + "2021", {false, false, false, false}, "10111213141516171819\n2021"},
        {tenBytes, {false, false, false, false}, "10111213141516171819\n"},
        {tenBytes,
         {false, true, false, true},
         "const uint8_t hexArray[10]={\n10,11,12,13,14,15,16,17,18,19,\n};\n"},
    };
    for (const auto &[hex, punctuation, expected] : cases)
        EXPECT_EQ(belowComments(formattedText(hex, {Width::Bits8}, punctuation)), expected);
}

TEST(WordText, ArrayCompilesAndHoldsTheImageInEveryShape)
{
    // Prints each array's words as bytes, in the order that the array is said to have.
    QByteArray program = R"(
        #include <stdint.h>
        #include <stdio.h>
        template <typename Word, size_t count>
        void print(const Word (&words)[count], bool big)
        {
            for (Word word : words)
                for (size_t i = 0; i < sizeof word; ++i)
                    putchar(word >> 8 * (big ? sizeof word - 1 - i : i) & 0xFF);
        }
        int main() {
    )";
    const QByteArray image = randomBytes(1004);
    QByteArray expected;
    for (const Width width : {Width::Bits8, Width::Bits16, Width::Bits32}) {
        for (const Endian endian : {Endian::Little, Endian::Big}) {
            program +=
                "{\n" + formattedText(image.toHex().toUpper(), {width, endian}, {})
                + platform::format("print(hexArray, {}); }}", endian == Endian::Big).toUtf8();
            expected += image;
        }
    }
    writeFile("arrays.cpp", program + "}");

    runTool(CXX_COMPILER, {"-Wall", "-Werror", "arrays.cpp", "-o", "arrays"});
    EXPECT_EQ(runTool("./arrays", {}), expected);
}

} // namespace
