#include "Serilo/Serilo.h"
#include "platform/Clock.h"
#include "support/InstalledCopy.h"
#include "support/Sandbox.h"
#include "support/Widgets.h"
#include "support/serial_chip/SerialChip.h"
#include "vq_ae_pkg_tolbe/udata_show/UDataBrowser.h"

#include <QAbstractEventDispatcher>
#include <QtTest>
#include <QtWidgets>

#include <filesystem>

using namespace serilo;
using namespace support;
using testing::AllOf;
using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

namespace {

const QString written = "[ msg ] Data written successfully!";

/// The window, with a chip on its port list whose flash is full of zeros.
class Window : public testing::Test
{
protected:
    Window()
    {
        copyInstallFolder();
        chip.flash.fill(0);
        start();
    }

    void start()
    {
        window.reset();
        window = std::make_unique<Serilo>([this] { return ports; });
        window->show();
        awaitPortList();
    }

    void awaitPortList()
    {
        // The window's timer looks at the ports; a busy machine cannot make this wait run out.
        ASSERT_TRUE(platform::waitUntil([this] { return portList().count() == int(ports.size()); },
                                        60'000));
    }

    void connectToChip()
    {
        click("btnPortOpen");
        click("btn_connectDev");
        ASSERT_THAT(takeLog(), Contains("[ msg ] User option word read successfully."));
        chip.received.clear();
    }

    void load(const QString &name, const QByteArray &content)
    {
        const DialogAnswers answers{choosePath(writeFile(name, content))};
        click("actionLoadFirmware_L");
    }

    void prompt(const QString &action, const QString &text)
    {
        const DialogAnswers answers{[&](QDialog &dialog) {
            child<QLineEdit>(dialog, "le_in").setText(text);
            support::click(dialog, "btn_yes");
        }};
        click(action);
    }

    void drop(const QList<QUrl> &urls)
    {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter({5, 5}, Qt::CopyAction, &data, Qt::LeftButton, {});
        QDropEvent release({5, 5}, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(window.get(), &enter);
        QApplication::sendEvent(window.get(), &release);
    }

    QStringList takeLog()
    {
        QStringList lines = linesOf(*window, "tB_msg");
        get<QTextBrowser>("tB_msg").clear();
        return lines;
    }

    template <typename T>
    T &get(const QString &name)
    {
        return child<T>(*window, name);
    }

    void click(const QString &name) { support::click(*window, name); }
    UDataBrowser &browser() { return get<UDataBrowser>("flash_contents_dis"); }
    QComboBox &portList() { return get<QComboBox>("cbB_portList"); }
    QTabWidget &tabs() { return get<QTabWidget>("tabWidget"); }

    bool canOperate()
    {
        const bool enabled = get<QWidget>("btn_writeFlash").isEnabled();
        EXPECT_EQ(get<QAction>("actionSeriloGo_G").isEnabled(), enabled);
        return enabled;
    }

    SerialChip chip{ChipModel::vq32ex128()};
    std::vector<Port> ports{{chip.portPath(), "A simulated chip with a long description"}};
    std::unique_ptr<Serilo> window;
};

TEST_F(Window, ConnectsProgramsAndReadsBack)
{
    EXPECT_FALSE(canOperate());
    EXPECT_THAT(clippedTexts(*window), IsEmpty());
    connectToChip();
    EXPECT_THAT(linesOf(*window, "tB_info").join('\n'),
                AllOf(HasText("bootloader version:3.1\nDevID: 0X3A01\nMCU: VQ32EX128\n"),
                      HasText("FLASH Size: 128K"), HasText("OPT FLASH Addr: 0X1FFFF800\nOPT"),
                      HasText("[ 00 01 02 03 11 21 31 44 63 73 82 92 79 ]")));

    const QByteArray image = randomBytes(3001);
    type(*window, "le_flashReadAddr", "0x8000400");
    load("app.bin", image);
    click("chb_eraseFlashByFirmware");
    click("btn_writeFlash");
    EXPECT_EQ(takeLog().last(), written);
    EXPECT_TRUE(chip.flash.mid(0x3FF, 3003) == '\0' + image + '\xFF');

    click("btn_clearFirmwareDis");
    type(*window, "le_flashWRLength", "0xBB9");
    click("btn_readFlash");
    EXPECT_TRUE(browser().toBinData() == image);
    EXPECT_EQ(browser().startDisAddr(), 0x8000400U);
    EXPECT_TRUE(canOperate());
}

TEST_F(Window, RunsTheOperationsMenu)
{
    connectToChip();
    const auto erased = [this] { return chip.flash.count('\xFF') >> 10; };
    prompt("actionSeriloEraseSectors_T", "2, 3");
    EXPECT_EQ(erased(), 3);
    prompt("actionSeriloRead_R", "0x80007FF, 2");
    EXPECT_EQ(browser().toBinData(), QByteArray::fromHex("00FF"));
    click("actionSeriloEraseBANK2_C");
    EXPECT_EQ(erased(), 67);
    click("actionSeriloEraseBANK1_B");
    EXPECT_EQ(erased(), 128);
    chip.flash.fill(0);
    click("actionSeriloEraseChip_E");
    EXPECT_EQ(erased(), 128);

    takeLog();
    click("actionSeriloGetVerReadProtectionStatus_V");
    click("actionSeriloGetDevID_M");
    click("actionSeriloGetDevID2_N");
    EXPECT_THAT(takeLog(), ElementsAre("[ msg ] ISP: 0x79, 0x31, 0x0, 0x0, 0x79",
                                       "[ msg ] ISP: DevID:0xe28", "[ msg ] ISP: VQ DevID:0x3a01"));

    prompt("actionSeriloAddWriteProtection_W", "1, [3, 4]");
    EXPECT_THAT(takeLog(), ElementsAre(HasText("for sector ['3', '4'].")));
    click("btn_connectDev");
    EXPECT_TRUE(get<QCheckBox>("chkWRPs_WRP4").isChecked());
    click("actionRemoveAllWrprs_R");
    EXPECT_FALSE(chip.isWriteProtected(4));

    click("btn_connectDev");
    prompt("actionSeriloGo_G", "0x8000100");
    EXPECT_EQ(chip.startedAt, 0x8000100U);
}

TEST_F(Window, ProtectsOnlyTheSectorsThatThePartHas)
{
    chip.options.replace(12, 2, "\x5A\xA5"); // WDG_RELOAD, right after the protection bits.
    const QByteArray before = chip.options;
    connectToChip();
    prompt("actionSeriloAddWriteProtection_W", "1, [15, 16]");
    EXPECT_THAT(takeLog(), ElementsAre(HasText("[ err ] Failed to add write protection")));
    EXPECT_EQ(chip.options, before);

    click("btn_connectDev");
    prompt("actionSeriloAddWriteProtection_W", "1, [0, 15]");
    EXPECT_EQ(chip.options, QByteArray(before).replace(8, 4, "\xFE\x01\x7F\x80"));
}

TEST_F(Window, OffersOnlyTheIdCommandsThatTheChipLists)
{
    SerialChip older(ChipModel::vq32ex128().without(0x03));
    ports = {{older.portPath(), "Older"}};
    start();
    connectToChip();
    EXPECT_THAT(linesOf(*window, "tB_info"), Contains("DevID: [compatible]0XE28"));
    EXPECT_TRUE(get<QAction>("actionSeriloGetDevID_M").isEnabled());
    EXPECT_FALSE(get<QAction>("actionSeriloGetDevID2_N").isEnabled());
    click("btnPortOpen");
    EXPECT_FALSE(get<QAction>("actionSeriloGetDevID_M").isEnabled());
}

TEST_F(Window, LocksAndUnlocksTheChip)
{
    connectToChip();
    click("actionSeriloAdd_RDP");
    click("btn_connectDev");
    EXPECT_EQ(takeLog().last(), "[ err ] ISP: Error reading data from address 0x8000000!");
    EXPECT_FALSE(tabs().isTabEnabled(1));

    click("btn_removeRDP");
    click("btn_connectDev");
    EXPECT_FALSE(chip.isReadProtected());
    EXPECT_TRUE(tabs().isTabEnabled(1));
}

TEST_F(Window, WritesTheOptionBytesThatTheEditorShows)
{
    connectToChip();
    tabs().setCurrentIndex(1);
    click("actionSelectAllWp_S");
    type(*window, "leSValue_WDG_RELOAD", "0x5A");
    click("btn_writeFlash");
    EXPECT_EQ(chip.options, QByteArray::fromHex("A55AFF00 FF00FF00 00FF00FF 5AA5FF00"));

    click("actionSelectNoneWp_C");
    click("btn_readFlash");
    EXPECT_TRUE(get<QCheckBox>("chkWRPs_WRP15").isChecked());

    chip.options.replace(8, 4, QByteArray::fromHex("FF00FF00"));
    tabs().setCurrentIndex(0);
    load("app.bin", "1234");
    click("chb_modifyRwpAfterProgram");
    click("actionSeriloProgram_P");
    EXPECT_TRUE(chip.flash.startsWith("1234"));
    EXPECT_TRUE(chip.isWriteProtected(0));
}

TEST_F(Window, KeepsEditsThroughResizingAndOtherItemWidths)
{
    load("app.bin", randomBytes(301));
    click("chb_enableEdit");
    type(*window, "le_goAddr", "0x8000005");
    click("btn_goAddr");
    QTest::keyClicks(&browser(), "5A");
    const QByteArray edited = randomBytes(301).replace(5, 1, "\x5A");

    // The window looks at its width every 200 ms.
    const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(window.get());
    ASSERT_EQ(timers.size(), 1);
    EXPECT_EQ(timers[0].interval, 200);
    const int rows = browser().blockCount();
    window->resize(2500, 800);
    EXPECT_TRUE(platform::waitUntil([&] { return browser().blockCount() < rows; }, 60'000));
    for (const char *width : {"rab_x4", "rab_x2", "rab_x1"}) {
        click(width);
        EXPECT_EQ(browser().toBinData(), edited) << width;
    }

    QTest::keyClicks(&browser(), "7");
    const QString halfTyped = browser().toPlainText();
    click("rab_x4");
    EXPECT_EQ(browser().toPlainText(), halfTyped);
    EXPECT_TRUE(get<QRadioButton>("rab_x1").isChecked());
}

TEST_F(Window, AnswersBadInputWithOneLineAndSendsNothing)
{
    connectToChip();
    load("app.bin", "1234");
    const auto readWith = [this](const QString &address, const QString &size) {
        type(*window, "le_flashReadAddr", address);
        type(*window, "le_flashWRLength", size);
        click("btn_readFlash");
    };
    const std::function<void()> attempts[] = {
        [&] { readWith("0x", "0x10"); },
        [&] { readWith("0x8000000", "0x123456789"); },
        [&] { readWith("0x8000002", "0x10"); },
        [&] { prompt("actionSeriloRead_R", "0x8000000, 16777217"); },
        [&] { prompt("actionSeriloEraseSectors_T", ", 1"); },
        [&] { prompt("actionSeriloEraseSectors_T", "0, 65535"); },
        [&] { prompt("actionSeriloAddWriteProtection_W", "2, [3, 4]"); },
        [&] { prompt("actionSeriloAddWriteProtection_W", "1, [3, 256]"); },
        [&] { prompt("actionSeriloAddWriteProtection_W", "1, [3, ]"); },
        [&] { drop({}); },
        [&] { drop({QUrl::fromLocalFile(writeFile("image.HEX", ":00000001FF\n"))}); },
        [&] { load("broken.hex", ":0100000000"); },
        [&] { load("huge.bin", QByteArray(largestFirmware + 1, 0)); },
        [&] {
            QFile::remove("LICENSE.LGPLv3");
            click("actionLicense_L");
        },
        [&] {
            QFile::remove("vq_config/config/xml/VQ32EX512.xml");
            get<QComboBox>("cbB_targetMcu")
                .setCurrentIndex(get<QComboBox>("cbB_targetMcu").findText("VQ32EX512"));
            takeLog();
            click("btn_writeFlash");
        }};
    for (const auto &attempt : attempts) {
        SCOPED_TRACE(&attempt - attempts);
        takeLog();
        attempt();
        EXPECT_THAT(takeLog(), ElementsAre(HasText("[ err ]")));
        EXPECT_EQ(browser().toBinData(), "1234");
        EXPECT_EQ(chip.received, "");
    }
}

TEST_F(Window, WritesTheImageThatItBeganWith)
{
    connectToChip();
    load("first.bin", randomBytes(500));
    chip.beforeReply(3, [this] {
        EXPECT_FALSE(canOperate());
        EXPECT_FALSE(get<QWidget>("cbB_targetMcu").isEnabled());
        drop({QUrl::fromLocalFile(writeFile("second.bin", "1234"))});
    });
    click("btn_writeFlash");
    EXPECT_TRUE(chip.flash.startsWith(randomBytes(500)));
    EXPECT_EQ(browser().toBinData(), "1234");
}

TEST_F(Window, WritesTheOptionBytesThatItBeganWith)
{
    connectToChip();
    const QByteArray options = chip.options;
    load("app.bin", randomBytes(500));
    click("chb_modifyRwpAfterProgram");
    chip.beforeReply(5, [this] { click("actionSelectAllWp_S"); });
    click("btn_writeFlash");
    EXPECT_EQ(takeLog().last(), "[ msg ] User option word programming successful.");
    EXPECT_EQ(chip.options, options);

    tabs().setCurrentIndex(1);
    chip.beforeReply(1, [this] { click("actionSelectNoneWp_C"); });
    click("btn_writeFlash");
    EXPECT_TRUE(chip.isWriteProtected(0));
    EXPECT_TRUE(chip.isWriteProtected(15));
}

TEST_F(Window, FollowsAPortThatIsReopenedOrLostInMidOperation)
{
    connectToChip();
    load("app.bin", randomBytes(500));
    chip.beforeReply(4, [this] {
        click("btnPortOpen");
        click("btnPortOpen");
        EXPECT_FALSE(canOperate());
    });
    click("btn_writeFlash");
    EXPECT_THAT(takeLog(), AllOf(Contains(HasText("Error writing")), Not(Contains(written))));
    EXPECT_TRUE(canOperate());

    click("btn_connectDev");
    chip.failAt(4, Fault::Vanish);
    click("btn_writeFlash");
    EXPECT_THAT(takeLog(), Contains("[ err ] ISP: Serial port error!"));
    EXPECT_FALSE(canOperate());
    EXPECT_FALSE(get<QPushButton>("btnPortOpen").isChecked());
}

TEST_F(Window, EndsAnOperationWhenItIsClosed)
{
    connectToChip();
    chip.beforeReply(4, [this] { window->close(); });
    click("btn_readFlash");
    EXPECT_THAT(takeLog(), Each(HasText("[ err ]")));
    EXPECT_LT(chip.received.size(), 30);
}

TEST_F(Window, RemembersItsChoicesAndKeepsThePortWhenOthersCome)
{
    get<QComboBox>("cbB_targetMcu")
        .setCurrentIndex(get<QComboBox>("cbB_targetMcu").findText("VQ32EX512"));
    EXPECT_EQ(get<QLineEdit>("le_flashWRLength").text(), "0X7F000");
    get<QComboBox>("cB_baud").setCurrentText("57600");
    click("btnPortOpen");
    click("btn_connectDev");

    ports.insert(ports.begin(), {"ttyACM0", "Other"});
    start();
    EXPECT_EQ(get<QComboBox>("cbB_targetMcu").currentText(), "VQ32EX512");
    EXPECT_EQ(get<QComboBox>("cB_baud").currentText(), "57600");
    EXPECT_THAT(portList().currentText(), HasText(chip.portPath()));

    portList().setCurrentIndex(1);
    ports.push_back({"ttyUSB1", "Third"});
    awaitPortList();
    EXPECT_EQ(portList().currentText(), "ttyACM0:Other");
}

TEST_F(Window, SavesFirmwareAndOpensItFromTheHistory)
{
    const auto save = [this](const QString &name, const QString &filter) {
        const DialogAnswers answers{choosePath(QDir::current().filePath(name), filter)};
        click("actionSave_As_S");
    };
    load("app.bin", randomBytes(100));
    save("copy.hex", "hex file(*.hex)");
    save("copy.bin", "bin file (*.bin)");
    runTool("objcopy", {"-I", "ihex", "-O", "binary", "copy.hex", "check.bin"});
    EXPECT_EQ(readFile("check.bin"), randomBytes(100));
    EXPECT_EQ(readFile("copy.bin"), randomBytes(100));
    {
        const FullDisk full(10);
        save("short.bin", "bin file (*.bin)");
    }
    EXPECT_EQ(takeLog().last(), "[ err ] File creation failed!");
    EXPECT_FALSE(QFile::exists("short.bin"));

    const QMenu &history = get<QMenu>("menuHistory_Firmware_H");
    ASSERT_EQ(history.actions().size(), 4);
    click("btn_clearFirmwareDis");
    history.actions().at(1)->trigger();
    EXPECT_EQ(browser().toBinData(), randomBytes(100));
    EXPECT_EQ(get<QLineEdit>("le_goAddr").text(), "0x8000000");

    QFile::remove("app.bin");
    history.actions().at(2)->trigger();
    EXPECT_THAT(takeLog().last(), HasText("app.bin was not fonud"));
    EXPECT_EQ(history.actions().size(), 3);
    click("actionClear_history_I");
    EXPECT_EQ(history.actions().size(), 1);
}

TEST_F(Window, ShowsItsHelpInBothLanguages)
{
    const OpenedDocuments opened;
    const auto expectShown = [this](const char *action, const char *title, const char *text) {
        const DialogAnswers answers{expectBox(title, text)};
        click(action);
    };
    expectShown("actionAbout_software_S", "About Serilo", "1.3.0.7");
    expectShown("actionAboutQt_A", "About Qt", "5.15");
    expectShown("actionLicense_L", "LGPL v3", "LESSER");
    expectShown("actionVerHistory_H", "Update history", "Serilo 1.3.0.7");
    click("actionUser_manual_D");

    // The window goes before its restart is due, which would start this test again.
    expectShown("actionzh_cn_Z", "Language", "restart");
    start();
    EXPECT_EQ(window->windowTitle(), "Serilo");
    EXPECT_EQ(get<QPushButton>("btn_connectDev").text(), "连接(&C)");
    EXPECT_THAT(clippedTexts(*window), IsEmpty());
    expectShown("actionVerHistory_H", "更新历史", "选项字节");
    click("actionUser_manual_D");
    EXPECT_THAT(opened.paths, ElementsAre(HasText("user manual.pdf"), HasText("用户手册.pdf")));

    click("btnPortOpen");
    click("btn_connectDev");
    tabs().setCurrentIndex(1);
    click("btn_writeFlash");
    EXPECT_EQ(takeLog().last(), "[ msg ] 用户选项字编程成功。");
}

TEST_F(Window, WritesNoOptionBytesThatItHasNotReadFromTheChipThatGetsThem)
{
    const QString refused = "[ err ] The option bytes shown were not read from this chip, so none "
                            "were written: read the option bytes first!";
    const auto holdUserData = [this](char byte) {
        chip.options.replace(4, 2, QByteArray(1, byte) + char(~byte));
    };
    const auto select = [this](const QString &part) {
        auto &parts = get<QComboBox>("cbB_targetMcu");
        parts.setCurrentIndex(parts.findText(part));
    };
    const std::pair<const char *, std::function<void()>> situations[] = {
        {"a failed option read at Connect",
         [&] {
             connectToChip();
             chip.failAt(8, Fault::Garble);
             click("btn_connectDev");
             EXPECT_THAT(takeLog(), Contains("[ err ] Failed to read user option words!"));
         }},
        {"a read of the option bytes that fails after a good one",
         [&] {
             connectToChip();
             tabs().setCurrentIndex(1);
             chip.failAt(2, Fault::Garble); // The data.
             click("btn_readFlash");
             EXPECT_THAT(takeLog(), Contains("[ err ] Failed to read user option words!"));
             tabs().setCurrentIndex(0);
         }},
        {"a Connect that fails",
         [&] {
             connectToChip();
             chip.failAt(1, Fault::Garble); // The reply to Get.
             click("btn_connectDev");
             EXPECT_THAT(takeLog(), Contains("[ msg ] Please reset the MCU and try again."));
         }},
        {"no Connect", [&] { click("btnPortOpen"); }},
        {"a reopened port",
         [&] {
             connectToChip();
             click("btnPortOpen");
             click("btnPortOpen");
         }},
        {"another part",
         [&] {
             connectToChip();
             select("VQ32EX512");
         }},
        {"another part and back",
         [&] {
             connectToChip();
             select("VQ32EX512");
             select("VQ32EX128");
         }},
    };
    for (const auto &[situation, reach] : situations) {
        SCOPED_TRACE(situation);
        start();
        holdUserData('\x4A');
        reach();
        // Another chip, or this one changed by another tool: what the window read is not on it.
        holdUserData('\x5B');
        const QByteArray options = chip.options;
        chip.flash.fill('\xFF');
        load("app.bin", "1234");
        get<QCheckBox>("chb_eraseFlashBeforeProgram").setChecked(false);
        get<QCheckBox>("chb_modifyRwpAfterProgram").setChecked(true);
        takeLog();
        click("btn_writeFlash");
        const QStringList log = takeLog();
        EXPECT_THAT(log, Contains(written));
        EXPECT_EQ(log.last(), refused);
        EXPECT_TRUE(chip.flash.startsWith("1234"));

        tabs().setCurrentIndex(1);
        click("btn_writeFlash");
        EXPECT_THAT(takeLog(), ElementsAre(refused));
        EXPECT_EQ(chip.options, options);

        select("VQ32EX128");
        click("btn_readFlash");
        type(*window, "leSValue_WDG_RELOAD", "0x5A");
        click("btn_writeFlash");
        EXPECT_EQ(chip.options, QByteArray(options).replace(12, 2, "\x5A\xA5"));
    }
}

/// A change of language starts the program again, or says why not, which ends the wait.
void expectStartsAgain(Serilo &window)
{
    const DialogAnswers answers{expectBox("Language", "restart")};
    click(window, "actionzh_cn_Z");
    const auto refused = [&] { return linesOf(window, "tB_msg").size() > 1; };
    const auto started = [] { return std::filesystem::exists(startedAsProgram); };
    platform::waitUntil([&] { return started() || refused(); }, 60'000);
    EXPECT_TRUE(started()) << linesOf(window, "tB_msg").join('\n').toStdString();
}

TEST(SeriloProgram, StartsAgainAfterAChangeOfLanguageInAFolderWhoseNameIsNotText)
{
    if (!runsInstalledInFolderNamedInGbk())
        return;
    Serilo window;
    window.show();
    expectStartsAgain(window);
}

TEST(SeriloProgram, StartsAgainAfterItsInstallFolderIsRenamedToText)
{
    if (!runsInstalledInFolderNamedInGbk())
        return;
    // Qt keeps the path by which it first found the executable, as the folder was named then.
    Serilo window;
    window.show();
    const std::filesystem::path folder = std::filesystem::current_path();
    std::filesystem::rename(folder, folder.parent_path() / "renamed");
    expectStartsAgain(window);
}

TEST(SeriloProgram, StartsAgainAfterItsExecutableIsReplaced)
{
    if (!runsInstalledInFolderNamedInGbk())
        return;
    // As an update replaces it while it runs, after which the system calls the old one deleted.
    Serilo window;
    window.show();
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe");
    std::filesystem::copy_file(executable, "replacement");
    std::filesystem::rename("replacement", executable);
    expectStartsAgain(window);
}

TEST(SeriloProgram, SpeaksChineseAndOpensItsManualInAFolderWhoseNameIsNotText)
{
    if (!runsInstalledInFolderNamedInGbk())
        return;
    ASSERT_TRUE(UsrSetting(UsrSetting::Form::Full).changeLanguage("zh_cn"));
    Serilo window;
    window.show();
    EXPECT_EQ(child<QPushButton>(window, "btn_connectDev").text(), "连接(&C)");
    {
        const DialogAnswers answers{expectBox("更新历史", "选项字节")};
        click(window, "actionVerHistory_H");
    }
    const OpenedDocuments opened;
    click(window, "actionUser_manual_D");
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_TRUE(namesAFile(opened.urls[0])) << opened.urls[0].toEncoded().toStdString();
    EXPECT_THAT(linesOf(window, "tB_msg"), IsEmpty());
}

} // namespace
