#include "vq_ae_pkg_tolbe/vq32_inf/VqUsrOpt.h"

#include "platform/Text.h"
#include "support/Sandbox.h"
#include "support/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableWidget>
#include <QToolTip>

using namespace support;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

const QString linkFile = "mcu_inf_link.xml";
const QString description = "VQ32EX128.xml";

QString shippedFolder()
{
    return suiteFolder() + "/vq_config/config/xml/";
}

/// The option area of the VQ32EX128 from its eight data bytes, each followed by its complement.
QByteArray optionBytes(const char *digits)
{
    QByteArray bytes;
    for (const char byte : QByteArray::fromHex(digits))
        bytes.append(byte).append(char(~byte));
    return bytes;
}

class OptionEditor : public testing::Test
{
protected:
    OptionEditor()
    {
        QObject::connect(&panel, &VqUsrOpt::errOut,
                         [this](const QString &text) { errors << text; });
    }

    /// Loads the VQ32EX128 with the first `from` in one of its two files replaced.
    bool load(const QString &file = {}, const QByteArray &from = {}, const QByteArray &to = {})
    {
        for (const QString &name : {linkFile, description}) {
            QByteArray content = readFile(shippedFolder() + name);
            if (name == file) {
                EXPECT_TRUE(content.contains(from)) << from.data();
                content.replace(content.indexOf(from), from.size(), to);
            }
            writeFile("xml/" + name, content);
        }
        return loadFromCopy("VQ32EX128");
    }

    bool loadFromCopy(const QString &part)
    {
        errors.clear();
        return panel.getMcuInfo(part, "xml/" + linkFile, "xml");
    }

    QCheckBox &box(const QString &name) { return child<QCheckBox>(panel, name); }
    QLineEdit &reload() { return child<QLineEdit>(panel, "leSValue_WDG_RELOAD"); }
    QLineEdit &userData(int row)
    {
        auto &table = child<QTableWidget>(panel, "tableWidget_UserData");
        return child<QLineEdit>(*table.cellWidget(row, 1), {});
    }

    VqUsrOpt panel{false, true};
    QStringList errors;
};

} // namespace

TEST_F(OptionEditor, EveryShippedPartLoadsUnclippedInBothLanguages)
{
    const QStringList parts = panel.getDevsSupported(shippedFolder() + linkFile);
    EXPECT_THAT(parts, ElementsAre("VQ32EX128", "VQ32EX32", "VQ32EX32N", "VQ32EX512"));
    EXPECT_THAT(panel.getDevsSupported(shippedFolder() + linkFile, true),
                ElementsAre("VQ32EX128", "VQ32EX32", "VQ32EX512"));
    for (const bool isChinese : {false, true}) {
        VqUsrOpt editor(isChinese);
        editor.show();
        for (const QString &part : parts) {
            ASSERT_TRUE(editor.getMcuInfo(part, shippedFolder() + linkFile, shippedFolder()));
            QCoreApplication::processEvents();
            EXPECT_THAT(clippedTexts(editor), IsEmpty());
            EXPECT_EQ(editor.findChild<QCheckBox *>("chkWRPs_WRP0") != nullptr,
                      !part.contains("EX32"));
            EXPECT_EQ(editor.ifSeriloCanModifyRDP(), !part.contains("EX32"));
        }
    }
}

TEST_F(OptionEditor, FilesOfWellFormedXmlLoadWhateverTheirMarkupHolds)
{
    const std::tuple<QString, QByteArray, QByteArray> cases[] = {
        {linkFile, "<Devices>", "<?editor note a<b?><Devices>"},
        {linkFile, "<Devices>", "<Devices><![CDATA[<![CDATA[ old list ]]>"},
        {linkFile, "<Devices>", "<!DOCTYPE Devices SYSTEM \"devices>v1.dtd\"><Devices>"},
        {description, "<OptionBytes", "<?editor <OptionBytes/>?><OptionBytes"},
    };
    for (const auto &[file, from, to] : cases) {
        EXPECT_TRUE(load(file, from, to)) << to.data();
        EXPECT_THAT(errors, IsEmpty());
        EXPECT_THAT(panel.getDevsSupported("xml/" + linkFile, true),
                    ElementsAre("VQ32EX128", "VQ32EX32", "VQ32EX512"));
    }
}

TEST_F(OptionEditor, EveryShippedPartDefaultsToAnErasedChipWithoutProtection)
{
    for (const QString &part : panel.getDevsSupported(shippedFolder() + linkFile)) {
        SCOPED_TRACE(part.toStdString());
        ASSERT_TRUE(panel.getMcuInfo(part, shippedFolder() + linkFile, shippedFolder()));
        EXPECT_TRUE(panel.getRdpLevelTxt() == "Level 0" || panel.getRdpLevelTxt() == "Disable");
        // The read protection is the one field whose unprotected value is not erased flash.
        const QByteArray erased(int(panel.mcuInf.SeriloWrSizeOfOptFlash), '\xFF');
        EXPECT_EQ(panel.updateUsrOptDatasByUi(erased).value().mid(1), erased.mid(1));
    }
}

TEST_F(OptionEditor, DescribesThePartAndDropsWhatSeriloCannotReach)
{
    ASSERT_TRUE(load(description, R"(Size="0x10")", R"(Size="0x10" OptFlashSeriloRwLen="0x8")"));
    const McuDes &mcu = panel.mcuInf;
    EXPECT_EQ(mcu.mainFlashStartAddr, 0x08000000);
    EXPECT_EQ(mcu.SeriloWrSizeOfMainFlash, 0x20000);
    EXPECT_EQ(mcu.mainFlashPageSize, 1024);
    EXPECT_EQ(mcu.optFlashSize, 16);
    EXPECT_EQ(mcu.maxOptFlashAddrForSerilo, 0x1FFFF807);
    EXPECT_FALSE(panel.findChild<QLineEdit *>("leSValue_WDG_RELOAD"));
    EXPECT_EQ(child<QTableWidget>(panel, "tableWidget_WriteProtection").rowCount(), 0);
    EXPECT_TRUE(panel.updateUiByFlashDatas(optionBytes("A5FF0000")));
}

TEST_F(OptionEditor, ReadsGbkAndKeepsAToolTipInStepWithItsBox)
{
    ASSERT_TRUE(load());
    const QString text = readFile("xml/" + description).replace("UTF-8", "GBK");
    writeFile("xml/" + description, platform::encode(text, platform::gbk).value());
    VqUsrOpt editor(true);
    ASSERT_TRUE(editor.getMcuInfo("VQ32EX128", "xml/" + linkFile, "xml"));
    auto &bootSelect = child<QCheckBox>(editor, "chkBool_BOOT_SEL");
    EXPECT_EQ(bootSelect.toolTip(), "由 BOOT0 引脚选择启动区域。");
    bootSelect.click();
    EXPECT_EQ(bootSelect.toolTip(), "始终从主 Flash 启动。");
}

TEST_F(OptionEditor, AMergeChangesOnlyTheBitsOfTheFields)
{
    ASSERT_TRUE(load());
    const QByteArray chip = optionBytes("A5 BE 12 00 FD 7F 80 C3");
    ASSERT_TRUE(panel.updateUiByFlashDatas(chip));
    EXPECT_EQ(panel.getRdpLevelTxt(), "Level 0");
    EXPECT_EQ(child<QComboBox>(panel, "cbbVList_BOR_LEVEL").currentText(), "2.1 V");
    EXPECT_FALSE(box("chkBool_WDG_SW").isChecked());
    EXPECT_TRUE(box("chkWRPs_WRP1").isChecked() && box("chkWRPs_WRP15").isChecked());
    EXPECT_EQ(userData(1).text(), "0x0");
    EXPECT_EQ(reload().text(), "0x80");
    EXPECT_EQ(panel.updateUsrOptDatasByUi(chip), chip);

    child<QComboBox>(panel, "cbbVList_RDP").setCurrentText("Level 2");
    box("chkBool_WDG_SW").click();
    userData(1).setText("0x00_ff");
    panel.setAllWRPsStates(Qt::Checked);
    EXPECT_EQ(panel.updateUsrOptDatasByUi(chip),
              QByteArray::fromHex("3C5A BF41 12ED FFFF 0002 0080 807F C33C"));
}

TEST_F(OptionEditor, ChoicesKeepTheValuesOfTheirMomentThroughEditsAndAnotherPart)
{
    ASSERT_TRUE(load());
    const QByteArray chip = optionBytes("A5 BE 12 00 FD 7F 80 C3");
    ASSERT_TRUE(panel.updateUiByFlashDatas(chip));
    reload().setText("0x5A");
    const VqUsrOpt::Choices choices = panel.shownChoices();

    panel.setAllWRPsStates(Qt::Checked);
    reload().setText("0x11");
    box("chkBool_WDG_SW").click();
    const QByteArray expected = QByteArray(chip).replace(12, 1, "\x5A");
    EXPECT_EQ(choices.mergeInto(chip), expected);

    writeFile("xml/VQ32EX32.xml", readFile(shippedFolder() + "VQ32EX32.xml"));
    ASSERT_TRUE(loadFromCopy("VQ32EX32"));
    EXPECT_EQ(choices.mergeInto(chip), expected);
    EXPECT_THAT(errors, IsEmpty());
}

TEST_F(OptionEditor, ABrokenComplementShowsTheDefaults)
{
    ASSERT_TRUE(load());
    ASSERT_TRUE(panel.updateUiByFlashDatas(optionBytes("77 00 00 00 00 00 00 00")));
    EXPECT_EQ(panel.getRdpLevelTxt(), "Level 1");
    ASSERT_TRUE(panel.updateUiByFlashDatas(QByteArray(16, 0).replace(0, 1, "\x3C")));
    EXPECT_EQ(panel.getRdpLevelTxt(), "Level 0");
    EXPECT_TRUE(box("chkBool_WDG_SW").isChecked());
    EXPECT_FALSE(box("chkWRPs_WRP0").isChecked());
    EXPECT_EQ(reload().text(), "0xFF");
    EXPECT_EQ(userData(0).text(), "0xFF");
}

TEST_F(OptionEditor, WhatDoesNotFitIsRefusedNeverCut)
{
    ASSERT_TRUE(load());
    const QByteArray chip(16, '\xFF');
    for (const char *text : {"FF", "0x100", "0x100000001", ""}) {
        errors.clear();
        reload().setText(text);
        EXPECT_FALSE(panel.updateUsrOptDatasByUi(chip));
        reload().setText("0x1");
        userData(0).setText(text);
        EXPECT_FALSE(panel.updateUsrOptDatasByUi(chip));
        EXPECT_THAT(errors, ElementsAre("Input format error for [WDG_RELOAD]!",
                                        "[Data0] format error in [UserData]"));
    }

    ASSERT_TRUE(load());
    EXPECT_FALSE(panel.updateUiByFlashDatas(chip.left(6)));
    EXPECT_FALSE(panel.updateUiByFlashDatas(chip.left(12)));
    EXPECT_FALSE(panel.updateUsrOptDatasByUi(chip.left(12)));
    EXPECT_THAT(errors, ElementsAre("The byte size of OPT FLASH area is not a multiple of 4!",
                                    "2 WDG_RELOAD",
                                    "Unable to find Addr [0x1ffff80c] in user option datas dict!"));

    ASSERT_TRUE(load(description, R"(FlashValue="0xA5")", R"(FlashValue="0x1A5")"));
    EXPECT_FALSE(panel.updateUsrOptDatasByUi(chip));
}

TEST_F(OptionEditor, SeriloNeverChangesAFieldThatIsNotItsToWrite)
{
    ASSERT_TRUE(load(description, "</RDP>", "<Serilo WriteAble='false'/></RDP>"));
    const QByteArray chip = optionBytes("00 FF FF FF FF FF FF FF");
    EXPECT_FALSE(panel.updateUsrOptDatasByUi(chip)) << "The default, Level 0, is on show.";
    EXPECT_THAT(errors, ElementsAre("[RDP] of this part cannot be changed with Serilo!"));

    // 0x77 is shown as Level 1, whose own pattern is 0x00.
    for (const QByteArray &stored : {chip, optionBytes("77 FF FF FF FF FF FF FF")}) {
        ASSERT_TRUE(panel.updateUiByFlashDatas(stored));
        reload().setText("0x12");
        EXPECT_EQ(panel.updateUsrOptDatasByUi(stored), QByteArray(stored).replace(12, 1, "\x12"));
    }

    VqUsrOpt otherHost;
    ASSERT_TRUE(otherHost.getMcuInfo("VQ32EX128", "xml/" + linkFile, "xml"));
    EXPECT_EQ(otherHost.updateUsrOptDatasByUi(chip).value().front(), '\xA5');
}

TEST_F(OptionEditor, ShowsRegistersAndMarksWhatTheyDoNotHold)
{
    ASSERT_TRUE(load());
    EXPECT_THAT(panel.usrOptFieldsRegAddrList, ElementsAre(0x40030010, 0x40030014));
    EXPECT_FALSE(panel.updateUiByRegDatas({{0x40030010, 0}}));
    ASSERT_TRUE(panel.updateUiByRegDatas({{0x40030010, 0xAB000006}, {0x40030014, 0xFFFB}}));
    EXPECT_EQ(panel.getRdpLevelTxt(), "Level 1");
    EXPECT_TRUE(box("chkBool_WDG_SW").isChecked() && box("chkWRPs_WRP2").isChecked());
    EXPECT_FALSE(box("chkBool_nRST_STOP").isChecked() || box("chkWRPs_WRP3").isChecked());
    EXPECT_EQ(userData(1).text(), "0xAB");
    EXPECT_THAT(box("chkBool_BOOT_SEL").styleSheet(), HasText("#FF9966"));
    EXPECT_FALSE(panel.isReadProtectedByRegValue(0xFFFFFFFC));
    EXPECT_TRUE(panel.isReadProtectedByRegValue(2));
}

TEST_F(OptionEditor, ColoursTheBoxesButNotTheirToolTips)
{
    // The tool tip is the only place that says what a box's state means.
    const auto colours = [](QWidget &widget) {
        const QString tip = toolTipColour(widget);
        return std::pair(widget.palette().color(QPalette::WindowText).name(), tip);
    };
    const QString tipText = QToolTip::palette().color(QPalette::ToolTipText).name();
    panel.show();
    ASSERT_TRUE(load());
    QCheckBox &bootSelect = box("chkBool_BOOT_SEL");
    ASSERT_TRUE(panel.updateUiByFlashDatas(optionBytes("A5 BE 12 00 FD 7F 80 C3")));
    EXPECT_EQ(colours(bootSelect), std::pair(QString("#ffffff"), tipText));
    ASSERT_TRUE(panel.updateUiByRegDatas({{0x40030010, 0xAB000006}, {0x40030014, 0xFFFB}}));
    EXPECT_EQ(colours(bootSelect), std::pair(QString("#ff9966"), tipText));
}

TEST_F(OptionEditor, ALoadSaysWhatIsWrong)
{
    const QString linkLine = "Link file path: xml/mcu_inf_link.xml.";
    const QString fileLine = "File path: xml/VQ32EX128.xml.";
    const std::tuple<QString, QByteArray, QByteArray, QStringList> cases[] = {
        {linkFile, "VQ32EX128", "other", {"Parsing file failed!", "File path: ."}},
        {linkFile, "</Devices>", "", {"Parsing file failed!", linkLine}},
        {linkFile, "0x2_0000", "0x2_0000&#0;0", {"Parsing file failed!", linkLine}},
        {description, "\"Data1\"", "\"Data1&#xD800;\"", {"Parsing file failed!", fileLine}},
        {linkFile, "0xE0000128", "None", {"[ENG_ID] is None in 0th [Device] of [Devices]!"}},
        {linkFile,
         "0x2_0000",
         "0x2",
         {"[FlashSize] error in 0th [Device] of [Devices]:", "[0x2] is not a multiple of 4.",
          linkLine}},
        {linkFile,
         "0x2_0000",
         "0x100000000",
         {"[FlashSize] error in 0th [Device] of [Devices]:", "[0x100000000] does not fit 32 bits.",
          linkLine}},
        {linkFile,
         "128.xml",
         ".xml",
         {"xml/VQ32EX.xml is not exist!", "Parsing file failed!", "File path: xml/VQ32EX.xml."}},
        {description, "1024", "0", {"[FlashPageSize] format error in [DevInf]!", fileLine}},
        {description,
         "\"false\"",
         "\"False\"",
         {"[ReadAbleWhenRDP] format error in [OptionBytes]!", fileLine}},
        {description, "VList", "Bool", {"[FieldType] error in [RDP]!", fileLine}},
        {description,
         "\"22\"",
         "\"31\"",
         {"The format of [FlashBitWidth] in [BOR_LEVEL] is incorrect!"}},
        {description,
         "\"22\"",
         "\"-1\"",
         {"The format of [FlashBitOffset] in [BOR_LEVEL] is incorrect!"}},
        {description, "Level=\"Level 1\"", "", {"No [Level] found in 1th [Value] of [RDP]!"}},
        {description,
         "\"8K\"",
         "\"16\"",
         {"The format of [PrSize] is incorrect in 0th [WRP] of [WRPs]!"}},
        {description, "\"Data1\"", "\"\"", {"[Name] is None in 1th [Data] of [User data]!"}},
        {description, "</RDP>", "</RDP><RDP FieldType='VList'/>", {"field [RDP] already exists!"}},
        {description,
         "</WRPs>",
         "</WRPs><More FieldType='WRPs'/>",
         {"[More] is a second field of type [WRPs]!"}},
    };
    for (const auto &[file, from, to, messages] : cases) {
        EXPECT_FALSE(load(file, from, to)) << from.data();
        EXPECT_EQ(errors, messages);
    }
}

TEST_F(OptionEditor, NoDamagedFileLeavesAPanelThatCrashesOrMerges)
{
    ASSERT_TRUE(load());
    const QString whole = readFile(shippedFolder() + "VQ32EX32.xml");
    for (auto all = QRegularExpression(R"(\w+="[^"]*"|<\w+ )").globalMatch(whole); all.hasNext();) {
        const QRegularExpressionMatch piece = all.next();
        const QString damage = piece.captured().startsWith('<') ? "<Other " : "";
        writeFile(
            "xml/VQ32EX32.xml",
            QString(whole).replace(piece.capturedStart(), piece.capturedLength(), damage).toUtf8());
        const bool isLoaded = loadFromCopy("VQ32EX32");
        SCOPED_TRACE(piece.captured().toStdString());
        EXPECT_EQ(errors.isEmpty(), isLoaded);
        EXPECT_EQ(panel.isPartLoaded(), isLoaded);
        for (QCheckBox *shown : panel.findChildren<QCheckBox *>())
            shown->click();
        panel.setAllWRPsStates(Qt::Checked);
        // Whichever of its two values a damage removes, RDP shows these bits: by the pattern of
        // the one left, or as the default.
        EXPECT_EQ(panel.updateUiByFlashDatas(optionBytes("00FF0000")), isLoaded);
        EXPECT_EQ(panel.updateUsrOptDatasByUi(optionBytes("00FF0000")).has_value(), isLoaded);
        EXPECT_EQ(panel.getRdpLevelTxt().isEmpty(), panel.regMsgOfRDP().isEmpty());
    }
}
