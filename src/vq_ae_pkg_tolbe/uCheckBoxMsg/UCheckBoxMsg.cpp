#include "vq_ae_pkg_tolbe/uCheckBoxMsg/UCheckBoxMsg.h"
#include "ui_uCheckBoxMsg.h"

#include <QCheckBox>

UCheckBoxMsg::UCheckBoxMsg(bool show_no_button, const QString &txt_btn_yes,
                           const QString &txt_btn_no, const QVector<Entry> &checkBoxDict)
    : ui(std::make_unique<Ui_uCheckBoxMsg>())
{
    ui->setupUi(this);
    ui->btn_no->setVisible(show_no_button);
    ui->btn_yes->setText(txt_btn_yes);
    ui->btn_no->setText(txt_btn_no);
    ui->lb_img->hide();
    initCheckBox(checkBoxDict);
    initFrame(ui->btn_yes, ui->btn_no);
}

UCheckBoxMsg::~UCheckBoxMsg() = default;

void UCheckBoxMsg::set_img(const QPixmap &img_m, int width_m, int heigth_m)
{
    showPicture(ui->lb_img, img_m, {width_m, heigth_m});
}

int UCheckBoxMsg::ushow(const QString &title_m, const QString &show_txt, Qt::Alignment align)
{
    return runMessage(ui->lb_msg, title_m, show_txt, align);
}

QVector<std::pair<QString, Qt::CheckState>> UCheckBoxMsg::getCheckBoxsState() const
{
    QVector<std::pair<QString, Qt::CheckState>> states;
    for (const QCheckBox *box : m_boxes)
        states.append({box->objectName(), box->checkState()});
    return states;
}

void UCheckBoxMsg::initCheckBox(const QVector<Entry> &checkBoxDict)
{
    if (checkBoxDict.isEmpty())
        return;
    auto *frame = new QFrame(this);
    frame->setObjectName("frameCB");
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 5, 0, 0);
    for (const Entry &entry : checkBoxDict) {
        auto *box = new QCheckBox(entry.text, frame);
        box->setObjectName(entry.name);
        box->setChecked(entry.state == Qt::Checked);
        column->addWidget(box);
        m_boxes << box;
    }
    ui->vlyAll->insertWidget(1, frame);
}
