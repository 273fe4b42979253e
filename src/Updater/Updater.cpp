#include "Updater/Updater.h"
#include "ui_Updater.h"

#include "Updater/usr_def.h"
#include "shell/Boxes.h"
#include "shell/LogPane.h"
#include "vq_ae_pkg_tolbe/TimeFun/TimeFun.h"

#include <utility>

namespace updater {

namespace {

constexpr int startDelayMs = 100;

} // namespace

Updater::Updater() : ui(std::make_unique<Ui_Updater>())
{
    ui->setupUi(this);
    init_ui();
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &m_update, &Update::startApp);
    connect(ui->btnInstall, &QPushButton::clicked, this, &Updater::btnInstallOkSlot);
    connect(&m_update, &Update::msgOut, this, &Updater::msgShow);
    connect(&m_update, &Update::errOut, this, &Updater::errShow);
    connect(&m_update, &Update::progress, ui->pgb, &QProgressBar::setValue);
    connect(&m_update, &Update::fatalError, this, &Updater::exitWith);
    connect(&m_update, &Update::ready, this, &Updater::offerButton);
}

Updater::~Updater() = default;

void Updater::init_ui()
{
    const QString versionTitle = QString("Update ") + softWareVer;
    setWindowTitle(versionTitle);
    setWindowIcon(QIcon(":/img/升级工具.png"));
    ui->btnInstall->hide();
}

void Updater::showEvent(QShowEvent *)
{
    if (!std::exchange(m_wasShown, true))
        timer.start(startDelayMs);
}

void Updater::closeEvent(QCloseEvent *)
{
    timer.stop();
    m_update.cancel();
}

void Updater::offerButton(Update::UpdateType type)
{
    ui->btnInstall->setText(type == Update::UType_Install ? "Install" : "OK");
    ui->btnInstall->show();
}

void Updater::btnInstallOkSlot()
{
    if (m_update.startResult())
        close();
}

void Updater::exitWith(const QString &error)
{
    errShow(error);
    shell::showMessage({"Error", "Exit", windowIcon()}, error);
    close();
}

void Updater::msgShow(const QString &text)
{
    shell::appendLogLine(ui->tbMsg, "<font color=#CCCCCC>[ msg ]: {}</font>", text);
    TimeFun::usrDelayMs(1);
}

void Updater::errShow(const QString &text)
{
    shell::appendLogLine(ui->tbMsg, "<font color=#FFFF00>[ err ]: {}</font>", text);
    TimeFun::usrDelayMs(1);
}

} // namespace updater
