#include "vq_ae_pkg_tolbe/uinput_dialog/ULineEdit.h"
#include "ui_uinput_dialog.h"

#include "platform/Format.h"

#include <QRegExpValidator>

ULineEdit::ULineEdit(const QIcon &icon_m, const QString &title_m, const QString &label_m,
                     const QString &value_text, const QString &re_pat, const QString &btn_yes_txt,
                     const QString &btn_no_txt, const QString &tool_tip, Qt::Alignment lb_align,
                     int lb_line_h)
    : ui(std::make_unique<Ui_UI_LineEdit>())
{
    ui->setupUi(this);
    ui->btn_yes->setText(btn_yes_txt);
    ui->btn_no->setText(btn_no_txt);
    if (!re_pat.isEmpty())
        setPattern(re_pat);
    setWindowTitle(title_m);
    if (!icon_m.isNull())
        setWindowIcon(icon_m);
    ui->le_in->setText(value_text);
    ui->le_in->setToolTip(tool_tip);
    ui->lb_img->hide();
    initFrame(ui->btn_yes, ui->btn_no);
    ushow(label_m, lb_align, lb_line_h);
}

ULineEdit::~ULineEdit() = default;

void ULineEdit::ushow(const QString &show_txt, Qt::Alignment align, int line_h)
{
    ui->lb_msg->setAlignment(align);
    ui->lb_msg->setTextFormat(Qt::AutoText);
    ui->lb_msg->setText(platform::format(
        "<html><head/><body><p style='line-height:{}px'>{}</p></body></html>", line_h, show_txt));
    auto_resize();
}

void ULineEdit::set_img(const QPixmap &img_m, int width_m, int heigth_m)
{
    showPicture(ui->lb_img, img_m, {width_m, heigth_m});
    // The dialog was fitted without the picture, which would now lie over the prompt.
    fixSizeWithin({5000, 5000});
}

QString ULineEdit::getInput() const
{
    return ui->le_in->text();
}

void ULineEdit::btn_yes_slot()
{
    if (hasAcceptableInput())
        accept();
}

bool ULineEdit::hasAcceptableInput() const
{
    return ui->le_in->hasAcceptableInput();
}

int ULineEdit::ask(const QString &plainPrompt, const QString &text, const QString &pattern)
{
    ui->lb_msg->setTextFormat(Qt::PlainText);
    ui->lb_msg->setText(plainPrompt);
    setPattern(pattern);
    ui->le_in->setText(text);
    return exec();
}

void ULineEdit::setPattern(const QString &pattern)
{
    delete ui->le_in->validator();
    ui->le_in->setValidator(new QRegExpValidator(QRegExp(pattern), ui->le_in));
}

void ULineEdit::auto_resize()
{
    ui->lb_msg->setMaximumSize(5000, 5000);
    ui->lb_msg->adjustSize();
    fillMinimumWidth(ui->lb_msg, ui->lb_img->isVisible() ? 95 : 10);
    ui->lb_msg->setFixedSize(ui->lb_msg->size());
    ui->le_in->setFixedWidth(ui->lb_msg->width());
    fixSizeWithin({5000, 5000});
}
