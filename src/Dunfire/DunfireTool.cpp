#include "Dunfire/DunfireTool.h"
#include "ui_DfuTool.h"

#include "Dunfire/usr_def.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Text.h"
#include "shell/Boxes.h"
#include "shell/LogPane.h"
#include "vq_ae_pkg_tolbe/TimeFun/TimeFun.h"
#include "vq_ae_pkg_tolbe/cbytrel/cbytrel.h"

#include <QFileDialog>
#include <QRadioButton>
#include <QRegularExpressionValidator>

using cbytrel::bin2hex_16;
using platform::format;

namespace dunfire {

DunfireTool::DunfireTool(Crc32 crc_32, BackendSource backendSource)
    : ui(std::make_unique<Ui_DfuTool>()),
      m_crc32(crc_32),
      m_programmer(std::move(backendSource))
{
    ui->setupUi(this);
    uiInit();
    connectSignals();
    setRegExp();
    loadConfig();
}

DunfireTool::~DunfireTool() = default;

void DunfireTool::closeEvent(QCloseEvent *event)
{
    m_programmer.operation().cancel();
    QMainWindow::closeEvent(event);
}

void DunfireTool::uiInit()
{
    setWindowTitle("JOXA-DFU Tool");
}

void DunfireTool::connectSignals()
{
    connect(ui->btn_getDfuDev, &QPushButton::clicked, this,
            [this] { m_programmer.updateDfuDeviceList(); });
    connect(ui->btnExitDFU, &QPushButton::clicked, this,
            [this] { m_programmer.exit_dfu_mode(selection()); });
    connect(ui->btn_Update, &QPushButton::clicked, this, &DunfireTool::dfuDownloadFirmware);
    connect(ui->btn_ReadFirmware, &QPushButton::clicked, this, &DunfireTool::dfuUploadFirmware);
    connect(ui->btnSelDfuFile, &QPushButton::clicked, this, &DunfireTool::loadDfuFirmwareFile);
    connect(ui->btn_MakeDfuFile, &QPushButton::clicked, this, &DunfireTool::make_dfu_file);
    connect(ui->cB_DfuDevList, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &DunfireTool::update_mem_list);
    connect(&m_memoryButtons, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            ui_update_block_range();
    });

    connect(ui->actionAboutSoftware, &QAction::triggered, this, &DunfireTool::showAboutSoftware);
    connect(ui->actionAboutQt, &QAction::triggered, this, &DunfireTool::show_about_qt);
    connect(ui->actionLicence, &QAction::triggered, this, &DunfireTool::show_lgpl_v3);
    connect(ui->actionUpdateHistory, &QAction::triggered, this,
            &DunfireTool::show_ver_update_history);
    connect(ui->actionUserManual, &QAction::triggered, this, &DunfireTool::openUsrManual);
    connect(ui->actionExit, &QAction::triggered, this, &DunfireTool::close);

    const Report *report = &m_programmer.report();
    connect(report, &Report::msg, this, &DunfireTool::msg_show);
    connect(report, &Report::err, this, &DunfireTool::err_show);
    connect(report, &Report::devicesChanged, this, &DunfireTool::showDevices);
    connect(report, &Report::progressed, ui->pBReadAndWrite, &QProgressBar::setValue);
    connect(report, &Report::progressStarted, this, [this](int minimum, int maximum) {
        ui->pBReadAndWrite->setRange(minimum, maximum);
        ui->pBReadAndWrite->setValue(minimum);
    });
    connect(report, &Report::lastBlockLimited, this,
            [this](int block) { ui->le_endBlockIndexForRead->setText(QString::number(block)); });
    connect(&m_programmer.operation(), &platform::OperationState::runningChanged, this,
            &DunfireTool::lockControls);
}

void DunfireTool::setRegExp()
{
    auto *hex = new QRegularExpressionValidator(QRegularExpression("0[xX][0-9A-Fa-f]{1,8}"), this);
    for (QLineEdit *field : {ui->le_writeStartAddr, ui->le_PID_Firmware, ui->le_VID_Firmware})
        field->setValidator(hex);
    auto *decimal = new QRegularExpressionValidator(QRegularExpression(R"(\d+)"), this);
    for (QLineEdit *field : {ui->le_startBlockIndexForRead, ui->le_endBlockIndexForRead})
        field->setValidator(decimal);
}

bool DunfireTool::loadConfig()
{
    QString error;
    const auto config = InitFile::load(&error);
    if (!config) {
        err_show(format("Failed to load configuration file: {}", error));
        return false;
    }
    m_config = *config;
    ui->chB_Verify->setChecked(m_config.verify);
    return true;
}

bool DunfireTool::saveConfig()
{
    m_config.verify = ui->chB_Verify->isChecked();
    QString error;
    const bool saved = m_config.save(&error);
    if (!saved)
        err_show(format("Failed to save configuration file: {}", error));
    return saved;
}

void DunfireTool::showDevices()
{
    const QSignalBlocker blocker(ui->cB_DfuDevList);
    ui->cB_DfuDevList->clear();
    for (const DfuDevEntry &device : m_programmer.devices())
        ui->cB_DfuDevList->addItem(device.usb_name);
    update_mem_list();
}

void DunfireTool::update_mem_list()
{
    if (!m_programmer.memoryAt({ui->cB_DfuDevList->currentIndex(), 0}))
        return;
    const DfuDevEntry &device = m_programmer.devices()[ui->cB_DfuDevList->currentIndex()];
    ui->le_VID_DfuMode->setText("0X" + bin2hex_16(device.usb_vid, false));
    ui->le_PID_DfuMode->setText("0X" + bin2hex_16(device.usb_pid, false));
    ui->le_Ver_DfuMode->setText(device.usb_dev_ver);

    // The list deletes its buttons only later, and their ids are needed now.
    for (QAbstractButton *button : m_memoryButtons.buttons())
        m_memoryButtons.removeButton(button);
    ui->lw_mem_list->clear();
    for (const DfuMemEntry &memory : device.mem_list) {
        auto *button = new QRadioButton(memory.label().replace("&", "&&"));
        m_memoryButtons.addButton(button, ui->lw_mem_list->count());
        auto *item = new QListWidgetItem(ui->lw_mem_list);
        item->setSizeHint(button->sizeHint());
        ui->lw_mem_list->setItemWidget(item, button);
    }
    m_memoryButtons.button(0)->setChecked(true);
}

bool DunfireTool::ui_update_block_range()
{
    const DfuMemEntry *memory = m_programmer.memoryAt(selection());
    if (!memory) {
        err_show("Error finding selected storage space!");
        return false;
    }
    ui->le_startBlockIndexForRead->setText(QString::number(memory->bt_block_num));
    ui->le_endBlockIndexForRead->setText(QString::number(memory->blockCount() - 1));
    return true;
}

void DunfireTool::lockControls(bool running)
{
    // A focused control that is disabled would hand the keyboard to its neighbour.
    if (running)
        setFocus();
    for (QWidget *control : std::initializer_list<QWidget *>{
             ui->cB_DfuDevList, ui->btn_getDfuDev, ui->btnExitDFU, ui->lw_mem_list,
             ui->btnSelDfuFile, ui->chB_Verify, ui->btn_Update, ui->le_startBlockIndexForRead,
             ui->le_endBlockIndexForRead, ui->btn_ReadFirmware})
        control->setEnabled(!running);
}

Selection DunfireTool::selection() const
{
    return {ui->cB_DfuDevList->currentIndex(), m_memoryButtons.checkedId()};
}

std::optional<BlockRange> DunfireTool::blockRange() const
{
    if (!ui->le_startBlockIndexForRead->hasAcceptableInput()
        || !ui->le_endBlockIndexForRead->hasAcceptableInput())
        return std::nullopt;
    // Digits that cannot be parsed are too many, and so lie beyond any memory.
    const auto blockIn = [](const QLineEdit *field) {
        return platform::parseDecimal(field->text()).value_or(std::numeric_limits<quint32>::max());
    };
    return BlockRange{blockIn(ui->le_startBlockIndexForRead), blockIn(ui->le_endBlockIndexForRead)};
}

void DunfireTool::loadDfuFirmwareFile()
{
    const QString path = QFileDialog::getOpenFileName(
        this, "Load Firmware(*.dfu)", platform::nativePath(m_config.dfuFilePath), "*.dfu");
    if (path.isEmpty())
        return;
    forgetFirmware();
    ui->lePathFirmware->setText(path);
    m_config.dfuFilePath = path;
    saveConfig();

    QString error;
    if (const auto file = readDfuFile(path, &error))
        takeFirmware(*file);
    else
        err_show(error);
}

void DunfireTool::forgetFirmware()
{
    bin_data_tx.clear();
    ui->tbDfuFileUsrInfo->clear();
    for (QLineEdit *field :
         {ui->le_writeStartAddr, ui->le_VID_Firmware, ui->le_PID_Firmware, ui->le_Ver_Firmware})
        field->clear();
}

void DunfireTool::takeFirmware(const DfuFile &file)
{
    bin_data_tx = file.firmware;
    ui->tbDfuFileUsrInfo->setPlainText(file.comment);
    ui->le_writeStartAddr->setText("0x" + cbytrel::bin2hex_32(file.tail.startAddress));
    ui->le_VID_Firmware->setText("0x" + bin2hex_16(file.tail.idVendor));
    ui->le_PID_Firmware->setText("0x" + bin2hex_16(file.tail.idProduct));
    ui->le_Ver_Firmware->setText(versionText(file.tail.bcdDevice));
}

QString DunfireTool::firstFieldError() const
{
    if (!ui->le_writeStartAddr->hasAcceptableInput())
        return format("[Start Address] format error: {}, Example: 0x8003000!",
                      ui->le_writeStartAddr->text());
    if (!ui->le_VID_Firmware->hasAcceptableInput())
        return "Please enter the correct [VID] of DFU file first (Example: 0x5E7A)!";
    if (!ui->le_PID_Firmware->hasAcceptableInput())
        return "Please enter the correct [PID] of DFU file first (Example: 0x0003)!";
    if (!blockRange())
        return "Please enter the correct [Block Range] of DFU file first (Example: 0x8003000)!";
    return {};
}

void DunfireTool::dfuDownloadFirmware()
{
    if (const QString error = firstFieldError(); !error.isEmpty()) {
        err_show(error);
        msg_show("Reload the DFU file to automatically obtain this parameter!");
        return;
    }
    const quint32 startAddress = platform::parseHex(ui->le_writeStartAddr->text()).value_or(0);
    m_programmer.dfuDownloadFirmware(selection(), {bin_data_tx, startAddress},
                                     ui->chB_Verify->isChecked() ? Verify::Yes : Verify::No);
}

void DunfireTool::dfuUploadFirmware()
{
    const auto bytes = m_programmer.dfuUploadFirmware(selection(), blockRange());
    if (!bytes)
        return;
    const QString path = QFileDialog::getSaveFileName(this, "Save Firmware(*.bin)", {}, "*.bin");
    if (path.isEmpty())
        return;
    m_config.binOutPath = path;
    saveConfig();
    if (QString error; platform::replaceFile(path, *bytes, &error))
        msg_show(format("Firmware saved successfully: {}", path));
    else
        err_show(format("Failed to save bin file: {}", error));
}

void DunfireTool::make_dfu_file()
{
    dfu_file_tool = std::make_unique<DfuFileMaker>(m_crc32);
    dfu_file_tool->show();
}

void DunfireTool::msg_show(const QString &text)
{
    shell::appendLogLine(ui->tB_Msg, "<font color=#339933>[ msg ] {}</font>", text);
    TimeFun::usrDelayMs(1);
}

void DunfireTool::err_show(const QString &text)
{
    shell::appendLogLine(ui->tB_Msg, "<font color=#ff0033>[ err ] {}</font>", text);
    TimeFun::usrDelayMs(1);
}

void DunfireTool::showAboutSoftware()
{
    shell::showMessage({"About Software", "OK", windowIcon()},
                       format("version: {}.<br>url: {}", SoftwareVersion, shell::makerUrl()));
}

void DunfireTool::show_about_qt()
{
    shell::showAboutQt({"About Qt", "OK", windowIcon()});
}

void DunfireTool::show_lgpl_v3()
{
    if (QString error;
        !shell::showLicence({"LGPL v3 protocol", "OK", windowIcon()}, licenceFile, &error))
        err_show(error);
}

void DunfireTool::show_ver_update_history()
{
    if (QString error;
        !shell::showUpdateHistory({"Update history", "OK", windowIcon()}, historyFile, &error))
        err_show(error);
}

void DunfireTool::openUsrManual()
{
    if (QString error; !shell::openManual(manualFile, &error))
        err_show(error);
}

} // namespace dunfire
