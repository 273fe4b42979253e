#pragma once

#include "vq_ae_pkg_tolbe/umsg_box/DialogFrame.h"

#include <memory>

class Ui_UInfo;

/// The suite's message box, fitted to its text. Build a new one for each message.
class UInfo : public DialogFrame
{
    Q_OBJECT

public:
    explicit UInfo(bool show_no_button = false, const QString &txt_btn_yes = "确定",
                   const QString &txt_btn_no = "取消");
    ~UInfo() override;

    /// Puts a picture to the left of the message.
    void set_img(const QPixmap &img_m, int width_m, int heigth_m);

    /// Runs the box; 1 for Yes and 0 otherwise. The text may be rich text, and is not wrapped.
    int ushow(const QString &title_m = "请输入标题", const QString &show_txt = {},
              Qt::Alignment align = defaultAlignment);

private:
    std::unique_ptr<Ui_UInfo> ui;
};
