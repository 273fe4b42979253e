#pragma once

#include "vq_ae_pkg_tolbe/umsg_box/DialogFrame.h"

#include <memory>

class Ui_UTextShow;

/// A modal viewer for a long text, such as a licence.
class UTextShow : public DialogFrame
{
    Q_OBJECT

public:
    explicit UTextShow(const QString &txt_yes_btn = "确定");
    ~UTextShow() override;

    /// Runs the viewer; 1 for its button and 0 otherwise.
    int ushow(const QString &title_m = "请输入标题", const QString &show_txt = {});

private:
    std::unique_ptr<Ui_UTextShow> ui;
};
