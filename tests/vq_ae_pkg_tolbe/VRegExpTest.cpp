#include "vq_ae_pkg_tolbe/RegExp/VRegExp.h"

#include "support/Testing.h"

#include <QRegExp>

using namespace VRegExp;

TEST(VRegExp, NormalisesNumbersAndRefusesTheRest)
{
    EXPECT_EQ(toStdHexStr("\t0x12aB_56-78 \n"), QString("0x12aB5678"));
    EXPECT_EQ(toStdHexStr("12", false, hexSeparators, 1), QString("12"));
    EXPECT_FALSE(toStdHexStr("0x123", true, hexSeparators, 1));
    for (const char *text : {"", "0x", "0X12", "12", "0x1\n2", "0x1g"})
        EXPECT_FALSE(toStdHexStr(text)) << text;

    EXPECT_EQ(toStdDecStr("-1 000"), QString("-1000"));
    for (const char *text : {"1.5", "-", "+1", "１"})
        EXPECT_FALSE(toStdDecStr(text)) << text;

    EXPECT_EQ(toStdMemorySize("64 KBytes"), QString("64KBytes"));
    EXPECT_EQ(getMemorySizeInBytes_1024("2 mb"), 2097152U);
    EXPECT_EQ(getMemorySizeInBytes_1024("16K"), 16384U);
    EXPECT_EQ(getMemorySizeInBytes_1024("010byte"), 10U);
    for (const char *text : {"64", "k", "64 KiB", "17592186044416m", "99999999999999999999b"})
        EXPECT_FALSE(getMemorySizeInBytes_1024(text)) << text;
}

TEST(VRegExp, SaysWhatIsWrongWithAnAddress)
{
    EXPECT_EQ(hexMemoryAddrStrCheck("0x0800_000C", true), QString("0x0800000C"));
    EXPECT_TRUE(hexMemoryAddrStrCheck("0x2"));
    const std::pair<const char *, const char *> cases[] = {
        {"", "The string to be detected is empty!"},
        {"800", "Address format error: 800."},
        {"0x0800_0002", "[0x0800_0002] is not a multiple of 4."},
    };
    for (const auto &[text, message] : cases) {
        QString error;
        EXPECT_FALSE(hexMemoryAddrStrCheck(text, true, &error));
        EXPECT_EQ(error, message);
    }
}

TEST(VRegExp, ReplacesWholeMatchesLiterally)
{
    EXPECT_EQ(replaceSpecStringInmatchs("([a-z]+)", R"(\1)", "x", "x + xy*x"), R"(\1 + xy*\1)");
}

TEST(VRegExp, BoundPatternsHaveTheirKnownForm)
{
    const std::pair<QString, const char *> cases[] = {
        {DoublesGreaterthanOrEqual(12.5, 1, true),
         R"(([1-9]\d{2,}(\.\d)?)|([2-9]\d(\.\d)?)|(1[3-9](\.\d)?)|(12\.[5-9]))"},
        {DoublesGreaterthanOrEqual(19, 0, false), R"(([1-9]\d{2,})|([2-9]\d))"},
        {DoublesGreaterthanOrEqual(-12, 0, true), R"((\d+)|(-\d)|(-1[0-2]))"},
        {DoublesGreaterthanOrEqual(-1, 0, false), R"((\d+))"},
        {DoublesInRange(0, -1, 0, false, false), ""},
        {DoublesLessthanOrEqual(12.9, 0, true), R"((-\d+)|(\d)|(1[0-2]))"},
        {DoublesLessthanOrEqual(1.5, 1, true), R"((-\d+(\.\d)?)|(0(\.\d)?)|(1\.[0-5]))"},
        {DoublesInRange(456, 123, 0, true, true),
         R"((12[3-9])|(1[3-9]\d)|([2-3]\d{2})|(45[0-6])|(4[0-4]\d))"},
        {DoublesInRange(500, 5, 0, true, true), R"(([5-9])|([1-9]\d)|(50[0])|([1-4]\d{2}))"},
        {DoublesInRange(3.2, 0.5, 1, true, true), R"((0\.[5-9])|([1-2](\.\d)?)|(3\.[0-2]))"},
    };
    for (const auto &[pattern, expected] : cases)
        EXPECT_EQ(pattern, expected);
}

TEST(VRegExp, BoundPatternsAgreeWithArithmetic)
{
    const int bounds[] = {-1000, -119, -100, -19, -10, -1, 0, 1, 9, 10, 11, 99, 100, 109, 2000};
    std::vector<int> numbers;
    for (const int bound : bounds)
        numbers.insert(numbers.end(),
                       {bound - 10, bound - 1, bound, bound + 1, bound + 10, bound * 11});

    // Bounds and numbers count in units of the last digit.
    for (const auto &[precision, unit] : {std::pair(0, 1.0), {1, 10.0}, {2, 100.0}}) {
        const auto expect = [&, precision = precision, unit = unit](const QString &pattern, int low,
                                                                    int high) {
            const QRegExp expression(pattern);
            for (const int number : numbers) {
                const QString text = QString::number(number / unit, 'f', precision);
                ASSERT_EQ(expression.exactMatch(text), low <= number && number <= high)
                    << text.toStdString() << " against " << pattern.toStdString();
            }
        };
        for (const int low : bounds) {
            for (const bool closed : {true, false}) {
                const int gap = closed ? 0 : 1;
                expect(DoublesGreaterthanOrEqual(low / unit, precision, closed), low + gap,
                       INT_MAX);
                expect(DoublesLessthanOrEqual(low / unit, precision, closed), INT_MIN, low - gap);
                for (const int high : bounds) {
                    if (high < low)
                        continue;
                    expect(DoublesInRange(high / unit, low / unit, precision, closed, true), low,
                           high - gap);
                    expect(DoublesInRange(high / unit, low / unit, precision, true, closed),
                           low + gap, high);
                    expect(DoublesInRange(high / unit, low / unit, precision, closed, closed),
                           low + gap, high - gap);
                }
            }
        }
    }
}
