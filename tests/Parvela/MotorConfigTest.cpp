#include "Parvela/MotorConfig.h"

#include "Parvela/Numbers.h"
#include "Parvela/usr_def.h"
#include "platform/Clock.h"
#include "support/Widgets.h"

#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using namespace parvela;
using namespace support;

namespace {

void generate(MotorConfig &window, const QString &title, const QString &text)
{
    const DialogAnswers answers{choosePath(QDir::currentPath()), expectBox(title, text)};
    click(window, "btnGenerat");
}

TEST(Numbers, AreReadAndWrittenExactly)
{
    for (const char *text : {"", "1,5", "0x10", "1 0", "1e"})
        EXPECT_FALSE(readReal(text)) << text;
    EXPECT_EQ(readReal(" +.5E1 "), 5);
    EXPECT_EQ(wholeText(-0.6), "0");
    EXPECT_EQ(wholeText(1e23), "99999999999999991611392");
    EXPECT_EQ(round3Text(5), "5.0");
    EXPECT_EQ(round3Text(0.0625), "0.062");
}

TEST(MotorConfig, GeneratesAHeaderThatCompiles)
{
    MotorConfig window;
    generate(window, "Information", "Successfully generated");
    EXPECT_EQ(readFile(headerFileName).count("\r\n#define "), 118);
    writeFile("check.c", R"(#include "drive_parameters.h"
_Static_assert(NOMINAL_CURRENT == 12797 && ID_DEMAG == -12797 && F1 == 4096, "");
_Static_assert(GAIN1 == -6243 && GAIN2 == 17950 && PLL_KP_GAIN == 425 && PLL_KI_GAIN == 30, "");
_Static_assert(BEMF_CONSISTENCY_GAIN == 63 && CORD_MAX_ACCEL_DPPP == 164, "");
_Static_assert(PID_TORQUE_KP_DEFAULT == 3440 && PID_TORQUE_KI_DEFAULT == 2584, "");
_Static_assert(PID_SPEED_KP_DEFAULT == 2459 && PID_SPEED_KI_DEFAULT == 1716, "");
_Static_assert(FINAL_I_ALIGNMENT == 2132 && PHASE3_FINAL_CURRENT == 10664, "");
)");
    runTool(CXX_COMPILER, {"-x", "c", "-fsyntax-only", "check.c"});
    EXPECT_EQ(readFile(outDirsHistoryFile()), QDir::currentPath().toUtf8() + "\r\n.\\\r\n");
}

TEST(MotorConfig, NamesTheFieldThatStopsAGenerationAndKeepsTheOldHeader)
{
    writeFile(headerFileName, "old");
    for (const auto &[field, text, label] :
         {std::tuple{"lem_Ep_Pp", "4.0", "Pole pairs"},
          {"lem_Ep_Friction", "0", "Friction"},
          {"leSupSl_D3_FinalCurrent", "inf", "Durations 3"},
          {"leSlOP_Vt", "1e400", "Variance threshold"},
          {"leSlOP_Vt", "nan", "Variance threshold"},
          {"leBVs_Bvd", "1e-320", "Bus voltage divider"},
          {"leTemSensor_TsV", "-inf", "V0(mV)"},
          {"leMaCF_Cf", "1e300", "Clock frequency(MHz)"},
          {"leMaCF_Cf", "9223372036854.775808", "Clock frequency(MHz)"},
          {"leMaCF_Cf", "-9223372036854.775808", "Clock frequency(MHz)"}}) {
        MotorConfig window;
        type(window, field, text);
        generate(window, "Error", label);
    }
    EXPECT_EQ(readFile(headerFileName), "old");
    EXPECT_FALSE(QFile::exists(snapshotFileName));
}

TEST(MotorConfig, LoadsWhatItSavedUpToAFaultyLine)
{
    MotorConfig saved;
    type(saved, "leQe_ppm", " 1 000");
    click(saved, "rb_speedSensorQE");
    generate(saved, "Information", "Successfully");
    writeFile("bad.ini", readFile(snapshotFileName) + "QComboBox cbHs_Sd x\n");

    MotorConfig loaded;
    const DialogAnswers answers{choosePath("bad.ini"), expectBox("Error", "line 98")};
    click(loaded, "btnLoad");
    EXPECT_EQ(child<QLineEdit>(loaded, "leQe_ppm").text(), " 1 000");
    EXPECT_FALSE(child<QWidget>(loaded, "WidgetQePad").isHidden());
}

TEST(MotorConfig, RefusesAZeroShuntOrGainOnce)
{
    for (const auto &[name, fallback] : {std::pair{"leCs_Srv", "0.1"}, {"leCs_Ang", "5.37"}}) {
        MotorConfig window;
        child<QTabWidget>(window, "tabWidget_Master").setCurrentIndex(1);
        child<QTabWidget>(window, "tabWidgetSensing").setCurrentIndex(2);
        window.show();
        // On the suite's clock, which a busy machine does not run down as it does real time.
        ASSERT_TRUE(platform::waitUntil([&] { return window.isActiveWindow(); }, 5000));
        auto &field = child<QLineEdit>(window, name);
        field.setFocus();
        type(window, name, "0.0");
        const DialogAnswers answers{cancel()};
        QTest::keyClick(&field, Qt::Key_Return);
        EXPECT_EQ(field.text(), fallback);
        EXPECT_EQ(window.focusWidget(), &field);
    }
}

TEST(MotorConfig, ShowsTheMaximumReadableCurrentOfTheLastNumbers)
{
    MotorConfig window;
    window.show();
    for (const auto &[shunt, current] :
         {std::pair{"0.1", "3.073"}, {"-0.2", "-1.536"}, {"1,5", "-1.536"}}) {
        type(window, "leCs_Srv", shunt);
        QTest::keyClick(&child<QLineEdit>(window, "leCs_Srv"), Qt::Key_Return);
        EXPECT_EQ(child<QLineEdit>(window, "leCurrentS_MRC").text(), current);
    }
}

TEST(MotorConfig, ClipsNoText)
{
    MotorConfig window;
    for (QTabWidget *tabs : window.findChildren<QTabWidget *>()) {
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            for (QRadioButton *sensor : window.findChildren<QRadioButton *>()) {
                sensor->click();
                EXPECT_THAT(clippedTexts(window), testing::IsEmpty());
            }
        }
        child<QTabWidget>(window, "tabWidget_Master").setCurrentIndex(1);
    }
}

} // namespace
