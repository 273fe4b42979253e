#include "Dunfire/DfuFileMaker.h"
#include "ui_DunfireFileMaker.h"

#include "platform/Console.h"
#include "platform/Format.h"
#include "platform/Text.h"
#include "shell/LogPane.h"
#include "vq_ae_pkg_tolbe/TimeFun/TimeFun.h"
#include "vq_ae_pkg_tolbe/cbytrel/cbytrel.h"

#include <QFileDialog>
#include <QRegularExpressionValidator>

using platform::format;

namespace dunfire {

DfuFileMaker::DfuFileMaker(Crc32 crc_32)
    : ui(std::make_unique<Ui_DunfireFileMaker>()),
      m_packager(crc_32)
{
    ui->setupUi(this);
    setWindowTitle("DFU File Tool");
    setWindowIcon(QIcon(":/img/img/log_file_maker.ico"));

    for (const auto &[field, pattern] : {std::pair{ui->lE_FirmwareVer, "[0-9A-Fa-f]{4}"},
                                         {ui->le_AppFirmwareStartAddr, "0x[0-9A-Fa-f]{1,8}"},
                                         {ui->lE_PID, "0x[0-9A-Fa-f]{1,4}"},
                                         {ui->lE_VID, "0x[0-9A-Fa-f]{1,4}"}})
        field->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), field));

    connect(ui->tE_usrInfo, &QTextEdit::textChanged, this, &DfuFileMaker::slot_usr_info_changed);
    connect(ui->btn_loadFirmware, &QPushButton::clicked, this, &DfuFileMaker::slot_load_firmware);
    connect(ui->btn_savePathSel, &QPushButton::clicked, this, &DfuFileMaker::slot_set_out_path);
    connect(ui->btnMakeFile, &QPushButton::clicked, this, &DfuFileMaker::slot_make_dfu_file);
    connect(ui->btnClrMsg, &QPushButton::clicked, ui->tbMsg, &QTextBrowser::clear);

    connect(&m_packager, &Packager::msgOut, this, &DfuFileMaker::msg_signal_out);
    connect(&m_packager, &Packager::msgOut, this, &DfuFileMaker::logMessage);
    connect(&m_packager, &Packager::errOut, this, &DfuFileMaker::err_signal_out);
    connect(&m_packager, &Packager::errOut, this, &DfuFileMaker::logError);
    connect(&m_packager, &Packager::crcComputed, this, [this](quint32 crc) {
        logMessage(format("DFU File CRC: 0x{}", cbytrel::bin2hex_32(crc)));
    });
}

DfuFileMaker::~DfuFileMaker() = default;

void DfuFileMaker::slot_usr_info_changed()
{
    const QString typed = ui->tE_usrInfo->toPlainText();
    const QString comment = fittedComment(typed);
    if (comment != typed) {
        ui->tE_usrInfo->setPlainText(comment);
        ui->tE_usrInfo->moveCursor(QTextCursor::End);
    }
    ui->label->setText(format("Custom comment information ({} bytes remaining)",
                              USR_INFO_MAX_BYTES - platform::gbkSize(comment)));
}

void DfuFileMaker::slot_load_firmware()
{
    // Qt's own dialog would take a semicolon as part of the first pattern.
    const QString path = QFileDialog::getOpenFileName(this, "Load Firmware(hex or bin)",
                                                      ui->leFirmwareInPath->text(), "*.bin *.hex");
    if (path.isEmpty())
        return;
    ui->leFirmwareInPath->setText(path);
    // A HEX file says where its image belongs; the field holds it, and the user may still change
    // it.
    if (m_packager.load(path) && m_packager.imageStart())
        ui->le_AppFirmwareStartAddr->setText(format("0x{:X}", *m_packager.imageStart()));
}

void DfuFileMaker::slot_set_out_path()
{
    const QString folder = QFileDialog::getExistingDirectory(
        this, "Select DFU file output directory", ui->leDfuFileOutPath->text());
    if (!folder.isEmpty())
        ui->leDfuFileOutPath->setText(folder);
}

void DfuFileMaker::slot_make_dfu_file()
{
    m_packager.generate({ui->leFirmwareInPath->text(), ui->leDfuFileOutPath->text(),
                         ui->tE_usrInfo->toPlainText(), ui->lE_VID->text(), ui->lE_PID->text(),
                         ui->lE_FirmwareVer->text(), ui->le_AppFirmwareStartAddr->text()});
}

void DfuFileMaker::msg_signal_out(const QString &text)
{
    if (signal_enable)
        emit msg_out(text);
    else
        platform::printMessage("DfuFileMaker", text);
}

void DfuFileMaker::err_signal_out(const QString &text)
{
    if (signal_enable)
        emit err_out(text);
    else
        platform::printError("DfuFileMaker", text);
}

void DfuFileMaker::logMessage(const QString &text)
{
    shell::appendLogLine(ui->tbMsg, "<font color=#000000>[ msg ] {}</font>",
                         format("[{}] : {}", TimeFun::getTime(), text));
}

void DfuFileMaker::logError(const QString &text)
{
    shell::appendLogLine(ui->tbMsg, "<font color=#FF0033>[ err ] {}</font>",
                         format("[{}] : {}", TimeFun::getTime(), text));
}

} // namespace dunfire
