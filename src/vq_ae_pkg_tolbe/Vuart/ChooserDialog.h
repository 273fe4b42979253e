#pragma once

#include "vq_ae_pkg_tolbe/umsg_box/DialogFrame.h"

class QBoxLayout;
class QComboBox;
class TLabel;

/// What the port chooser and the VISA chooser have in common. A chooser is built once and shown
/// many times, and its list changes only when the user refreshes it.
class ChooserDialog : public DialogFrame
{
    Q_OBJECT

public:
    void setButtonText(const QString &cancelText = "取消", const QString &useText = "使用选中端口");

protected:
    struct Controls
    {
        QLabel *message;
        QComboBox *list;
        QBoxLayout *buttonRow;
        QPushButton *cancel;
        QPushButton *use;
    };

    using DialogFrame::DialogFrame;

    /// Dresses the form that has just been set up, and adds the label for notes.
    void initChooser(const Controls &controls);

    /// Shows the message and runs the dialog.
    int choose(const QString &message);

    /// Leaves the current entry in `choice` and ends the dialog. With an empty list the dialog
    /// stays open and shows the note for a moment.
    void acceptCurrentEntry(QString &choice, const QString &emptyListNote);

private:
    Controls m_controls{};
    TLabel *lb_note = nullptr;
};
