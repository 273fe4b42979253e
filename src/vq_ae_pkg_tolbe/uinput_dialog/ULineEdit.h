#pragma once

#include "vq_ae_pkg_tolbe/umsg_box/DialogFrame.h"

#include <QIcon>

#include <memory>

class Ui_UI_LineEdit;

/// Asks for one line of text. Yes closes the dialog only when the whole text matches the pattern,
/// if there is one. The caller runs it with exec().
class ULineEdit : public DialogFrame
{
    Q_OBJECT

public:
    explicit ULineEdit(const QIcon &icon_m = {}, const QString &title_m = {},
                       const QString &label_m = {}, const QString &value_text = {},
                       const QString &re_pat = {}, const QString &btn_yes_txt = "确定",
                       const QString &btn_no_txt = "取消", const QString &tool_tip = {},
                       Qt::Alignment lb_align = defaultAlignment, int lb_line_h = 20);
    ~ULineEdit() override;

    /// Sets the prompt, which is rich text, and fits the dialog to it. Does not run the dialog.
    void ushow(const QString &show_txt = "请输入提示信息!", Qt::Alignment align = defaultAlignment,
               int line_h = 20);

    /// Puts a picture to the left of the prompt.
    void set_img(const QPixmap &img_m, int width_m, int heigth_m);

    [[nodiscard]] QString getInput() const;

public slots:
    void btn_yes_slot() override;

protected:
    [[nodiscard]] bool hasAcceptableInput() const;

    /// Runs the dialog, at the size that it has, with another prompt, text and pattern.
    int ask(const QString &plainPrompt, const QString &text, const QString &pattern);

private:
    void setPattern(const QString &pattern);
    void auto_resize();

    std::unique_ptr<Ui_UI_LineEdit> ui;
};
