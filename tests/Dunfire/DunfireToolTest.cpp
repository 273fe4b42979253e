#include "Dunfire/DunfireTool.h"

#include "platform/Clock.h"
#include "support/Sandbox.h"
#include "support/Widgets.h"
#include "support/dfu/SimulatedDfuDevice.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

#include <filesystem>

using namespace dunfire;
using namespace support;
using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr char initFile[] = "Dunfire/config/init.ini";

void answer(const QWidget &window, const QString &control, const DialogAnswers::Answer &reply)
{
    const DialogAnswers answers{reply};
    click(window, control);
}

std::vector<DfuFileMaker *> openMakers()
{
    std::vector<DfuFileMaker *> makers;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *maker = qobject_cast<DfuFileMaker *>(widget))
            makers.push_back(maker);
    }
    return makers;
}

/// The window in a fresh install folder, with two devices on the bus.
class DunfireWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        copyInstallFolder();
        twin.description.address = 6;
        twin.description.bcdDevice = 0x0005;
        start();
    }

    void start()
    {
        QString error;
        const Crc32 crc_32 = loadCrc32(&error);
        ASSERT_TRUE(crc_32) << error.toStdString();
        window.emplace(crc_32, directBus({&device, &twin}));
        window->show();
    }

    /// Makes app.dfu of the image in the maker, and loads it.
    void makeAndLoad()
    {
        click(*window, "btn_MakeDfuFile");
        const DfuFileMaker &maker = *openMakers().at(0);
        answer(maker, "btn_loadFirmware", choosePath(writeFile("app.bin", image)));
        answer(maker, "btn_savePathSel", choosePath(QDir::currentPath()));
        child<QTextEdit>(maker, "tE_usrInfo").setPlainText("<b>电机</b>");
        type(maker, "le_AppFirmwareStartAddr", "0x8003000");
        click(maker, "btnMakeFile");
        EXPECT_THAT(linesOf(maker, "tbMsg"),
                    ElementsAre(HasText("] : DFU File CRC: 0x"),
                                HasText("] : Successfully generated DFU file: ")));
        answer(*window, "btnSelDfuFile", choosePath(QDir::current().filePath("app.dfu")));
    }

    QStringList texts(const QStringList &fields)
    {
        QStringList result;
        for (const QString &name : fields)
            result << child<QLineEdit>(*window, name).text();
        return result;
    }

    QStringList log() { return linesOf(*window, "tB_Msg"); }

    const ClockSpeed speed{1000};
    const QByteArray image = randomBytes(3000);
    SimulatedDfuDevice device;
    SimulatedDfuDevice twin;
    std::optional<DunfireTool> window;
};

TEST_F(DunfireWindow, MakesLoadsAndUpgradesTheChosenDevice)
{
    makeAndLoad();
    EXPECT_THAT(
        texts({"le_writeStartAddr", "le_VID_Firmware", "le_PID_Firmware", "le_Ver_Firmware"}),
        ElementsAre("0x08003000", "0x5E7A", "0x0003", "1.10"));
    EXPECT_THAT(linesOf(*window, "tbDfuFileUsrInfo"), ElementsAre("<b>电机</b>"));

    click(*window, "btn_getDfuDev");
    child<QComboBox>(*window, "cB_DfuDevList")
        .setCurrentText("VQ32 DFU Bootloader[bus:1, address:6]");
    EXPECT_THAT(texts({"le_VID_DfuMode", "le_PID_DfuMode", "le_Ver_DfuMode",
                       "le_startBlockIndexForRead", "le_endBlockIndexForRead"}),
                ElementsAre("0X5E7A", "0X3", "0.05", "12", "127"));
    click(*window, "btn_Update");

    EXPECT_EQ(log().last(), "[ msg ] Upgrade complete!");
    EXPECT_THAT(log().filter("[ err ]"), IsEmpty());
    EXPECT_EQ(twin.flashAt(twin.applicationStart, image.size()), image);
    EXPECT_EQ(device.flash(), SimulatedDfuDevice().flash());
    const auto &progress = child<QProgressBar>(*window, "pBReadAndWrite");
    EXPECT_EQ(std::pair(progress.value(), progress.maximum()), std::pair(6, 6));
    EXPECT_THAT(clippedTexts(*window), IsEmpty());
    EXPECT_THAT(clippedTexts(*openMakers().at(0)), IsEmpty());
}

TEST_F(DunfireWindow, ReadsTheCheckedMemoryAndExits)
{
    click(*window, "btn_getDfuDev");
    const auto &memories = child<QListWidget>(*window, "lw_mem_list");
    qobject_cast<QRadioButton *>(memories.itemWidget(memories.item(1)))->click();
    EXPECT_THAT(texts({"le_startBlockIndexForRead", "le_endBlockIndexForRead"}),
                ElementsAre("0", "0"));

    click(*window, "chB_Verify");
    type(*window, "le_endBlockIndexForRead", "99999999999");
    const QString path = QDir::current().filePath("read.bin");
    answer(*window, "btn_ReadFirmware", choosePath(path));
    EXPECT_EQ(readFile(path), device.memories[1].bytes);
    EXPECT_THAT(texts({"le_endBlockIndexForRead"}), ElementsAre("0"));
    EXPECT_EQ(readFile(initFile), ".\\\n" + path.toUtf8() + "\n0");

    click(*window, "btnExitDFU");
    EXPECT_FALSE(device.isAttached);
    EXPECT_EQ(child<QComboBox>(*window, "cB_DfuDevList").count(), 1);
    start();
    EXPECT_FALSE(child<QAbstractButton>(*window, "chB_Verify").isChecked());
}

TEST_F(DunfireWindow, SaysWhatIsMissing)
{
    // Each line of the log waits a millisecond on the clock, so that it shows at once.
    const auto waitedBefore = platform::timeWaited();
    click(*window, "btn_ReadFirmware");
    click(*window, "btnExitDFU");
    EXPECT_THAT(log(),
                ElementsAre(HasText("No DFU device selected"), HasText("No DFU device selected")));
    EXPECT_EQ(platform::timeWaited() - waitedBefore, 2ms);

    click(*window, "btn_getDfuDev");
    makeAndLoad();
    click(*window, "btn_ClrMsg");
    type(*window, "le_PID_Firmware", "0x");
    const auto waitedForLines = platform::timeWaited();
    click(*window, "btn_Update");
    EXPECT_EQ(platform::timeWaited() - waitedForLines, 2ms); // an error and a notice
    answer(*window, "btnSelDfuFile",
           choosePath(writeFile("cut.dfu", readFile("app.dfu").left(1000))));
    click(*window, "btn_Update");
    const QString reload = "[ msg ] Reload the DFU file to automatically obtain this parameter!";
    EXPECT_THAT(
        log(),
        ElementsAre("[ err ] Please enter the correct [PID] of DFU file first (Example: 0x0003)!",
                    reload, HasText("Not a DFU file"),
                    "[ err ] [Start Address] format error: , Example: 0x8003000!", reload));
    EXPECT_THAT(device.requests, ElementsAre("GETSTATUS"));
}

TEST_F(DunfireWindow, LocksItsControlsAndStopsWhenClosed)
{
    makeAndLoad();
    click(*window, "btn_getDfuDev");
    device.faultFor = [&](const QString &request) {
        if (request.startsWith("DNLOAD")) {
            for (const char *name : {"btn_Update", "btnSelDfuFile", "cB_DfuDevList", "lw_mem_list"})
                EXPECT_FALSE(child<QWidget>(*window, name).isEnabled()) << name;
            window->close();
        }
        return SimulatedDfuDevice::Fault::None;
    };
    click(*window, "btn_Update");
    EXPECT_EQ(device.requests.last(), "DNLOAD 2 1024");
    EXPECT_THAT(log(), IsEmpty());
    EXPECT_TRUE(openMakers().at(0)->isVisible());
}

TEST_F(DunfireWindow, TheMakerCutsALongCommentAndIsReplacedByTheNext)
{
    click(*window, "btn_MakeDfuFile");
    auto &comment = child<QTextEdit>(*openMakers().at(0), "tE_usrInfo");
    const auto &counter = child<QLabel>(*openMakers().at(0), "label");
    comment.setPlainText('a' + QString("电").repeated(140));
    EXPECT_EQ(counter.text(), "Custom comment information (1 bytes remaining)");
    comment.insertPlainText("bc");
    EXPECT_EQ(comment.toPlainText(), 'a' + QString("电").repeated(139) + 'b');
    // The euro sign is one byte in GBK.
    comment.setPlainText(QString("€").repeated(280));
    EXPECT_EQ(comment.toPlainText(), QString("€").repeated(280));
    EXPECT_EQ(counter.text(), "Custom comment information (0 bytes remaining)");

    click(*window, "btn_MakeDfuFile");
    ASSERT_EQ(openMakers().size(), 1U);
    EXPECT_TRUE(child<QTextEdit>(*openMakers()[0], "tE_usrInfo").document()->isEmpty());
}

TEST_F(DunfireWindow, TheMakerPutsAHexFilesImageWhereTheFileSays)
{
    click(*window, "btn_MakeDfuFile");
    const DfuFileMaker &maker = *openMakers().at(0);
    const QByteArray hex = ":020000040800F2\n:020000040801F1\n:02400000AABB59\n:00000001FF\n";
    answer(maker, "btn_loadFirmware", choosePath(writeFile("app.hex", hex)));
    EXPECT_EQ(child<QLineEdit>(maker, "le_AppFirmwareStartAddr").text(), "0x8014000");
    answer(maker, "btn_savePathSel", choosePath(QDir::currentPath()));
    click(maker, "btnMakeFile");
    answer(*window, "btnSelDfuFile", choosePath(QDir::current().filePath("app.dfu")));
    EXPECT_EQ(child<QLineEdit>(*window, "le_writeStartAddr").text(), "0x08014000");

    // A binary file leaves the address to the user.
    answer(maker, "btn_loadFirmware", choosePath(writeFile("app.bin", image)));
    EXPECT_EQ(child<QLineEdit>(maker, "le_AppFirmwareStartAddr").text(), "0x8014000");
}

TEST_F(DunfireWindow, EveryHelpEntryWorks)
{
    answer(*window, "actionAboutSoftware", expectBox("About Software", "version: V1.0.2.1."));
    answer(*window, "actionAboutQt", expectBox("About Qt", qVersion()));
    answer(*window, "actionLicence", expectBox("LGPL v3 protocol", "LESSER"));
    answer(*window, "actionUpdateHistory", expectBox("Update history", "Dunfire V1.0.2.1"));
    const OpenedDocuments opened;
    click(*window, "actionUserManual");
    EXPECT_THAT(opened.paths, ElementsAre(HasText("VQ USB DFU工具用户手册.pdf")));
    EXPECT_THAT(log(), IsEmpty());
}

TEST_F(DunfireWindow, StartsWithoutItsSettings)
{
    QFile::remove(initFile);
    start();
    EXPECT_THAT(
        log(), ElementsAre("[ err ] Failed to load configuration file: No such file or directory"));
    EXPECT_TRUE(child<QAbstractButton>(*window, "chB_Verify").isChecked());
    EXPECT_FALSE(QFile::exists(initFile));
}

TEST(DunfireProgram, DoesNotStartWithoutCrc32)
{
    QProcess program;
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(suiteFolder() + "/dunfire", QStringList());
    ASSERT_TRUE(
        platform::waitUntil([&] { return program.state() == QProcess::NotRunning; }, 30'000));
    EXPECT_EQ(program.exitCode(), EXIT_FAILURE);
    EXPECT_THAT(program.readAll(), HasText("Dunfire/dlls/crc32"));
}

TEST(DunfireProgram, LoadsCrc32InAFolderWhoseNameIsNotText)
{
    const FolderNamedInGbk folder;
    const std::filesystem::path library = "Dunfire/dlls/libcrc32.so";
    std::filesystem::create_directories(library.parent_path());
    std::filesystem::copy_file(std::filesystem::path(suiteFolder().toStdString()) / library,
                               library);
    QString error;
    EXPECT_TRUE(loadCrc32(&error)) << error.toStdString();
}

TEST(DunfireProgram, OpensItsManualInAFolderWhoseNameIsNotText)
{
    const FolderNamedInGbk folder;
    copyInstallFolder();
    QString error;
    const Crc32 crc_32 = loadCrc32(&error);
    ASSERT_TRUE(crc_32) << error.toStdString();
    DunfireTool window(crc_32, directBus({}));
    const OpenedDocuments opened;
    click(window, "actionUserManual");
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_TRUE(namesAFile(opened.urls[0])) << opened.urls[0].toEncoded().toStdString();
}

} // namespace
