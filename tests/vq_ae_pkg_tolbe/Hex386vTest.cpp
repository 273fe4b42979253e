#include "vq_ae_pkg_tolbe/cbytrel/hex386v.h"

#include "support/Testing.h"

using namespace hex386v;
using namespace support;

namespace {

struct Placement
{
    quint32 start;
    int size;
};

constexpr Placement placements[] = {
    {0, 1}, {0x08000000, 17}, {0x0800FFF0, 16}, {0x0800FFF3, 0x20011}, {0xFFFFFF00, 0xFF},
};

} // namespace

TEST(Hex386v, RecordsAreCutAtSegmentEnds)
{
    EXPECT_EQ(binDataToHex386FormatStr({}, 0x08000000), ":020000040800F2\n:00000001FF\n");
    EXPECT_EQ(binDataToHex386FormatStr("\xAA", 0x0800FFFF),
              ":020000040800F2\n:01FFFF00AA57\n:00000001FF\n");
    EXPECT_EQ(binDataToHex386FormatStr(QByteArray(25, 0), 0x0800FFF8),
              ":020000040800F2\n"
              ":08FFF800000000000000000001\n"
              ":020000040801F1\n"
              ":1000000000000000000000000000000000000000F0\n"
              ":0100100000EF\n"
              ":00000001FF\n");
}

TEST(Hex386v, ObjcopyAndSrecCatReadWhatWeWrite)
{
    for (const auto [start, size] : placements) {
        const QByteArray image = randomBytes(size);
        writeFile("ours.hex",
                  binfile_to_hex386_format_str(writeFile("in.bin", image), start).value());
        runTool("objcopy", {"-I", "ihex", "-O", "binary", "ours.hex", "a.bin"});
        runTool("srec_cat", {"ours.hex", "-intel", "-offset", QString::number(-qint64(start)), "-o",
                             "b.bin", "-binary"});
        EXPECT_EQ(readFile("a.bin"), image) << start;
        EXPECT_EQ(readFile("b.bin"), image) << start;
    }
}

TEST(Hex386v, WeReadWhatObjcopyAndSrecCatWrite)
{
    for (const auto [start, size] : placements) {
        const QByteArray image = randomBytes(size);
        const QString offset = QString::number(start);
        writeFile("in.bin", image);
        runTool("objcopy",
                {"-I", "binary", "-O", "ihex", "--change-addresses", offset, "in.bin", "a.hex"});
        runTool("srec_cat",
                {"in.bin", "-binary", "-offset", offset, "-o", "b.hex", "-intel", "-obs=255"});
        for (const char *path : {"a.hex", "b.hex"}) {
            const Image read = hex386file_prase(path).value();
            EXPECT_EQ(read.start_addr, start) << path;
            EXPECT_EQ(read.content, image) << path;
        }
    }
}

TEST(Hex386v, AFileThatCannotBeUsedFailsWithItsReason)
{
    writeFile("cut.hex", ":01FFFF00AA57\n");
    EXPECT_EQ(printedBy([] { EXPECT_FALSE(hex386file_prase("cut.hex")); }),
              "[ msg ] hex386v: The end-of-file record is missing\n");
    EXPECT_FALSE(hex386file_prase("missing.hex"));
    EXPECT_FALSE(hex386file_prase("."));
    EXPECT_FALSE(binfile_to_hex386_format_str("missing.bin", 0));
    EXPECT_EQ(checkHex386File("missing.hex", 0, ~0U, ~0U, CheckMethod::Length).code,
              CheckCode::Unreadable);
}

TEST(Hex386v, ChecksAFileAgainstARangeOrALength)
{
    writeFile("a.hex", binDataToHex386FormatStr(QByteArray(16, 0), 100));
    const auto check = [](quint32 start, quint32 end, quint32 limit, CheckMethod method) {
        const CheckResult result = checkHex386File("a.hex", start, end, limit, method);
        return std::tuple(result.code, result.lowest, result.end, result.length);
    };
    using testing::FieldsAre;
    EXPECT_THAT(check(100, 115, 0, CheckMethod::AddressRange), FieldsAre(CheckCode::Ok, 0, 0, 0));
    EXPECT_THAT(check(101, 114, 0, CheckMethod::AddressRange),
                FieldsAre(CheckCode::StartsTooLow, 100, 115, 0));
    EXPECT_THAT(check(100, 114, 0, CheckMethod::AddressRange),
                FieldsAre(CheckCode::EndsTooHigh, 100, 115, 0));
    EXPECT_THAT(check(0, 0, 16, CheckMethod::Length), FieldsAre(CheckCode::Ok, 0, 0, 0));
    EXPECT_THAT(check(0, 0, 15, CheckMethod::Length), FieldsAre(CheckCode::TooLong, 0, 0, 16));
}

TEST(Hex386v, TakesSingleRecordsApart)
{
    using testing::FieldsAre;
    EXPECT_THAT(get_addr_h16(":020000040800F2\r\n"), FieldsAre(AddressCode::Ok, "0800"));
    EXPECT_THAT(get_addr_h16(":020000040800F3\r\n"), FieldsAre(AddressCode::WrongChecksum, "ffff"));
    for (const char *line : {":020000040800F2\n", ":020001040800F1\r\n", ":020000020800F4\r\n"})
        EXPECT_EQ(get_addr_h16(line).code, AddressCode::NotAnAddressRecord) << line;

    EXPECT_THAT(parse_record(hex386_make_data_record("\xAB\xCD\xEF", 0x08001234, 2)).value(),
                FieldsAre(RecordType::Data, "1234", "ABCD"));
    EXPECT_THAT(parse_record(":0400000508000101ED\r\n").value(),
                FieldsAre(RecordType::StartLinear, "08000101", "08000101"));
    EXPECT_FALSE(parse_record(":00000006FA"));
    for (const char *line : {"", ":", ":00", ":0000001FF", ":00000001FE", ":0000G001FF"})
        EXPECT_EQ(parse_record(line).value().type, RecordType::Invalid) << line;
}
