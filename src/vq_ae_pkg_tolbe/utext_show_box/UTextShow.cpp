#include "vq_ae_pkg_tolbe/utext_show_box/UTextShow.h"
#include "ui_text_show.h"

UTextShow::UTextShow(const QString &txt_yes_btn) : ui(std::make_unique<Ui_UTextShow>())
{
    ui->setupUi(this);
    ui->btn_yes->setText(txt_yes_btn);
    initFrame(ui->btn_yes);
}

UTextShow::~UTextShow() = default;

int UTextShow::ushow(const QString &title_m, const QString &show_txt)
{
    setWindowTitle(title_m);
    ui->tb_text_show->setText(show_txt);
    return exec();
}
