#include "support/instruments/Bench.h"
#include "vq_ae_pkg_tolbe/vq_ae_pkg_tolbe.h"

#include <QComboBox>
#include <QLibrary>
#include <QPushButton>
#include <QSerialPortInfo>

using namespace support;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

QStringList entriesOf(const QDialog &chooser)
{
    QStringList entries;
    const auto *list = chooser.findChild<QComboBox *>();
    for (int i = 0; i < list->count(); ++i)
        entries << list->itemText(i);
    return entries;
}

DialogAnswers::Answer useEmptyList(const QString &button, const QString &note)
{
    return [=](QDialog &chooser) {
        click(chooser, button);
        EXPECT_TRUE(chooser.isVisible());
        EXPECT_EQ(child<TLabel>(chooser, "lb_note").text(), note);
        EXPECT_EQ(child<QLabel>(chooser, "lb_msg").text(), "请输入提示信息!");
        EXPECT_EQ(chooser.size(), QSize(506, 136));
        EXPECT_THAT(clippedTexts(chooser), IsEmpty());
        click(chooser, "btn_exitCurTest");
    };
}

} // namespace

TEST(Choosers, StayOpenWhenThereIsNothingToUse)
{
    const DialogAnswers answers{useEmptyList("btn_UseCurrentPort", "未选中有效的串口!"),
                                useEmptyList("btn_UseCurrentDev", "未选中有效的设备!")};
    EXPECT_EQ(UartPortSelDialog().ushow(), 0);
    EXPECT_EQ(VisaDialog().ushow(), 0);
}

TEST(UartPortSelDialog, ForgetsItsChoiceButKeepsItsListUntilRefreshed)
{
    const DialogAnswers answers{choosePort("COM300"), [](QDialog &dialog) { dialog.close(); }};
    UartPortSelDialog chooser;
    EXPECT_EQ(chooser.ushow(), 1);
    EXPECT_EQ(chooser.com_name(), "COM300: USB serial");
    EXPECT_EQ(chooser.ushow(), 0);
    EXPECT_EQ(chooser.com_name(), "");
    EXPECT_THAT(entriesOf(chooser), ElementsAre("COM300: USB serial"));

    click(chooser, "btn_PortsListUpdate");
    EXPECT_EQ(entriesOf(chooser).size(), QSerialPortInfo::availablePorts().size());

    chooser.setButtonText("Stop", "Go on");
    EXPECT_EQ(child<QPushButton>(chooser, "btn_exitCurTest").text(), "Stop");
    EXPECT_EQ(child<QPushButton>(chooser, "btn_UseCurrentPort").text(), "Go on");
}

TEST(VisaDialog, ListsTheCountersOfAWorkingLibraryOnly)
{
    VisaDialog chooser;
    const auto refresh = [&] { return printedBy([&] { click(chooser, "btn_DevListUpdate"); }); };
    EXPECT_EQ(refresh(), "") << "without a library";

    // Once it is loaded, the system's loader finds it by its name alone.
    QLibrary visa(STAND_IN_VISA);
    const auto openHandles = reinterpret_cast<int (*)()>(visa.resolve("standInOpenHandles"));
    ASSERT_TRUE(openHandles);
    const QByteArray hexadecimal = "USB0::0x0957::0x1907::MY12345678::0::INSTR";
    const QByteArray decimal = "USB1::2391::6407::MY1::0::INSTR";
    qputenv("STAND_IN_VISA_RESOURCES",
            hexadecimal + " ASRL1::INSTR USB0::0x0957::0x1907::SG1::0::INSTR " + decimal);
    EXPECT_THAT(refresh(), HasText("[ msg ] 频 率 计: 发现设备: ASRL1::INSTR\n"));
    EXPECT_THAT(entriesOf(chooser), ElementsAre(QString(hexadecimal), QString(decimal)));

    const DialogAnswers answers{[](QDialog &dialog) { click(dialog, "btn_UseCurrentDev"); }};
    EXPECT_EQ(chooser.ushow(), 1);
    EXPECT_EQ(chooser.devName(), QString(hexadecimal));

    qputenv("STAND_IN_VISA_RESOURCES", " ");
    EXPECT_EQ(refresh(), "") << "without resources";
    qunsetenv("STAND_IN_VISA_RESOURCES");
    EXPECT_EQ(refresh(), "") << "with a resource manager that fails";
    EXPECT_THAT(entriesOf(chooser), IsEmpty());
    EXPECT_EQ(openHandles(), 0);
}
