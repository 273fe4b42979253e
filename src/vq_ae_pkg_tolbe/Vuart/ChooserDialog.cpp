#include "vq_ae_pkg_tolbe/Vuart/ChooserDialog.h"

#include "vq_ae_pkg_tolbe/MessageShow/TLabel.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QPushButton>

namespace {

constexpr char chooserStyle[] = R"(
QCheckBox, QGroupBox { color: #FFFFFF; }
QPushButton:checked { background: #FF0000; }
)";

constexpr int noteMs = 2000;

} // namespace

void ChooserDialog::setButtonText(const QString &cancelText, const QString &useText)
{
    m_controls.cancel->setText(cancelText);
    m_controls.use->setText(useText);
}

void ChooserDialog::initChooser(const Controls &controls)
{
    m_controls = controls;
    lb_note = new TLabel(this);
    lb_note->setObjectName("lb_note");
    controls.buttonRow->insertWidget(0, lb_note);
    setStyleSheet(chooserStyle);
    dress();
}

int ChooserDialog::choose(const QString &message)
{
    m_controls.message->setText(message);
    return exec();
}

void ChooserDialog::acceptCurrentEntry(QString &choice, const QString &emptyListNote)
{
    if (m_controls.list->count() == 0)
        return lb_note->ushow_text(emptyListNote, noteMs);
    choice = m_controls.list->currentText();
    accept();
}
