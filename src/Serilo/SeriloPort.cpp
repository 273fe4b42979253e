// The port list, the port button, and the controls that need an open and idle port.

#include "Serilo/Serilo.h"
#include "ui_Serilo.h"

#include "vq_ae_pkg_tolbe/vq32_inf/VqUsrOpt.h"

using platform::translated;

namespace serilo {

void Serilo::update_ser_port()
{
    UComboBox &list = *ui->cbB_portList;
    if (list.isUnFold())
        return;
    const QStringList entries = refreshedEntries(list.itemTexts(), m_ports());
    if (entries == list.itemTexts())
        return;
    const QString selected = list.currentText();
    list.clear();
    list.addItems(entries);
    list.setCurrentText(selected);
}

void Serilo::portSwitch()
{
    const bool open = ui->btnPortOpen->isChecked();
    if (open != isp.is_ser_port_open())
        isp_port_sw(open);
    showLinkState();
}

void Serilo::isp_port_sw(bool open)
{
    if (!open) {
        isp.port_close();
        msg_show(translated("{} closed!", isp.portName()));
        return;
    }
    if (ui->cbB_portList->count() == 0) {
        err_show(translated("No available serial ports found!"));
        return;
    }
    const QString name = get_serial_port_name_from_text(ui->cbB_portList->currentText(), m_ports());
    const bool opened = isp.port_open(name, ui->cB_baud->currentText().toInt());
    msg_show(opened ? translated("Open {} sucessfully!", name)
                    : translated("Failed to open {}!", name));
}

void Serilo::showLinkState()
{
    const bool open = isp.is_ser_port_open();
    const bool idle = !isp.operation().isRunning();
    ui->btnPortOpen->setChecked(open);
    ui->btnPortOpen->setText(open ? translated("Close(&O)") : translated("Open(&O)"));
    setBtnActionState(open && idle);

    // An operation reads the editor's fields, and sets them, by the part that it began with.
    ui->cbB_targetMcu->setEnabled(idle);
    usrMcuDes->setEnabled(idle);
}

/// The link has closed the port after a serial error.
void Serilo::isp_ser_port_close()
{
    showLinkState();
}

void Serilo::setBtnActionState(bool enabled)
{
    const auto buttons = {ui->btn_readFlash, ui->btn_writeFlash, ui->btn_eraseFlash,
                          ui->btn_removeRDP, ui->btn_connectDev};
    for (QPushButton *button : buttons)
        button->setEnabled(enabled);
    for (QAction *action : ui->menuOperations_P->actions())
        action->setEnabled(enabled);
}

} // namespace serilo
