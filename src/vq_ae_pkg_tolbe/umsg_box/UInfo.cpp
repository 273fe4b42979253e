#include "vq_ae_pkg_tolbe/umsg_box/UInfo.h"
#include "ui_umsg_box.h"

UInfo::UInfo(bool show_no_button, const QString &txt_btn_yes, const QString &txt_btn_no)
    : ui(std::make_unique<Ui_UInfo>())
{
    ui->setupUi(this);
    ui->btn_no->setVisible(show_no_button);
    ui->btn_yes->setText(txt_btn_yes);
    ui->btn_no->setText(txt_btn_no);
    ui->lb_img->hide();
    initFrame(ui->btn_yes, ui->btn_no);
}

UInfo::~UInfo() = default;

void UInfo::set_img(const QPixmap &img_m, int width_m, int heigth_m)
{
    showPicture(ui->lb_img, img_m, {width_m, heigth_m});
}

int UInfo::ushow(const QString &title_m, const QString &show_txt, Qt::Alignment align)
{
    return runMessage(ui->lb_msg, title_m, show_txt, align);
}
