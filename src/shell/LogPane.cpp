#include "shell/LogPane.h"

#include "platform/Format.h"
#include "platform/Text.h"

#include <QScrollBar>
#include <QTextEdit>

namespace shell {

void appendLogLine(QTextEdit *pane, std::string_view markup, const QString &text)
{
    const QString escaped = platform::splitLines(text.toHtmlEscaped()).join("<br>");
    pane->append(
        platform::format(markup, "<span style='white-space:pre-wrap'>" + escaped + "</span>"));
    // Qt follows new lines only from the very bottom, which a pane that has shrunk is not at.
    pane->verticalScrollBar()->triggerAction(QScrollBar::SliderToMaximum);
}

} // namespace shell
