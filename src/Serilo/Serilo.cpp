#include "Serilo/Serilo.h"
#include "ui_Serilo.h"

#include "Serilo/usr_def.h"
#include "platform/Files.h"
#include "shell/LogPane.h"
#include "vq_ae_pkg_tolbe/udata_show/UDataBrowser.h"
#include "vq_ae_pkg_tolbe/vq32_inf/VqUsrOpt.h"

#include <QCompleter>
#include <QRegExpValidator>

using platform::translated;

namespace serilo {

namespace {

constexpr int tickMs = 200;

constexpr char messageLine[] =
    R"(<span style = " font-size:12pt;color:#339933;font-weight:400;" >[ msg ] {}</font></span>)";
constexpr char errorLine[] =
    R"(<span style = " font-size:12pt;color:#FF0033;font-weight:400;" >[ err ] {}</font></span>)";

QString existingOr(const QString &path, const QString &fallback)
{
    return platform::exists(path) ? path : fallback;
}

OptionEditor accessTo(VqUsrOpt *editor)
{
    return {[editor](const QByteArray &bytes) { return editor->updateUiByFlashDatas(bytes); },
            [editor] { return editor->showsFlashDatas(); },
            [editor]() -> OptionMerge {
                return [choices = editor->shownChoices()](const QByteArray &bytes) {
                    return choices.mergeInto(bytes);
                };
            }};
}

QMenu *addContextMenu(QTextBrowser *pane)
{
    auto *menu = new QMenu(pane);
    QObject::connect(pane, &QWidget::customContextMenuRequested, menu,
                     [=](const QPoint &place) { menu->popup(pane->mapToGlobal(place)); });
    return menu;
}

} // namespace

Serilo::Serilo(PortEnumerator ports)
    : uSetting(UsrSetting::Form::Full),
      m_language("Serilo", uSetting),
      ui(std::make_unique<Ui_Serilo>()),
      usrMcuDes(new VqUsrOpt(m_language.isChineseLanguage(), true, false)),
      flash_contents_dis(new UDataBrowser),
      m_ports(std::move(ports)),
      m_chip(isp, accessTo(usrMcuDes)),
      mculinkFilePath(existingOr(mculink_file_path, mculink_file_path_dbg)),
      mcuOptDesXmlDir(existingOr(mcu_opt_des_dir, mcu_opt_des_dir_dbg)),
      ispDevices(usrMcuDes->getDevsSupported(mculinkFilePath, true)),
      m_itemBits(UDataBrowser::DIS_MODE_8BIT)
{
    init_ui();
    for (const QString &error : m_language.errors())
        err_show(error);
    restoreLastChoices();
    connectControls();
    connectOperations();
    connectReports();
    loadUserOptFields();
    last_width = width();
    startTimer(tickMs);
}

Serilo::~Serilo() = default;

void Serilo::init_ui()
{
    ui->setupUi(this);
    setWindowIcon(QIcon(":/img/img/logo.ico"));
    flash_contents_dis->setObjectName("flash_contents_dis");
    ui->firmwareLayout->addWidget(flash_contents_dis);
    ui->optionLayout->addWidget(usrMcuDes);

    auto *hexNumber = new QRegExpValidator(QRegExp("0[xX]{1}[0-9a-fA-F]+"), this);
    ui->le_flashReadAddr->setValidator(hexNumber);
    ui->le_flashWRLength->setValidator(hexNumber);
    createContextMenus();
    showLinkState();
}

void Serilo::createContextMenus()
{
    QMenu *log = addContextMenu(ui->tB_msg);
    log->addAction(translated("Clear"), ui->tB_msg, &QTextBrowser::clear);
    log->addAction(translated("Select All"), ui->tB_msg, &QTextBrowser::selectAll,
                   QKeySequence::SelectAll);
    log->addAction(translated("Copy"), ui->tB_msg, &QTextBrowser::copy, QKeySequence::Copy);

    addContextMenu(ui->tB_info)
        ->addAction(translated("Copy MCU information!"), this, &Serilo::copy_mcu_info);
}

void Serilo::restoreLastChoices()
{
    if (!uSetting.baudrate().isEmpty()) {
        ui->cB_baud->setCurrentText(uSetting.baudrate());
        ui->cbB_portList->addItem(uSetting.comName());
    }
    ui->cbB_targetMcu->addItems(ispDevices);
    if (const int saved = ispDevices.indexOf(uSetting.devName()); saved >= 0)
        ui->cbB_targetMcu->setCurrentIndex(saved);

    auto *completer = new QCompleter(ispDevices, this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    ui->cbB_targetMcu->setCompleter(completer);
}

void Serilo::connectControls()
{
    const std::pair<QAction *, void (Serilo::*)()> menuEntries[] = {
        {ui->actionLoadFirmware_L, &Serilo::load_firmware_slot},
        {ui->actionSave_As_S, &Serilo::save_dis_data_to_file},
        {ui->actionzh_cn_Z, &Serilo::setLanguageToZhCn},
        {ui->actionen_E, &Serilo::setLanguageToEn},
        {ui->actionClear_history_I, &Serilo::clearFirmwareHistoryListMenu},
        {ui->actionAboutQt_A, &Serilo::show_about_qt},
        {ui->actionLicense_L, &Serilo::show_lgpl_v3},
        {ui->actionVerHistory_H, &Serilo::show_ver_update_history},
        {ui->actionUser_manual_D, &Serilo::openUsrManual},
        {ui->actionAbout_software_S, &Serilo::showAboutSoftware},
    };
    for (const auto &[action, slot] : menuEntries)
        connect(action, &QAction::triggered, this, slot);
    connect(ui->actionExit_E, &QAction::triggered, this, &Serilo::close);
    connect(ui->actionSelectAllWp_S, &QAction::triggered, this,
            [this] { usrMcuDes->setAllWRPsStates(Qt::Checked); });
    connect(ui->actionSelectNoneWp_C, &QAction::triggered, this,
            [this] { usrMcuDes->setAllWRPsStates(Qt::Unchecked); });

    connect(ui->cbB_targetMcu, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &Serilo::loadUserOptFields);
    connect(ui->btnPortOpen, &QPushButton::clicked, this, &Serilo::portSwitch);

    for (QRadioButton *width : {ui->rab_x1, ui->rab_x2, ui->rab_x4})
        connect(width, &QRadioButton::clicked, this, &Serilo::dis_format_change);
    connect(ui->btn_goAddr, &QPushButton::clicked, this, &Serilo::goto_addr_in_data_browser);
    connect(ui->btn_clearFirmwareDis, &QPushButton::clicked, flash_contents_dis,
            &UDataBrowser::clearDisContent);
    connect(ui->chb_enableEdit, &QCheckBox::toggled, this, &Serilo::enable_firmware_edit);
}

void Serilo::connectReports()
{
    connect(&isp, &McuIspFun::msg_out, this, &Serilo::isp_msg_show);
    connect(&isp, &McuIspFun::err_out, this, &Serilo::isp_err_show);
    connect(&isp, &McuIspFun::spclose, this, &Serilo::isp_ser_port_close);
    connect(&isp, &McuIspFun::siIspReadProgress, this, &Serilo::ispProgressSlot);
    connect(&isp, &McuIspFun::siIspReadDone, this, &Serilo::ispReadDoneSlot);
    connect(&isp.operation(), &platform::OperationState::runningChanged, this,
            &Serilo::showLinkState);

    connect(&m_chip, &ChipOperations::message, this, &Serilo::msg_show);
    connect(&m_chip, &ChipOperations::errorOccurred, this, &Serilo::err_show);
    connect(&m_chip, &ChipOperations::chipInformation, this,
            [this](const QString &line) { shell::appendLogLine(ui->tB_info, "{}", line); });
    connect(&m_chip, &ChipOperations::progressStarted, this, &Serilo::startProgress);
    connect(&m_chip, &ChipOperations::progressed, ui->pB_read, &QProgressBar::setValue);
    connect(&m_chip, &ChipOperations::readLengthReset, this,
            [this](quint32 length) { ui->le_flashWRLength->setText(lowerHex(length)); });

    connect(usrMcuDes, &VqUsrOpt::msgOut, this, &Serilo::McuDesMsgShow);
    connect(usrMcuDes, &VqUsrOpt::errOut, this, &Serilo::McuDesErrShow);
    connect(&m_history, &FirmwareHistory::changed, this, &Serilo::loadFirmwareLoadHistory);
    connect(&m_history, &FirmwareHistory::errorOccurred, this, &Serilo::err_show);
}

void Serilo::closeEvent(QCloseEvent *event)
{
    isp.port_close();
    QMainWindow::closeEvent(event);
}

void Serilo::timerEvent(QTimerEvent * /*event*/)
{
    if (std::exchange(last_width, width()) != width())
        redisplay(m_itemBits);
    update_ser_port();
}

void Serilo::loadUserOptFields()
{
    // The editor reports a failure itself, and selectedPart() refuses the part from then on.
    std::ignore =
        usrMcuDes->getMcuInfo(ui->cbB_targetMcu->currentText(), mculinkFilePath, mcuOptDesXmlDir);
    const McuDes &part = usrMcuDes->mcuInf;
    ui->le_flashWRLength->setText(upperHex(part.SeriloWrSizeOfMainFlash));
    ui->le_flashReadAddr->setText(upperHex(part.mainFlashStartAddr));
    ui->le_goAddr->setText(upperHex(part.mainFlashStartAddr));
}

std::optional<Part> Serilo::selectedPart()
{
    const int index = ispDevices.indexOf(ui->cbB_targetMcu->currentText());
    if (index < 0) {
        err_show(translated("Please select the correct partnumber first!"));
        return std::nullopt;
    }
    // A name that was typed but not entered has not been loaded yet.
    ui->cbB_targetMcu->setCurrentIndex(index);
    if (!usrMcuDes->isPartLoaded()) {
        err_show(translated("The description of {} could not be loaded!", ispDevices.at(index)));
        return std::nullopt;
    }
    const McuDes &part = usrMcuDes->mcuInf;
    return Part{part.partNumber,
                quint32(part.mainFlashStartAddr),
                part.mainFlashSize,
                part.SeriloWrSizeOfMainFlash,
                part.mainFlashPageSize,
                quint32(part.optFlashStartAddr),
                part.optFlashSize,
                part.SeriloWrSizeOfOptFlash,
                usrMcuDes->ifSeriloCanModifyRDP()};
}

void Serilo::msg_show(const QString &text)
{
    shell::appendLogLine(ui->tB_msg, messageLine, text);
}

void Serilo::err_show(const QString &text)
{
    shell::appendLogLine(ui->tB_msg, errorLine, text);
}

void Serilo::isp_msg_show(const QString &text)
{
    msg_show("ISP: " + text);
}

void Serilo::isp_err_show(const QString &text)
{
    err_show("ISP: " + text);
}

void Serilo::McuDesMsgShow(const QString &text)
{
    msg_show("vqUsrOpt: " + text);
}

void Serilo::McuDesErrShow(const QString &text)
{
    err_show("vqUsrOpt: " + text);
}

void Serilo::copy_mcu_info()
{
    ui->tB_info->selectAll();
    ui->tB_info->copy();
    ui->tB_info->moveCursor(QTextCursor::End);
    msg_show(translated("Device information copied successfully!"));
}

} // namespace serilo
