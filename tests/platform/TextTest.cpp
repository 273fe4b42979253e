#include "platform/Text.h"

#include "support/Testing.h"

using namespace platform;

TEST(Text, EncodingsRefuseWhatTheyCannotHold)
{
    EXPECT_EQ(encode("a中", gbk), QByteArray("a\xD6\xD0"));
    EXPECT_EQ(decode("a\xD6\xD0", gbk), QString("a中"));
    EXPECT_EQ(decode("\xEF\xBB\xBF中", utf8), QString("中"));
    EXPECT_EQ(decode("", utf8), QString());

    EXPECT_FALSE(encode("😀", gbk));
    EXPECT_FALSE(encode("한", gbk));
    EXPECT_FALSE(decode("a\xD6", gbk));
    EXPECT_FALSE(decode("\x81 ", gbk));
    EXPECT_FALSE(decode("a\xD6\xD0", utf8));
    EXPECT_FALSE(decode("a\xE4\xB8", utf8));
    EXPECT_FALSE(decode("a", "no such encoding"));
}

TEST(Text, GbkSizesAreThoseOfItsEncoding)
{
    // A character that GBK cannot encode counts as two bytes, as much as any other takes.
    const std::pair<const char *, int> cases[] = {
        {"a", 1}, {"中", 2}, {"€", 1}, {"\uF8F5", 1}, {"a€中\uE000", 6}, {"😀한", 4}, {"", 0},
    };
    for (const auto &[text, size] : cases)
        EXPECT_EQ(gbkSize(QString::fromUtf8(text)), size) << text;
}

TEST(Text, LinesEndInEitherWay)
{
    EXPECT_EQ(splitLines("a\r\n\nb\n"), (QStringList{"a", "", "b"}));
    EXPECT_EQ(splitLines("a"), QStringList{"a"});
    EXPECT_EQ(splitLines(""), QStringList{});
}

TEST(Text, NumbersAreWholeAndFitOrAreRefused)
{
    EXPECT_EQ(parseHex("0XffffFFFF"), 0xFFFFFFFFU);
    EXPECT_EQ(parseHex("0000000010"), 16U);
    EXPECT_EQ(parseDecimal("010"), 10U);
    for (const char *text : {"", "0x", "0x0x1", "100000000", "-1", "+1", " 1", "1 ", "1g"})
        EXPECT_FALSE(parseHex(text)) << text;
    for (const char *text : {"", "0x1", "4294967296", "-0", "1.0", "１"})
        EXPECT_FALSE(parseDecimal(text)) << text;
}

TEST(Text, RealNumbersAreShortAndLookReal)
{
    const std::pair<double, const char *> cases[] = {
        {5, "5.0"},      {-0.00041, "-0.00041"}, {1e-5, "1e-05"},   {1e15, "1000000000000000.0"},
        {1e16, "1e+16"}, {-qInf(), "-inf"},      {-qQNaN(), "nan"},
    };
    for (const auto &[number, text] : cases)
        EXPECT_EQ(realText(number), text);
}
