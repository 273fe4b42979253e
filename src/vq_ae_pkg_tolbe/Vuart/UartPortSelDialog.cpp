#include "vq_ae_pkg_tolbe/Vuart/UartPortSelDialog.h"
#include "ui_uartChange.h"

#include <QSerialPortInfo>

UartPortSelDialog::UartPortSelDialog(QWidget *parent)
    : ChooserDialog(parent),
      ui(std::make_unique<Ui_uartChange>())
{
    ui->setupUi(this);
    initChooser(
        {ui->lb_msg, ui->cb_portsList, ui->hly_btn, ui->btn_exitCurTest, ui->btn_UseCurrentPort});
    connect(ui->btn_UseCurrentPort, &QPushButton::clicked, this, &UartPortSelDialog::btn_use_slot);
    connect(ui->btn_exitCurTest, &QPushButton::clicked, this, &UartPortSelDialog::btn_cancle_slot);
    connect(ui->btn_PortsListUpdate, &QPushButton::clicked, this,
            &UartPortSelDialog::update_ports_list);
}

UartPortSelDialog::~UartPortSelDialog() = default;

int UartPortSelDialog::ushow(const QString &message)
{
    port_name.clear();
    return choose(message);
}

void UartPortSelDialog::update_ports_list()
{
    ui->cb_portsList->clear();
    for (const QSerialPortInfo &port : QSerialPortInfo::availablePorts())
        ui->cb_portsList->addItem(port.portName() + ": " + port.description());
}

void UartPortSelDialog::btn_use_slot()
{
    acceptCurrentEntry(port_name, "未选中有效的串口!");
}

void UartPortSelDialog::btn_cancle_slot()
{
    port_name.clear();
    reject();
}
