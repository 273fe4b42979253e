// The data browser, the files that go in and out of it, and their history.

#include "Serilo/Serilo.h"
#include "ui_Serilo.h"

#include "vq_ae_pkg_tolbe/udata_show/UDataBrowser.h"

#include <QDropEvent>
#include <QFileDialog>
#include <QMimeData>

using platform::translated;

namespace serilo {

namespace {

constexpr char binaryFilter[] = "bin file (*.bin)";
constexpr char hexFilter[] = "hex file(*.hex)";

} // namespace

void Serilo::showFirmware(const Firmware &firmware)
{
    flash_contents_dis->disBinDatas(firmware.bytes, firmware.bytes.size(), firmware.start);
}

std::optional<Firmware> Serilo::shownFirmware() const
{
    if (const auto bytes = flash_contents_dis->toBinData())
        return Firmware{flash_contents_dis->startDisAddr(), *bytes};
    return std::nullopt;
}

/// Lays the browser out anew from its text, which holds the user's edits, and not from the image
/// that it was given. A text that does not convert is left alone, and the result is false.
bool Serilo::redisplay(int itemBits)
{
    const auto firmware = shownFirmware();
    if (!firmware && !flash_contents_dis->toPureHex().isEmpty())
        return false;
    m_itemBits = itemBits;
    flash_contents_dis->setDisBitwidth(itemBits);
    if (firmware)
        showFirmware(*firmware);
    return true;
}

void Serilo::dis_format_change()
{
    const QMap<int, QRadioButton *> buttons{{UDataBrowser::DIS_MODE_8BIT, ui->rab_x1},
                                            {UDataBrowser::DIS_MODE_16BIT, ui->rab_x2},
                                            {UDataBrowser::DIS_MODE_32BIT, ui->rab_x4}};
    const auto checked = std::find_if(buttons.begin(), buttons.end(),
                                      [](QRadioButton *button) { return button->isChecked(); });
    if (redisplay(checked.key())) {
        flash_contents_dis->moveCursor(QTextCursor::Start);
        return;
    }
    buttons[m_itemBits]->setChecked(true);
    err_show(translated("Conversion of firmware content displayed in the current window failed!"));
}

void Serilo::enable_firmware_edit(bool enabled)
{
    flash_contents_dis->setEditEnable(enabled);
}

void Serilo::goto_addr_in_data_browser()
{
    if (const auto address = reported(readHexNumber, ui->le_goAddr->text())) {
        flash_contents_dis->gotoAddress(*address);
        flash_contents_dis->setFocus();
    }
}

void Serilo::load_firmware_slot()
{
    const QString path = QFileDialog::getOpenFileName(
        this, translated("Load firmware"), m_history.firstFirmwareLoadHistory().value_or("."),
        "Firmware file(*.bin *hex)");
    if (!path.isEmpty())
        open_spec_file(path);
}

bool Serilo::open_spec_file(const QString &path)
{
    const auto format = formatOf(path);
    if (!format) {
        err_show(translated("File format error, please open hex or bin file!"));
        return false;
    }
    const auto firmware = readFirmwareFile(path, *format);
    if (!firmware)
        return false;

    showFirmware(*firmware);
    msg_show(translated("Load {} successfully.", path));
    ui->le_goAddr->setText(format == FileFormat::IntelHex
                               ? platform::format("0x{:X}", firmware->start)
                               : upperHex(firmware->start));
    m_history.updateFrimwareLoadHistory(path);
    return true;
}

std::optional<Firmware> Serilo::readFirmwareFile(const QString &path, FileFormat format)
{
    if (format == FileFormat::IntelHex)
        return reported(readHexFile, path);
    const auto start = reported(readHexNumber, ui->le_flashReadAddr->text());
    return start ? reported(readBinaryFile, path, *start) : std::nullopt;
}

void Serilo::dragEnterEvent(QDragEnterEvent *event)
{
    event->acceptProposedAction();
}

void Serilo::dropEvent(QDropEvent *event)
{
    const QString path = event->mimeData()->urls().value(0).toLocalFile();
    if (path.isEmpty())
        err_show(translated("What was dropped is not a file!"));
    else
        open_spec_file(path);
}

void Serilo::save_dis_data_to_file()
{
    const auto firmware = shownFirmware();
    if (!firmware) {
        err_show(
            translated("Data conversion error, please check whether the window data is empty!"));
        return;
    }
    QString filter;
    const QString path =
        QFileDialog::getSaveFileName(this, translated("Save firmware"), ".",
                                     QStringList{binaryFilter, hexFilter}.join(";;"), &filter);
    if (path.isEmpty())
        return;
    const FileFormat format = filter == hexFilter ? FileFormat::IntelHex : FileFormat::Binary;
    if (!reported(writeFirmwareFile, path, *firmware, format))
        return;
    msg_show(format == FileFormat::IntelHex
                 ? translated("Save successfully, path: {}", path)
                 : translated("Save firmware sucessfully, path: {}", path));
    m_history.updateFrimwareLoadHistory(path);
}

void Serilo::loadFirmwareLoadHistory()
{
    QMenu &menu = *ui->menuHistory_Firmware_H;
    for (QAction *entry : menu.actions()) {
        if (entry != ui->actionClear_history_I) {
            menu.removeAction(entry);
            // It may be the entry whose choosing has led here.
            entry->deleteLater();
        }
    }
    for (const QString &path : m_history.paths()) {
        auto *entry = new QAction(QString(path).replace('&', "&&"), &menu);
        entry->setObjectName(path);
        connect(entry, &QAction::triggered, this, [this, path] { openHistoryFirmware(path); });
        menu.insertAction(ui->actionClear_history_I, entry);
    }
}

void Serilo::openHistoryFirmware(const QString &path)
{
    // A half-typed address is no fault of the file, and must not cost it its entry.
    if (formatOf(path) == FileFormat::Binary
        && !reported(readHexNumber, ui->le_flashReadAddr->text())) {
        return;
    }
    if (!open_spec_file(path) && m_history.removeFilePathFromFirmwareLoadHistory(path))
        err_show(translated("{} was not fonud, and this record has been removed!", path));
}

void Serilo::clearFirmwareHistoryListMenu()
{
    if (m_history.clear())
        msg_show(translated("Firmware loading record cleared successfully."));
}

} // namespace serilo
