#pragma once

#include "vq_ae_pkg_tolbe/uinput_dialog/ULineEdit.h"

/// Asks for a decimal number within limits. Each getDouble...() runs the dialog and gives 1 when a
/// number was accepted, which inputValue() then holds, and 0 otherwise.
class ULineEditDouble : public ULineEdit
{
    Q_OBJECT

public:
    explicit ULineEditDouble(const QIcon &icon_m = {}, const QString &title_m = {},
                             const QString &label_m = {}, const QString &btn_yes_txt = "确定",
                             const QString &btn_no_txt = "取消", const QString &value_text = {},
                             const QString &tool_tip = {}, const QString &re_pat = {},
                             Qt::Alignment lb_align = defaultAlignment, int lb_line_h = 20);

    int getDoubleInRange(double min_value, double max_value, int precision,
                         const QString &label_txt = defaultPrompt, double default_value = 0,
                         bool include_max = true, bool include_min = true);
    int getDoubleGreaterThan(double min_value, int precision,
                             const QString &label_txt = defaultPrompt, double default_value = 0,
                             bool include_min = true);
    int getDoubleLessThan(double max_value, int precision, const QString &label_txt = defaultPrompt,
                          double default_value = 0, bool include_max = true);

    [[nodiscard]] double inputValue() const { return value; }

public slots:
    void btn_yes_slot() override;

private:
    static constexpr char defaultPrompt[] = "请输入提示信息";

    int askForNumber(const QString &prompt, double proposal, const QString &pattern);

    double value = 0;
};
