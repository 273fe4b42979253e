#include "Parvela/msgdialog.h"

#include <QMessageBox>
#include <QPushButton>

namespace parvela {

namespace {

constexpr char warningIcon[] = ":/img/img/警告.png";
constexpr char promptIcon[] = ":/img/img/提示.png";
constexpr QSize smallButton(80, 30);

class RedMessage : public QMessageBox
{
public:
    RedMessage(const QString &title, const QString &message, const QString &iconPath)
    {
        setWindowTitle(title);
        setWindowIcon(QIcon(iconPath));
        setTextFormat(Qt::RichText);
        setText("<font size=5 color=red>" + message + "</font>");
    }

    void offer(StandardButton role, const QString &caption, const QSize &buttonSize,
               const QString &look = {})
    {
        QPushButton *added = addButton(role);
        added->setText(caption);
        added->setStyleSheet(look);
        added->setFixedSize(buttonSize);
    }
};

} // namespace

void err_dialog(const QString &title, const QString &text)
{
    RedMessage box(title, text, warningIcon);
    box.offer(QMessageBox::Yes, "确定", smallButton);
    box.exec();
}

void massage_dialog_yes(const QString &title, const QString &text, const QString &buttonText)
{
    RedMessage box(title, text, promptIcon);
    box.offer(QMessageBox::Yes, buttonText, {300, 60},
              "font-size: 32px; color: black; background-color: rgb(170, 200, 50);");
    box.exec();
}

bool massage_dialog_yes_no(const QString &title, const QString &text, const QString &yesText,
                           const QString &noText)
{
    // The roles are crossed so that Escape and the close button, which press Cancel, mean yes.
    RedMessage box(title, text, promptIcon);
    box.offer(QMessageBox::Cancel, yesText, smallButton,
              "font-size: 14px; color: black; background-color: rgb(170, 200, 50);");
    box.offer(QMessageBox::Yes, noText, smallButton,
              "font-size: 14px; color: white; background-color: #FF0000;");
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() != QMessageBox::Yes;
}

} // namespace parvela
