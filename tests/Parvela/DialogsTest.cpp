#include "Parvela/MotorConfig.h"
#include "Parvela/msgdialog.h"
#include "Parvela/usr_def.h"
#include "platform/Files.h"
#include "support/Widgets.h"

#include <QPushButton>

using namespace parvela;
using namespace support;

namespace {

void expectHelp(const QString &action, const QString &title, const QString &text)
{
    MotorConfig window;
    const DialogAnswers answers{expectBox(title, text)};
    click(window, action);
}

DialogAnswers::Answer pressButton(const QString &caption)
{
    return [=](QDialog &box) {
        for (QPushButton *button : box.findChildren<QPushButton *>()) {
            if (button->text() == caption)
                return button->click();
        }
        ADD_FAILURE() << "no button " << caption.toStdString();
        box.reject();
    };
}

TEST(Help, ShowsItsBoxesAndOpensTheManual)
{
    writeFile(platform::nativePath(pathLicense_lgplv3), "Terms");
    writeFile(platform::nativePath(pathUpdateHis), "News");
    expectHelp("actionAbout_Software_S", "Motor Parameter Configuration Tool",
               "version: V1.1.0.2.");
    expectHelp("actionAbout_Qt_A", "About Qt", "Qt version: 5.15.");
    expectHelp("actionLicence_L", "LGPL v3 protocol", "Terms");
    expectHelp("actionUpdate_History_H", "Update history", "News");

    writeFile(platform::nativePath(pathUsrManual), "%PDF");
    const OpenedDocuments opened;
    click(MotorConfig(), "actionUser_Manual_D");
    EXPECT_THAT(opened.paths, testing::ElementsAre(HasText("Tool User Manual.pdf")));
}

TEST(Help, NamesAFileThatIsMissing)
{
    expectHelp("actionLicence_L", "Error", pathLicense_lgplv3);
    expectHelp("actionUpdate_History_H", "Error", pathUpdateHis + QString(" not found!"));
    expectHelp("actionUser_Manual_D", "Error",
               "The file [ " + QString(pathUsrManual) + " ] does not exist!");
}

TEST(Prompt, CountsAnythingButItsNoButtonAsYes)
{
    const DialogAnswers answers{pressButton("确定"), [](QDialog &box) { box.close(); },
                                pressButton("退出测试")};
    EXPECT_TRUE(massage_dialog_yes_no());
    EXPECT_TRUE(massage_dialog_yes_no());
    EXPECT_FALSE(massage_dialog_yes_no());
}

} // namespace
