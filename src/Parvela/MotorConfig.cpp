#include "Parvela/MotorConfig.h"
#include "ui_Mconfig.h"

#include "Parvela/FormFields.h"
#include "Parvela/Numbers.h"
#include "Parvela/TextFile.h"
#include "Parvela/msgdialog.h"
#include "Parvela/usr_def.h"
#include "platform/Desktop.h"
#include "platform/Format.h"
#include "platform/Text.h"
#include "shell/Boxes.h"

#include <QFileDialog>

using platform::format;

namespace parvela {

namespace {

constexpr char programTitle[] = "Motor Parameter Configuration Tool";

/// The number in a field that is divided by. A zero is refused and gives way to `fallback`.
std::optional<double> readDivisor(QLineEdit *field, const QString &fallback,
                                  const QString &complaint)
{
    const auto value = readReal(field->text());
    if (value != 0.0)
        return value;
    // Before the box opens: it takes the focus, which finishes the editing a second time.
    field->setText(fallback);
    err_dialog("参数错误", complaint);
    field->setFocus();
    return std::nullopt;
}

} // namespace

MotorConfig::MotorConfig() : ui(std::make_unique<Ui_Mconfig>())
{
    ui->setupUi(this);
    setWindowTitle(programTitle);
    setWindowIcon(QIcon(":/img/img/log1.ico"));
    showOutDirHistory();
    connectSignals();
}

MotorConfig::~MotorConfig()
{
    // The fields outlive our members, and one that is being edited still loses its focus.
    ui->leCs_Srv->disconnect(this);
    ui->leCs_Ang->disconnect(this);
}

void MotorConfig::connectSignals()
{
    for (QLineEdit *field : {ui->leCs_Srv, ui->leCs_Ang})
        connect(field, &QLineEdit::editingFinished, this,
                &MotorConfig::modify_Cs_MaxReadbleCurrent);
    for (QRadioButton *sensor : ui->GPSpeedSensorSel->findChildren<QRadioButton *>())
        connect(sensor, &QRadioButton::toggled, this, &MotorConfig::switch_speedSensorConfigLy);

    connect(ui->btnGenerat, &QPushButton::clicked, this, &MotorConfig::save_h_file);
    connect(ui->btnSaveConfig, &QPushButton::clicked, this, &MotorConfig::save_config);
    connect(ui->btnLoad, &QPushButton::clicked, this, &MotorConfig::load_config);
    connect(ui->btnDirListCls, &QPushButton::clicked, this, &MotorConfig::clearOutDirHistory);

    connect(ui->actionUser_Manual_D, &QAction::triggered, this, &MotorConfig::openUsrManual);
    connect(ui->actionAbout_Software_S, &QAction::triggered, this, &MotorConfig::showAboutSoftware);
    connect(ui->actionAbout_Qt_A, &QAction::triggered, this, &MotorConfig::showAboutQt);
    connect(ui->actionLicence_L, &QAction::triggered, this, &MotorConfig::showLgplV3);
    connect(ui->actionUpdate_History_H, &QAction::triggered, this,
            &MotorConfig::showVerUpdateHistory);
    connect(ui->actionExit_X, &QAction::triggered, this, &MotorConfig::close);
}

void MotorConfig::switch_speedSensorConfigLy()
{
    const std::pair<QRadioButton *, QWidget *> pages[] = {
        {ui->rb_speedSensorHall, ui->WidgetHsPad},
        {ui->rb_speedSensorQE, ui->WidgetQePad},
        {ui->rb_speedSensorSlOP, ui->WidgetSlOPPad},
        {ui->rb_speedSensorSlOC, ui->WidgetSlOCPad},
    };
    for (const auto &[sensor, page] : pages) {
        if (sensor->isChecked()) {
            ui->StackW_SpeedConf->setCurrentWidget(page);
            return;
        }
    }
}

void MotorConfig::modify_Cs_MaxReadbleCurrent()
{
    // Closing the window finishes the editing too, and must not bring up a box.
    if (!isVisible())
        return;
    const auto shunt = readDivisor(ui->leCs_Srv, "0.1", "Rshunt值不能为0, 请重新输入!");
    if (!shunt)
        return;
    if (const auto gain = readDivisor(ui->leCs_Ang, "5.37", "Aop不能为0, 请重新输入!"))
        ui->leCurrentS_MRC->setText(maxReadableCurrent(*shunt, *gain));
}

void MotorConfig::save_h_file()
{
    const QString folder = askForFolder("请选择保存路径");
    if (folder.isEmpty())
        return;
    const QString header = platform::joinPath(folder, headerFileName);
    QString error;
    // A link of either name would take one file's bytes onto the other, which is then lost.
    if (platform::isSameFile(header, platform::joinPath(folder, snapshotFileName)))
        showError(format("{} and {} in this folder are one file: neither has been written!",
                         headerFileName, snapshotFileName));
    else if (!writeHeader(header, &error))
        showError(error);
    else if (!saveFormIn(folder, &error))
        showError(format("{}\nThe new {} has been written.", error, headerFileName));
    else
        showInformation("Successfully generated motor parameter configuration file!");
}

void MotorConfig::save_config()
{
    const QString folder = askForFolder("保存配置到");
    if (folder.isEmpty())
        return;
    if (QString error; saveFormIn(folder, &error))
        showInformation("Configuration saved successfully!");
    else
        showError(error);
}

void MotorConfig::load_config()
{
    const QString path = QFileDialog::getOpenFileName(
        nullptr, "选择配置文件", platform::nativePath(defaultFolder), "配置文件 (*.ini)");
    if (path.isEmpty())
        return;
    Snapshot snapshot;
    QString error;
    const bool complete = readSnapshot(path, snapshot, &error);
    restore(*this, snapshot);
    if (!complete)
        showError(error);
}

QString MotorConfig::askForFolder(const QString &caption) const
{
    return QFileDialog::getExistingDirectory(nullptr, caption,
                                             platform::nativePath(ui->cbDirList->currentText()));
}

bool MotorConfig::writeHeader(const QString &path, QString *error)
{
    // A form that cannot be saved beside its header must not cost the old header either.
    const Fields fields = fieldsOf(*this);
    return m_generator.get_h_file_pars(fields, error) && fitsSnapshot(fields, error)
           && writeTextFile(path, m_generator.product_h_file_str(), platform::utf8, error);
}

bool MotorConfig::saveFormIn(const QString &folder, QString *error)
{
    return save_current_config(platform::joinPath(folder, snapshotFileName), error)
           && addOutDirHistory(folder, error);
}

bool MotorConfig::save_current_config(const QString &path, QString *error) const
{
    const Snapshot snapshot{get_lineEdit_text_dict(*this), get_combbox_dict(*this),
                            get_radiobutton_dict(*this)};
    return fitsSnapshot(fieldsOf(*this), error) && writeSnapshot(path, snapshot, error);
}

bool MotorConfig::addOutDirHistory(const QString &folder, QString *error)
{
    QStringList folders = uset.outDirsList();
    if (folders.indexOf(folder) == 0)
        return true;
    folders.removeOne(folder);
    folders.prepend(folder);
    if (!uset.updateOutDirsList(folders, error))
        return false;
    showOutDirHistory();
    return true;
}

void MotorConfig::clearOutDirHistory()
{
    if (QString error; uset.clearOutDirsList(&error))
        showOutDirHistory();
    else
        showError(error);
}

void MotorConfig::showOutDirHistory()
{
    ui->cbDirList->clear();
    ui->cbDirList->addItems(uset.outDirsList());
}

void MotorConfig::showAboutSoftware()
{
    shell::showMessage({programTitle, "OK", windowIcon()},
                       format("version: {}.<br>url: {}", SoftwareVersion, shell::makerUrl()));
}

void MotorConfig::showAboutQt()
{
    shell::showAboutQt({"About Qt", "OK", windowIcon()});
}

void MotorConfig::showLgplV3()
{
    QString error;
    if (!shell::showLicence({"LGPL v3 protocol", "OK", windowIcon()}, pathLicense_lgplv3, &error))
        showError(error);
}

void MotorConfig::showVerUpdateHistory()
{
    QString error;
    if (!shell::showUpdateHistory({"Update history", "OK", windowIcon()}, pathUpdateHis, &error))
        showError(error);
}

void MotorConfig::openUsrManual()
{
    if (!platform::exists(pathUsrManual))
        showError(format("The file [ {} ] does not exist!", pathUsrManual));
    else if (QString reason; !platform::openDocument(pathUsrManual, &reason))
        showError(format("Failed to open {}: {}!", pathUsrManual, reason));
}

void MotorConfig::showInformation(const QString &text)
{
    shell::showMessage({"Information", "Yes", windowIcon()}, text);
}

void MotorConfig::showError(const QString &text)
{
    shell::showPlainMessage({"Error", "Yes", windowIcon()}, text);
}

} // namespace parvela
