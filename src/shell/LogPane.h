#pragma once

#include <QString>

#include <string_view>

class QTextEdit;

namespace shell {

/// Appends one line to a log pane and scrolls to it. `markup` is the program's HTML for such a
/// line, with {} in place of the text. The text is shown as it is: paths and what devices and
/// servers say are not markup.
void appendLogLine(QTextEdit *pane, std::string_view markup, const QString &text);

} // namespace shell
