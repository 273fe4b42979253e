#include "shell/Boxes.h"
#include "shell/Language.h"
#include "shell/LogPane.h"
#include "support/Widgets.h"
#include "usetting/UsrSetting.h"

#include <QScrollBar>
#include <QTextBrowser>

using namespace shell;
using namespace support;

TEST(LogPane, ATextIsNeverMarkup)
{
    QTextBrowser pane;
    appendLogLine(&pane, "<font color='red'>[ err ]</font> {}", "<b>a  &amp; {}</b>\n<!--");
    appendLogLine(&pane, "<font color='green'>[ msg ]</font> {}", "next");
    EXPECT_EQ(pane.toPlainText(), "[ err ] <b>a  &amp; {}</b>\n<!--\n[ msg ] next");
}

TEST(LogPane, TheNewestLineIsInViewAfterThePaneHasShrunk)
{
    QTextBrowser pane;
    pane.show();
    appendLogLine(&pane, "{}", QString("line\n").repeated(50));
    pane.resize(pane.width(), pane.height() / 2);
    appendLogLine(&pane, "{}", "newest");
    EXPECT_EQ(pane.verticalScrollBar()->value(), pane.verticalScrollBar()->maximum());
}

TEST(Boxes, TheHistoryShowsItsNewestEntriesAndAMissingFileIsNamed)
{
    const Box box{"History", "OK", {}};
    const DialogAnswers answers{[](QDialog &viewer) {
        EXPECT_EQ(child<QTextBrowser>(viewer, "tb_text_show").toPlainText(), "新\n");
        viewer.accept();
    }};
    QString error;
    EXPECT_TRUE(showUpdateHistory(box, writeFile("history.txt", "新\n---------\nold"), &error));
    EXPECT_FALSE(showLicence(box, "LICENSE", &error));
    EXPECT_EQ(error, "LICENSE not found!");
    EXPECT_FALSE(openManual("manual.pdf", &error));
    EXPECT_EQ(error, "Failed to open No such file or directory.");
}

TEST(Language, IsSavedAtTheFirstRunAndSaysWhichTranslationsAreMissing)
{
    UsrSetting settings(UsrSetting::Form::Reduced);
    EXPECT_FALSE(Language("Nothing", settings).isChineseLanguage());
    EXPECT_EQ(UsrSetting(UsrSetting::Form::Reduced).language(), english);

    ASSERT_TRUE(settings.changeLanguage(chinese));
    const Language language("Nothing", settings);
    EXPECT_TRUE(language.isChineseLanguage());
    EXPECT_EQ(language.errors(),
              (QStringList{"can not find tr_ui_Nothing.qm!", "can not find qt_zh_CN.qm!"}));
}
