#include "Ribbex/HexTool.h"

#include "platform/Clock.h"
#include "support/InstalledCopy.h"
#include "support/Sandbox.h"
#include "support/Widgets.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

using namespace ribbex;
using namespace support;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

const QByteArray eightBytes = ":080000000102030405060708D4\n:00000001FF\n";

void setLanguage(const QString &language)
{
    ASSERT_TRUE(UsrSetting(UsrSetting::Form::Reduced).changeLanguage(language));
}

void load(HexTool &window, const DialogAnswers::Answer &answer)
{
    const DialogAnswers answers{answer};
    click(window, "pushButton_LoadImageData");
}

void expectHelp(HexTool &window, const QString &action, const QString &title, const QString &text)
{
    const DialogAnswers answers{expectBox(title, text)};
    click(window, action);
}

QStringList logOf(const HexTool &window)
{
    return linesOf(window, "tBMsg");
}

TEST(HexTool, ConvertsTheLoadedFileWithTheChosenOptions)
{
    HexTool window;
    click(window, "pushButton_par");
    EXPECT_THAT(logOf(window), ElementsAre("[ err ]: Please load hex file first!"));
    click(window, "btnClearMsg");

    const QString path = writeFile("<b>app.hex", eightBytes);
    load(window, choosePath(path));
    load(window, cancel());
    EXPECT_EQ(child<QLineEdit>(window, "lineEdit_filePath").text(), path);
    type(window, "lineEdit_filePath", "other.hex");
    click(window, "pushButton_par");
    EXPECT_THAT(logOf(window),
                ElementsAre("[ msg ]: <b>app_assic_little_32bits.txt generated successfully!",
                            "[ msg ]: <b>app_fpga_little_32bits.txt generated successfully!"));
    EXPECT_EQ(readFile("<b>app_data.bin").toHex(), "0102030405060708");

    // Each step changes one more control, so that no two of them can be mixed up.
    const struct
    {
        const char *control;
        QString file;
        QByteArray ending;
    } steps[] = {
        {"radioButton_16bits", "little_16bits", "={\n0x0201, 0x0403, 0x0605, 0x0807, \n};\n"},
        {"radioButton_endian_big", "big_16bits", "={\n0x0102, 0x0304, 0x0506, 0x0708, \n};\n"},
        {"checkBox_genArr", "big_16bits", "*/\n0x0102, 0x0304, 0x0506, 0x0708, "},
        {"checkBox_ad0x", "big_16bits", "*/\n0102, 0304, 0506, 0708, "},
        {"checkBox_ad_dh", "big_16bits", "*/\n0102 0304 0506 0708 "},
        {"radioButton_8bits", "big_8bits", "*/\n01 02 03 04 05 06 07 08 "},
        {"checkBox_ad_space", "big_8bits", "*/\n0102030405060708"},
    };
    for (const auto &[control, file, ending] : steps) {
        click(window, control);
        click(window, "pushButton_par");
        EXPECT_EQ(readFile("<b>app_assic_" + file + ".txt").right(ending.size()), ending);
    }

    type(window, "lineEdit_FileExtName", ".img");
    for (const char *control :
         {"btnClearMsg", "checkBox_assic_txt", "pushButton_par", "checkBox_fpga", "pushButton_par"})
        click(window, control);
    EXPECT_THAT(logOf(window), ElementsAre(HasText("_fpga_big_8bits.txt")));
    EXPECT_TRUE(QFile::exists("<b>app_data.img"));
}

TEST(HexTool, FirstStartIsInTheLocalesLanguageAndEveryHelpEntryWorks)
{
    copyInstallFolder();
    HexTool window;
    EXPECT_EQ(UsrSetting(UsrSetting::Form::Reduced).language(), "en");
    EXPECT_EQ(window.windowTitle(), "VQ Corvantix | Hex file parser");
    EXPECT_THAT(clippedTexts(window), IsEmpty());
    EXPECT_EQ(window.size(), QSize(926, 469));
    EXPECT_FALSE(window.windowIcon().pixmap(32).isNull());

    expectHelp(window, "actionAbout_Qt_A", "About Qt", QString("Qt version: ") + qVersion());
    expectHelp(window, "actionLicence_L", "LGPL v3 protocol", "LESSER GENERAL PUBLIC LICENSE");
    expectHelp(window, "actionUpdate_history_H", "Update history", "Converts an Intel HEX file");
    expectHelp(window, "actionAbout_software_S", "Software information", "1.0.4.1");
    const OpenedDocuments opened;
    const QString manual = writeFile("Ribbex/doc/Hex file parsing tool user manual.pdf", "%PDF");
    click(window, "actionUser_manual_D");
    EXPECT_THAT(opened.paths, ElementsAre(manual));
    EXPECT_THAT(logOf(window), IsEmpty());
}

TEST(HexTool, SpeaksChinese)
{
    copyInstallFolder();
    setLanguage("zh_cn");
    HexTool window;
    EXPECT_EQ(window.windowTitle(), "VQ Corvantix | Hex 文件解析器");
    EXPECT_EQ(child<QPushButton>(window, "pushButton_par").text(), "解析文件");
    EXPECT_THAT(clippedTexts(window), IsEmpty());

    expectHelp(window, "actionUpdate_history_H", "更新历史", "二进制映像");
    const OpenedDocuments opened;
    const QString manual = writeFile("Ribbex/doc/Ribbex用户手册.pdf", "%PDF");
    click(window, "actionUser_manual_D");
    EXPECT_THAT(opened.paths, ElementsAre(manual));

    load(window, choosePath(writeFile("app.hex", eightBytes), "数据文件 (*.txt *.hex)"));
    click(window, "pushButton_par");
    EXPECT_THAT(logOf(window), ElementsAre("[ msg ]: app_assic_little_32bits.txt 生成成功！",
                                           "[ msg ]: app_fpga_little_32bits.txt 生成成功！"));
}

TEST(HexTool, SpeaksChineseAndOpensItsManualInAFolderWhoseNameIsNotText)
{
    if (!runsInstalledInFolderNamedInGbk())
        return;
    setLanguage("zh_cn");
    HexTool window;
    EXPECT_EQ(window.windowTitle(), "VQ Corvantix | Hex 文件解析器");
    EXPECT_EQ(child<QPushButton>(window, "pushButton_par").text(), "解析文件");
    const OpenedDocuments opened;
    click(window, "actionUser_manual_D");
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_TRUE(namesAFile(opened.urls[0])) << opened.urls[0].toEncoded().toStdString();
    EXPECT_THAT(logOf(window), IsEmpty());
}

TEST(HexTool, ReportsMissingFilesOfTheInstallFolder)
{
    {
        HexTool window;
        for (const char *action :
             {"actionLicence_L", "actionUpdate_history_H", "actionUser_manual_D"})
            click(window, action);
        EXPECT_THAT(logOf(window),
                    ElementsAre(R"([ err ]: .\LICENSE.LGPLv3 not found!)",
                                R"([ err ]: .\Ribbex\doc\Update history.txt not found!)",
                                "[ err ]: Failed to open No such file or directory."));
    }

    // The catalog lies beside the executable, so it is still found.
    setLanguage("zh_cn");
    const HexTool window;
    EXPECT_THAT(logOf(window),
                ElementsAre("[ err ]: 找不到 tr_ui_Ribbex.qm！", "[ err ]: 找不到 qt_zh_CN.qm！"));
    EXPECT_EQ(child<QPushButton>(window, "pushButton_par").text(), "Parse the file");
}

TEST(HexTool, IsDraggedByItsTopStripOnly)
{
    HexTool window;
    window.show();
    const auto send = [&](QEvent::Type type, QPoint point, Qt::MouseButton button) {
        QMouseEvent event(type, point, button, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &event);
    };
    const auto movedByDragFrom = [&](QPoint point, Qt::MouseButton button = Qt::LeftButton) {
        const QPoint before = window.pos();
        send(QEvent::MouseButtonPress, point, button);
        send(QEvent::MouseMove, point + QPoint(20, 10), Qt::NoButton);
        send(QEvent::MouseButtonRelease, point, button);
        send(QEvent::MouseMove, point + QPoint(50, 50), Qt::NoButton);
        return window.pos() - before;
    };

    // The strip is renewed every 30 ms, and is there once the window's timer has fired.
    const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(&window);
    ASSERT_EQ(timers.size(), 1);
    EXPECT_EQ(timers[0].interval, 30);
    ASSERT_TRUE(platform::waitUntil(
        [&] {
            return movedByDragFrom({900, 34}) == QPoint(20, 10);
        },
        10'000));
    EXPECT_EQ(movedByDragFrom({900, 34}, Qt::RightButton), QPoint());
    EXPECT_EQ(movedByDragFrom({900, 35}), QPoint());
    send(QEvent::MouseButtonDblClick, {900, 35}, Qt::LeftButton);
    EXPECT_FALSE(window.isMaximized());

    movedByDragFrom({3, 30});
    send(QEvent::MouseButtonDblClick, {3, 30}, Qt::LeftButton);
    EXPECT_TRUE(window.isMaximized());
    movedByDragFrom({3, 30});
    EXPECT_FALSE(window.isMaximized());
}

} // namespace
