#include "vq_ae_pkg_tolbe/VisaDialog/VisaDialog.h"
#include "ui_VisaDialog.h"

#include "platform/Console.h"
#include "platform/Format.h"
#include "platform/Visa.h"

namespace {

/// Some VISA libraries write the USB vendor and product IDs in decimal, others in hexadecimal.
bool isFrequencyCounter(const QString &resource)
{
    return resource.contains("::2391::6407::MY") || resource.contains("::0x0957::0x1907::MY");
}

} // namespace

VisaDialog::VisaDialog(QWidget *parent)
    : ChooserDialog(parent),
      ui(std::make_unique<Ui_VisaDialog>())
{
    ui->setupUi(this);
    initChooser(
        {ui->lb_msg, ui->cb_devList, ui->hly_btn, ui->btn_exitCurTest, ui->btn_UseCurrentDev});
    connect(ui->btn_UseCurrentDev, &QPushButton::clicked, this, &VisaDialog::btnUseSlot);
    connect(ui->btn_exitCurTest, &QPushButton::clicked, this, &VisaDialog::btnCancleSlot);
    connect(ui->btn_DevListUpdate, &QPushButton::clicked, this, &VisaDialog::updateDevList);
}

VisaDialog::~VisaDialog() = default;

int VisaDialog::ushow(const QString &message)
{
    deviceName.clear();
    return choose(message);
}

void VisaDialog::updateDevList()
{
    ui->cb_devList->clear();
    for (const QString &resource : platform::visaResources()) {
        platform::printMessage("频 率 计", platform::format("发现设备: {}", resource));
        if (isFrequencyCounter(resource))
            ui->cb_devList->addItem(resource);
    }
}

void VisaDialog::btnUseSlot()
{
    acceptCurrentEntry(deviceName, "未选中有效的设备!");
}

void VisaDialog::btnCancleSlot()
{
    deviceName.clear();
    reject();
}
