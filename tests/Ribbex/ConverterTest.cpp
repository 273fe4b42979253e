#include "Ribbex/Converter.h"

#include "support/Testing.h"
#include "vq_ae_pkg_tolbe/cbytrel/hex386v.h"

#include <QDir>

using namespace ribbex;
using namespace support;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

QByteArray hexText(int size, quint32 address = 0x08000000)
{
    return hex386v::binDataToHex386FormatStr(randomBytes(size), address);
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

class ConverterTest : public testing::Test
{
protected:
    bool convert(const QString &path)
    {
        messages.clear();
        errors.clear();
        Converter converter;
        QObject::connect(&converter, &Converter::msgOut, [&](auto &text) { messages << text; });
        QObject::connect(&converter, &Converter::errOut, [&](auto &text) { errors << text; });
        return converter.convert(path, options);
    }

    Options options;
    QStringList messages;
    QStringList errors;
};

TEST_F(ConverterTest, BinaryImageEqualsObjcopys)
{
    // Two pieces with a gap between them, the higher one first and across a 64 KiB boundary.
    QByteArray high = hexText(200, 0x0800FFC0);
    high.truncate(high.indexOf(":00000001FF"));
    writeFile("app.hex", high + hexText(99, 0x08000100));

    ASSERT_TRUE(convert("app.hex"));

    runTool("objcopy", {"-I", "ihex", "-O", "binary", "--gap-fill=0xFF", "app.hex", "their.bin"});
    EXPECT_EQ(readFile("app_data.bin"), readFile("their.bin"));
    EXPECT_THAT(errors, IsEmpty());
}

TEST_F(ConverterTest, NamesItsOutputsAfterTheInput)
{
    ASSERT_TRUE(convert(writeFile("v1.0/固件 a.b.hex", hexText(8))));
    EXPECT_THAT(messages, ElementsAre("固件 a.b_assic_little_32bits.txt generated successfully!",
                                      "固件 a.b_fpga_little_32bits.txt generated successfully!"));
    EXPECT_THAT(filesIn("v1.0"),
                ElementsAre("固件 a.b.hex", "固件 a.b_assic_little_32bits.txt", "固件 a.b_data.bin",
                            "固件 a.b_fpga_little_32bits.txt"));

    options.shape = {Width::Bits8, Endian::Big};
    options.binaryExtension = "";
    options.writeFormattedText = false;
    ASSERT_TRUE(convert(writeFile("v2.0/app", hexText(8))));
    EXPECT_THAT(filesIn("v2.0"), ElementsAre("app", "app_data", "app_fpga_big_8bits.txt"));

    options.writeFpgaText = false;
    ASSERT_TRUE(convert(writeFile("v3.0/app.hex", hexText(8))));
    EXPECT_THAT(filesIn("v3.0"), ElementsAre("app.hex", "app_data"));
#ifndef Q_OS_WIN
    // As a dialog gives it on Linux, where the backslash belongs to the folder's name.
    ASSERT_TRUE(convert(writeFile(R"(p\q/app.hex)", hexText(8))));
    EXPECT_THAT(filesIn(R"(p\q)"), ElementsAre("app.hex", "app_data"));
    EXPECT_FALSE(QDir("p").exists());
#endif
    EXPECT_THAT(messages, IsEmpty());
}

TEST_F(ConverterTest, BadInputTouchesNoOutput)
{
    writeFile("cut.hex", hexText(64).left(100));
    writeFile("odd.hex", hexText(5));
    writeFile("cut_data.bin", "old");
    const QStringList before = filesIn(".");
    options.shape.width = Width::Bits8;

    const std::pair<QString, QString> cases[] = {
        {"", "Please load hex file first!"},
        {"gone.hex", "Failed to open hex file: No such file or directory!"},
        {"cut.hex", "Failed to parse the file!"},
        {"odd.hex",
         "The length of the character string obtained after HEX conversion is not a multiple of 2!"},
    };
    for (const auto &[path, error] : cases) {
        EXPECT_FALSE(convert(path));
        EXPECT_THAT(errors, ElementsAre(error));
    }
    EXPECT_EQ(filesIn("."), before);
    EXPECT_EQ(readFile("cut_data.bin"), "old");
}

TEST_F(ConverterTest, RefusesOutputsThatLandOnTheInputOrOnEachOther)
{
    const QByteArray input = hexText(8);
    writeFile("app.hex", input);
    QDir().mkdir("app_data");
    QDir().mkdir("elsewhere");
    const struct
    {
        const char *extension, *link, *target;
    } cases[] = {
        {"/../app.hex", nullptr, nullptr},
        {"/../app_fpga_little_32bits.txt", nullptr, nullptr},
        {".bin", "app_data.bin", "app.hex"},
        {".bin", "app_assic_little_32bits.txt", "app_fpga_little_32bits.txt"},
        {".bin", "app_assic_little_32bits.txt", "elsewhere/../app_data.bin"},
    };
    for (const auto &[extension, link, target] : cases) {
        SCOPED_TRACE(std::string(extension) + ", " + (link ? link : ""));
        if (link) {
            ASSERT_TRUE(QFile::link(target, link));
        }
        const QStringList before = filesIn(".");
        options.binaryExtension = extension;
        EXPECT_FALSE(convert(QDir().absoluteFilePath("app.hex")));
        EXPECT_THAT(errors, ElementsAre(HasText("is the input file or another output file!")));
        EXPECT_EQ(filesIn("."), before);
        EXPECT_EQ(readFile("app.hex"), input);
        if (link)
            QFile::remove(link);
    }
}

TEST_F(ConverterTest, HalfAWordAt32BitsLeavesOnlyTheBinary)
{
    writeFile("app.hex", hexText(6));
    EXPECT_FALSE(convert("app.hex"));
    EXPECT_THAT(errors, ElementsAre("Error: HEX character count is not an integer multiple of 8!"));
    EXPECT_THAT(filesIn("."), ElementsAre("app.hex", "app_data.bin"));

    options.shape.width = Width::Bits16;
    EXPECT_TRUE(convert("app.hex"));
}

TEST_F(ConverterTest, FullDiskIsReportedAndKeepsTheOldOutput)
{
    writeFile("app.hex", hexText(1000));
    writeFile("app_data.bin", "old");
    writeFile("app_assic_little_32bits.txt", "old");
    const QStringList before = filesIn(".");
    const auto convertWithRoom = [&](int room) {
        const FullDisk disk(room);
        return convert("app.hex");
    };

    EXPECT_FALSE(convertWithRoom(500));
    EXPECT_THAT(errors, ElementsAre("Failed to generate binary file: File too large.",
                                    "File name: app_data.bin."));
    EXPECT_EQ(readFile("app_data.bin"), "old");

    // Enough for the binary and for the FPGA text, which must not be tried after a failure.
    EXPECT_FALSE(convertWithRoom(2500));
    EXPECT_THAT(errors,
                ElementsAre("Failed to create or open file:\r\n app_assic_little_32bits.txt!"));
    EXPECT_THAT(messages, IsEmpty());
    EXPECT_EQ(readFile("app_assic_little_32bits.txt"), "old");
    EXPECT_EQ(filesIn("."), before);
}

} // namespace
