#pragma once

#include <QString>

// Small modal boxes with a large red text, which may be rich text.

namespace parvela {

void err_dialog(const QString &title = "错误", const QString &text = "内容");

void massage_dialog_yes(const QString &title = "提示", const QString &text = "内容",
                        const QString &buttonText = "确定");

/// False only for the button with `noText`: closing the box counts as yes.
[[nodiscard]] bool massage_dialog_yes_no(const QString &title = "提示",
                                         const QString &text = "内容",
                                         const QString &yesText = "确定",
                                         const QString &noText = "退出测试");

} // namespace parvela
