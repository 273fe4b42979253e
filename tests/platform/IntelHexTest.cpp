#include "platform/IntelHex.h"

#include "support/Testing.h"

#include <numeric>

using namespace platform;
using namespace support;

namespace {

/// A line from its address, type and data, with a right count and checksum.
QByteArray record(const QByteArray &digits)
{
    QByteArray bytes = QByteArray::fromHex(digits);
    bytes.prepend(char(bytes.size() - 3));
    bytes.append(char(-std::accumulate(bytes.begin(), bytes.end(), 0)));
    return ':' + bytes.toHex().toUpper() + '\n';
}

const QByteArray end = ":00000001FF\n";

std::optional<HexImage> parse(const QByteArray &text, QString *error = nullptr)
{
    return parseIntelHex({text.data(), size_t(text.size())}, error);
}

} // namespace

TEST(IntelHex, TakesEveryRecordTypeInAnyOrderCaseAndLineEnd)
{
    QByteArray text = record("0000 04 0001") + record("0004 00 CCDD") + record("0000 05 00010001")
                      + record("0000 02 1000") + record("0000 00 AABB") + record("0009 00")
                      + record("0000 03 00000000") + end;
    for (const QByteArray &form : {text, text.toLower().replace("\n", "\r\n"), text.chopped(1)}) {
        const auto image = parse(form);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->startAddress, 0x10000U);
        EXPECT_EQ(image->bytes, QByteArray::fromHex("AABBFFFFCCDD"));
    }
}

TEST(IntelHex, TakesTheLastByteOfTheAddressSpace)
{
    const auto image = parse(record("0000 04 FFFF") + record("FFFF 00 5A") + end);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->startAddress, 0xFFFFFFFFU);
    EXPECT_EQ(image->bytes, "\x5A");
}

TEST(IntelHex, SaysWhyItRefuses)
{
    const QByteArray data = record("0000 00 1122");
    const std::pair<QByteArray, const char *> cases[] = {
        {data, "end-of-file record is missing"},
        {end, "no data"},
        {data + "hello world!\n" + end, "Line 2: not a record"},
        {":020000001122CC\n" + end, "checksum"},
        {":02000000112GCB\n" + end, "no hex digit"},
        {":010000001122CC\n" + end, "byte count"},
        {record("0000 06 00") + data + end, "unknown record type"},
        {record("0000 04 08") + data + end, "byte count"},
        {data + record("0001 00 22") + end, "overlaps at 0x1"},
        {record("0000 04 FFFF") + record("FFFF 00 1122") + end, "32-bit address space"},
        {data + record("0000 04 0400") + record("0000 00 33") + end, "64 MiB"},
    };
    for (const auto &[text, reason] : cases) {
        QString error;
        EXPECT_FALSE(parse(text, &error)) << text.data();
        EXPECT_THAT(error, HasText(reason));
    }
}

TEST(IntelHex, AFileCutOffAnywhereIsRefused)
{
    const QByteArray text = record("0000 04 0800") + record("0000 00 11223344") + end;
    for (int size = 0; size < text.size() - 1; ++size)
        EXPECT_FALSE(readIntelHex(writeFile("cut.hex", text.left(size)))) << size;
}
