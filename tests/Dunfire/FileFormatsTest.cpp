#include "Dunfire/InitFile.h"
#include "Dunfire/Packager.h"
#include "Dunfire/intel_hex_file.h"
#include "crc32/crc32.h"
#include "platform/Files.h"
#include "support/Testing.h"

#include <QFile>

using namespace dunfire;
using namespace support;
using intel_hex_file::Flag;
using testing::ElementsAre;

namespace {

const QByteArray base0800 = ":020000040800F2\n";
const QByteArray twoBytes = ":02000000AABB99\n";
const QByteArray endRecord = ":00000001FF\n";

intel_hex_file::HexFile readHex(const QByteArray &text)
{
    return intel_hex_file::hex2bin(writeFile("app.hex", text));
}

TEST(Crc32, GivesTheStandardCheckValue)
{
    EXPECT_EQ(quint32(crc_32("123456789", 9)), 0xCBF43926);
}

TEST(HexReader, ReadsWhatObjcopyWritesWithEitherLineEnd)
{
    const QByteArray image = randomBytes(70000);
    runTool("objcopy", {"-I", "binary", "-O", "ihex", "--change-addresses", "0x08003000",
                        writeFile("app.bin", image), "theirs.hex"});
    for (const QByteArray &text :
         {readFile("theirs.hex"), readFile("theirs.hex").replace("\r", "")}) {
        const auto file = readHex(text);
        EXPECT_TRUE(file.bin == image);
        EXPECT_EQ(file.ext_addr + ' ' + file.start_addr + ' ' + file.main_addr,
                  "0800 3000 08003000");
    }
}

TEST(HexReader, HoldsExactlyTheDataRecordsAtTheirAddresses)
{
    const QByteArray base0000 = ":020000040000FA\n";
    const struct
    {
        QByteArray text;
        QByteArray image;
    } cases[] = {
        {base0800 + twoBytes + ":0400000300000000F9\n:0400000508000000EF\n:01000500cc2e\n",
         QByteArray::fromHex("AABBFFFFFFcc")},
        {base0800 + ":01FFFE0011F1\n:020000040801F1\n:0100010022DC\n",
         QByteArray::fromHex("11FFFF22")},
        // Records that hold no byte, and address records after the last data, add nothing.
        {base0800 + ":0000000000\n:02001000AABB89\n:00200000E0\n:020000040801F1\n", "\xAA\xBB"},
        // Segment addresses, and linear ones whose address field is not 0000, are applied.
        {base0000 + twoBytes + ":020000021000EC\n:01000400CC2F\n",
         "\xAA\xBB" + QByteArray(0x10002, '\xFF') + '\xCC'},
        {base0800 + twoBytes + ":021234040801AB\n:0100100022CD\n",
         "\xAA\xBB" + QByteArray(0x1000E, '\xFF') + '\x22'},
    };
    for (const auto &[text, image] : cases) {
        const auto file = readHex(text + endRecord);
        EXPECT_TRUE(file.bin == image) << text.data();
    }
    EXPECT_EQ(readHex(base0800 + twoBytes + endRecord).imageStart, 0x08000000U);
    EXPECT_EQ(readHex(base0800 + ":020000040801F1\n:0100100022CD\n" + endRecord).imageStart,
              0x08010010U);
}

TEST(HexReader, RefusesDamagedFiles)
{
    const std::pair<QByteArray, const char *> cases[] = {
        {"", "Line 1"},
        {twoBytes + endRecord, "Line 1"},
        {base0800 + twoBytes + twoBytes + endRecord, "Line 3: the data lies below"},
        {base0800 + ":02000000AABB98\n" + endRecord, "Line 2"},
        {base0800 + ":02000000AA-BB-99\n" + endRecord, "Line 2"},
        {base0800 + "\n" + endRecord, "Line 2"},
        {base0800 + "X02000000AABB99\n" + endRecord, "Line 2: not a record"},
        {base0800 + twoBytes, "end-of-file record is missing"},
        {base0800 + twoBytes + ":020000042000DA\n" + twoBytes + endRecord, "64 MiB"},
        {base0800 + ":03000000AABB98\n" + endRecord, "Line 2: the record's length does not match"},
        {base0800 + twoBytes + ":03000004080000F1\n" + endRecord, "Line 3: wrong byte count"},
        {":02000004FFFFFC\n:02FFFF00AABB9B\n" + endRecord, "Line 2: the data lies beyond"},
        {base0800 + ":020000020000FC\n:02FFFF00AABB9B\n" + endRecord, "Line 3: the data wraps"},
        {base0800 + twoBytes + ":020000021000EC\n:01000400CC2F\n" + endRecord,
         "Line 4: the data lies below"},
    };
    for (const auto &[text, reason] : cases) {
        const auto file = readHex(text);
        EXPECT_TRUE(file.flag == Flag::Refused && !file.bin) << reason;
        EXPECT_THAT(file.reason, HasText(reason));
    }
    EXPECT_EQ(intel_hex_file::hex2bin("missing.hex").flag, Flag::NotOpened);
}

class Packaging : public testing::Test
{
protected:
    Packaging()
    {
        QObject::connect(&packager, &Packager::errOut,
                         [this](const QString &text) { errors << text; });
        EXPECT_TRUE(packager.load(writeFile("app.bin", "image")));
    }

    Packager packager{crc_32};
    PackageFields fields{"app.bin", ".", "电机 v1\n", "0x5E7A", "0x0003", "0110", "0x8000000"};
    QStringList errors;
};

TEST_F(Packaging, WritesEveryByteAndReadsItBack)
{
    ASSERT_TRUE(packager.generate(fields));
    const QByteArray body =
        QByteArray("JOXA-VQ  \xB5\xE7\xBB\xFA v1\n").leftJustified(300, ' ') + "image";
    // A gzip file ends with the same CRC-32 and the length, least significant byte first.
    writeFile("summed", body + QByteArray::fromHex("00000008 0110 0003 5E7A 0100 444655 10"));
    const QByteArray crc = runTool("gzip", {"-c", "summed"}).right(8).left(4);
    EXPECT_EQ(readFile("app.dfu"),
              body + QByteArray::fromHex("00000008 1001 0300 7A5E 0001 554644 10") + crc);

    // The tag and the CRC are not checked.
    writeFile("other.dfu", "OTHER" + readFile("app.dfu").mid(5));
    const DfuFile file = readDfuFile("other.dfu", nullptr).value();
    EXPECT_EQ(file.comment, "电机 v1");
    EXPECT_EQ(file.firmware, "image");
    EXPECT_THAT(file.tail, testing::FieldsAre(0x08000000, 0x0110, 0x0003, 0x5E7A));
}

TEST_F(Packaging, FitsTheCommentToItsBytesInGbk)
{
    // The euro sign is one byte, 0x80.
    fields.comment = QString("€").repeated(281);
    ASSERT_TRUE(packager.generate(fields));
    EXPECT_EQ(readFile("app.dfu").left(300),
              "JOXA-VQ  " + QByteArray(280, '\x80') + QByteArray(11, ' '));
}

TEST_F(Packaging, WrapsExactlyTheDataOfAHexFile)
{
    fields.firmwarePath =
        writeFile("app.hex", base0800 + twoBytes + ":020000040801F1\n" + endRecord);
    ASSERT_TRUE(packager.load(fields.firmwarePath));
    ASSERT_TRUE(packager.generate(fields));
    EXPECT_EQ(readDfuFile("app.dfu", nullptr).value().firmware, "\xAA\xBB");
}

TEST_F(Packaging, TheReaderRefusesDamagedFiles)
{
    ASSERT_TRUE(packager.generate(fields));
    const QByteArray good = readFile("app.dfu");
    for (const QByteArray &content : {QByteArray(), good.chopped(1), good.right(319),
                                      QByteArray(good).replace(20, 1, "\x81")}) {
        QString error;
        EXPECT_FALSE(readDfuFile(writeFile("bad.dfu", content), &error)) << content.size();
        EXPECT_THAT(error, HasText("bad.dfu"));
    }
}

TEST_F(Packaging, ABadFieldGivesOneLineAndNoFile)
{
    const std::tuple<QString PackageFields::*, const char *, const char *> cases[] = {
        {&PackageFields::outputFolder, "", "output directory"},
        {&PackageFields::outputFolder, "missing", "File save failed: "},
        {&PackageFields::firmwarePath, "", "firmware's path"},
        {&PackageFields::comment, "😀", "GBK"},
        {&PackageFields::vid, "0x", "[VID]"},
        {&PackageFields::pid, "", "[PID]"},
        {&PackageFields::pid, "0", "[PID]"},
        {&PackageFields::version, "011", "[Ver(BCD)]"},
        {&PackageFields::startAddress, "0x", "[Start Address]"},
    };
    for (const auto &[field, text, error] : cases) {
        PackageFields bad = fields;
        bad.*field = text;
        errors.clear();
        EXPECT_FALSE(packager.generate(bad));
        EXPECT_THAT(errors, ElementsAre(HasText(error)));
    }
    EXPECT_FALSE(platform::exists("app.dfu"));
}

TEST_F(Packaging, LeavesTheFirmwareAloneWhenTheDfuFileIsALinkToIt)
{
    ASSERT_TRUE(QFile::link("app.bin", "app.dfu"));
    EXPECT_FALSE(packager.generate(fields));
    EXPECT_THAT(errors, ElementsAre(HasText("is the firmware file")));
    EXPECT_EQ(readFile("app.bin"), "image");
}

TEST_F(Packaging, AFailedLoadLeavesNoImage)
{
    const std::pair<QString, const char *> cases[] = {
        {"missing.bin", "Failed to open file: missing.bin!"},
        {"missing.hex", "Failed to open file: missing.hex!"},
        {writeFile("app.BIN", "x"), "Illegal file type!"},
        {writeFile("empty.hex", base0800 + endRecord), "The bin data length is 0!"},
        {writeFile("cut.hex", base0800 + twoBytes), "Failed to parse HEX file"},
    };
    for (const auto &[path, error] : cases) {
        errors.clear();
        ASSERT_TRUE(packager.load("app.bin"));
        EXPECT_FALSE(packager.load(path));
        EXPECT_FALSE(packager.generate(fields));
        EXPECT_THAT(errors, ElementsAre(HasText(error), "Please load valid firmware first!"));
    }
}

TEST(InitFile, ReplacesMissingPathsAndRefusesDamage)
{
    const QString path = "Dunfire/config/init.ini";
    writeFile("app.dfu", "");
    writeFile(path, " app.dfu \r\ngone.bin\r\n0");
    EXPECT_THAT(InitFile::load(nullptr).value(), testing::FieldsAre("app.dfu", ".\\", false));
    for (const char *content : {"", "a\nb", "a\nb\nyes"}) {
        writeFile(path, content);
        EXPECT_FALSE(InitFile::load(nullptr)) << content;
    }
}

} // namespace
