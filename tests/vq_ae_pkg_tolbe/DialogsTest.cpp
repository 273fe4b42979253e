#include "support/Widgets.h"
#include "vq_ae_pkg_tolbe/vq_ae_pkg_tolbe.h"

#include "platform/Clock.h"

#include <QLineEdit>
#include <QTest>

using namespace support;

namespace {

DialogAnswers::Answer press(const QString &button)
{
    return [button](QDialog &dialog) { click(dialog, button); };
}

} // namespace

TEST(UInfo, GivesOneForYesOnly)
{
    const DialogAnswers answers{press("btn_yes"), press("btn_no"),
                                [](QDialog &box) { QTest::keyClick(&box, Qt::Key_Escape); },
                                [](QDialog &box) { box.close(); }};
    for (const int result : {1, 0, 0, 0})
        EXPECT_EQ(UInfo(true).ushow("Title", "Text"), result);
}

TEST(UInfo, FitsItsTextWithinLimitsAndCannotBeResized)
{
    const auto labelSize = [](const QString &text) {
        const DialogAnswers answers{press("btn_yes")};
        UInfo box;
        box.setMaximumHeight(150);
        box.ushow("Title", text);
        EXPECT_EQ(box.minimumSize(), box.maximumSize());
        EXPECT_TRUE(child<QWidget>(box, "btn_no").isHidden());
        return child<QLabel>(box, "lb_msg").size();
    };
    EXPECT_EQ(labelSize("Short").width(), 310);
    EXPECT_EQ(labelSize((QString(200, 'W') + "<br>").repeated(50).prepend("<p>")),
              QSize(1000, 300));
}

TEST(UInfo, WritesInWhiteOnItsDarkBackground)
{
    const DialogAnswers answers{[](QDialog &box) {
        EXPECT_EQ(child<QLabel>(box, "lb_msg").palette().windowText().color().name(), "#ffffff");
        box.accept();
    }};
    UInfo().ushow("Title", "Text");
}

TEST(UTextShow, KeepsItsSizeWhateverTheText)
{
    const DialogAnswers answers{expectBox("Licence", "line\nline")};
    UTextShow viewer;
    EXPECT_EQ(viewer.ushow("Licence", QString("line\n").repeated(3000)), 1);
    EXPECT_EQ(viewer.size(), QSize(600, 800));
}

TEST(ULineEdit, YesWaitsForATextThatMatchesWhole)
{
    ULineEdit dialog({}, "Go", "Address:", "none", "0x[0-9a-fA-F]{1,8}");
    dialog.show();
    click(dialog, "btn_yes");
    EXPECT_EQ(dialog.getInput(), "none");
    type(dialog, "le_in", "0xg");
    click(dialog, "btn_yes");
    EXPECT_EQ(dialog.getInput(), "0x");
    EXPECT_TRUE(dialog.isVisible());

    type(dialog, "le_in", "0x8000000 ");
    click(dialog, "btn_yes");
    EXPECT_EQ(dialog.getInput(), "0x8000000");
    EXPECT_EQ(dialog.result(), 1);
}

TEST(ULineEdit, TheInputIsAsWideAsThePrompt)
{
    EXPECT_EQ(child<QLineEdit>(ULineEdit({}, "Go", "Short"), "le_in").maximumWidth(), 310);

    ULineEdit dialog({}, "Go", QString(40, 'W'));
    dialog.set_img(QPixmap(80, 80), 80, 80);
    dialog.show();
    const QRect prompt = child<QLabel>(dialog, "lb_msg").geometry();
    EXPECT_EQ(child<QLineEdit>(dialog, "le_in").width(), prompt.width());
    EXPECT_FALSE(prompt.intersects(child<QLabel>(dialog, "lb_img").geometry()));
    EXPECT_THAT(clippedTexts(dialog), testing::IsEmpty());
}

TEST(ULineEditDouble, TakesOnlyANumberWithinItsLimits)
{
    const auto enter = [](const QString &refused, const QString &taken) {
        return [=](QDialog &dialog) {
            for (const QString &text : {refused, taken}) {
                EXPECT_TRUE(dialog.isVisible());
                child<QLineEdit>(dialog, "le_in").setText(text);
                click(dialog, "btn_yes");
            }
        };
    };
    const DialogAnswers answers{press("btn_no"), enter("-1.5", "2.5"), enter("3", "4"),
                                enter("-2", "-3")};
    ULineEditDouble dialog;
    EXPECT_EQ(dialog.getDoubleInRange(1, 9, 0, "Volts", 5), 0);
    EXPECT_EQ(dialog.getInput(), "5");
    EXPECT_EQ(dialog.inputValue(), 0);
    EXPECT_EQ(dialog.getDoubleInRange(-1.5, 2.5, 1, "Volts", 0, true, false), 1);
    EXPECT_EQ(dialog.inputValue(), 2.5);
    EXPECT_EQ(dialog.getDoubleGreaterThan(3, 0, "Volts", 0, false), 1);
    EXPECT_EQ(dialog.getDoubleLessThan(-3, 0), 1);
    EXPECT_EQ(dialog.inputValue(), -3);
}

TEST(UCheckBoxMsg, GivesTheStatesThatTheUserLeft)
{
    EXPECT_FALSE(UCheckBoxMsg().findChild<QFrame *>("frameCB"));

    const DialogAnswers answers{[](QDialog &box) {
        EXPECT_THAT(clippedTexts(box), testing::IsEmpty());
        click(box, "erase");
        click(box, "btn_yes");
    }};
    UCheckBoxMsg box(false, "OK", {},
                     {{"verify", Qt::Checked, "Verify"}, {"erase", Qt::Checked, "Erase"}});
    EXPECT_EQ(box.ushow("Options", "Before programming"), 1);
    EXPECT_THAT(box.getCheckBoxsState(),
                testing::ElementsAre(testing::Pair("verify", Qt::Checked),
                                     testing::Pair("erase", Qt::Unchecked)));
}

TEST(TLabel, OnlyTheLatestNotesTimerClearsIt)
{
    TLabel label;
    label.ushow_text("first", 1);
    EXPECT_FALSE(label.ustart_timer(1));
    label.ushow_text("second", 0);
    platform::wait(20);
    EXPECT_EQ(label.text(), "second");

    label.ushow_text("third", 1);
    EXPECT_TRUE(platform::waitUntil([&] { return label.text().isEmpty(); }, 10'000));
    label.setText("fourth");
    platform::wait(20);
    EXPECT_EQ(label.text(), "fourth");
}
