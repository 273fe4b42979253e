// The operation buttons and the Operations menu.

#include "Serilo/Serilo.h"
#include "ui_Serilo.h"

#include "vq_ae_pkg_tolbe/uinput_dialog/ULineEdit.h"

using platform::translatable;
using platform::translated;

namespace serilo {

namespace {

struct Prompt
{
    const char *title;
    const char *question;
    const char *initialText;
    const char *pattern;
};

constexpr Prompt goPrompt{
    translatable("Enter code execution address"),
    translatable("Please enter the starting address of code execution in hexadecimal."),
    "0x8000000", "0x[0-9a-fA-F]{1,8}"};

constexpr Prompt readPrompt{
    translatable("ISP read test"),
    translatable("Please enter the starting address (hexadecimal) <br>and the length to read "
                 "(Decimal, in bytes)"),
    "0x8000000, 10", R"(0x[0-9a-fA-F]{1,8},\s?[1-9]{1}\d*)"};

constexpr Prompt erasePrompt{
    translatable("ISP sector(/page) erase test"),
    translatable("Please enter the starting sector(/page) index and the number of sectors(/pages) "
                 "to erase(in Decimal)."),
    "0, 1", R"(\d*,\s?[1-9]{1}\d*)"};

constexpr Prompt protectPrompt{
    translatable("ISP write protections add test"),
    translatable("Please enter the total number of sectors to be protected and the list of sector "
                 "numbers in sequence."),
    "5, [0, 1, 4, 6, 9, 16]", R"([1-9]{1}\d*,\s?\[\d*(,\s?\d*)*\])"};

std::optional<QString> ask(const Prompt &prompt, const QIcon &icon)
{
    ULineEdit dialog(icon, translated(prompt.title), translated(prompt.question),
                     prompt.initialText, prompt.pattern, translated("Yes"), translated("Cancel"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.getInput();
}

} // namespace

void Serilo::connectOperations()
{
    const auto onClick = [](QPushButton *button, auto *receiver, auto slot) {
        connect(button, &QPushButton::clicked, receiver, slot);
    };
    onClick(ui->btn_connectDev, this, &Serilo::connectToTarget);
    onClick(ui->btn_readFlash, this, &Serilo::isp_read_memory);
    onClick(ui->btn_writeFlash, this, &Serilo::isp_write_memory);
    onClick(ui->btn_eraseFlash, &m_chip, &ChipOperations::isp_erase_all);
    onClick(ui->btn_removeRDP, this, &Serilo::isp_unlock_read_protection);

    const auto onEntry = [](QAction *action, auto *receiver, auto slot) {
        connect(action, &QAction::triggered, receiver, slot);
    };
    onEntry(ui->actionSeriloRead_R, this, &Serilo::isp_read_ins_test);
    onEntry(ui->actionSeriloProgram_P, this, &Serilo::isp_write_memory);
    onEntry(ui->actionSeriloEraseChip_E, &m_chip, &ChipOperations::isp_erase_all);
    onEntry(ui->actionSeriloEraseSectors_T, this, &Serilo::isp_erase_by_sector_ins_test);
    onEntry(ui->actionSeriloEraseBANK1_B, &m_chip, &ChipOperations::ispEraseBANK1_ins_test);
    onEntry(ui->actionSeriloEraseBANK2_C, &m_chip, &ChipOperations::ispEraseBANK2_ins_test);
    onEntry(ui->actionSeriloRemove_RDP_D, this, &Serilo::isp_unlock_read_protection);
    onEntry(ui->actionSeriloAdd_RDP, this, &Serilo::isp_lock_read_protection);
    onEntry(ui->actionSeriloAddWriteProtection_W, this, &Serilo::isp_WriteProtect_ins_test);
    onEntry(ui->actionRemoveAllWrprs_R, &m_chip, &ChipOperations::isp_unlock_all_write_protection);
    onEntry(ui->actionSeriloGo_G, this, &Serilo::isp_go_from_addr);
    onEntry(ui->actionSeriloGetVerReadProtectionStatus_V, &m_chip,
            &ChipOperations::isp_get_rdp_status);
    onEntry(ui->actionSeriloGetDevID_M, &m_chip, &ChipOperations::isp_get_id);
    onEntry(ui->actionSeriloGetDevID2_N, &m_chip, &ChipOperations::isp_get_vq_id);
}

void Serilo::connectToTarget()
{
    const auto part = selectedPart();
    if (!part)
        return;
    const QString port = ui->cbB_portList->currentText();
    const QString baudRate = ui->cB_baud->currentText();
    ui->tB_info->clear();

    const Connection reached =
        m_chip.connectToTarget(*part, ui->cbB_workConditions->currentIndex());
    if (reached == Connection::NoBootloader)
        return;
    uSetting.changeDevName(part->partNumber);
    uSetting.changeSerialPort(port, baudRate);
    if (!isp.is_ser_port_open())
        return;
    ui->actionSeriloGetDevID_M->setEnabled(isp.offers(IspFun::CMD_GetID));
    ui->actionSeriloGetDevID2_N->setEnabled(isp.offers(IspFun::CMD_GetVQID));
    if (reached != Connection::Unidentified) {
        ui->tabWidget->setTabEnabled(ui->tabWidget->indexOf(ui->tabUsrOption),
                                     reached == Connection::Connected);
    }
}

bool Serilo::isOptionTabShown() const
{
    return ui->tabWidget->currentWidget() == ui->tabUsrOption;
}

void Serilo::isp_read_memory()
{
    const auto part = selectedPart();
    if (!part)
        return;
    if (isOptionTabShown()) {
        m_chip.readOptions(*part);
        return;
    }
    const auto size = reported(readHexNumber, ui->le_flashWRLength->text());
    if (!size)
        return;
    if (const auto start = reported(readHexNumber, ui->le_flashReadAddr->text()))
        showReadData(m_chip.isp_read_memory(*part, {*start, *size}));
}

void Serilo::showReadData(const std::optional<Firmware> &data)
{
    if (!data)
        return;
    showFirmware(*data);
    msg_show(translated("Data read sucessfully!"));
}

void Serilo::isp_write_memory()
{
    const auto part = selectedPart();
    if (!part)
        return;
    if (isOptionTabShown()) {
        m_chip.writeOptions(*part);
    } else if (const auto firmware = shownFirmware()) {
        m_chip.isp_write_memory(
            {*part, *firmware, chosenErase(), ui->chb_modifyRwpAfterProgram->isChecked()});
    } else {
        err_show(
            translated("Conversion of firmware content displayed in the current window failed!"));
    }
}

Erase Serilo::chosenErase() const
{
    if (!ui->chb_eraseFlashBeforeProgram->isChecked())
        return Erase::Nothing;
    return ui->chb_eraseFlashByFirmware->isChecked() ? Erase::CoveredPages : Erase::WholeChip;
}

void Serilo::isp_lock_read_protection()
{
    if (const auto part = selectedPart())
        m_chip.isp_lock_read_protection(*part);
}

void Serilo::isp_unlock_read_protection()
{
    if (const auto part = selectedPart())
        m_chip.isp_unlock_read_protection(*part);
}

void Serilo::isp_go_from_addr()
{
    const auto text = ask(goPrompt, windowIcon());
    if (const auto address = text ? reported(readHexNumber, *text) : std::nullopt)
        m_chip.isp_go_from_addr(*address);
}

void Serilo::isp_read_ins_test()
{
    const auto text = ask(readPrompt, windowIcon());
    if (const auto request = text ? reported(readAddressAndLength, *text) : std::nullopt)
        showReadData(m_chip.isp_read_ins_test(*request));
}

void Serilo::isp_erase_by_sector_ins_test()
{
    const auto text = ask(erasePrompt, windowIcon());
    if (const auto pages = text ? reported(readPageRange, *text) : std::nullopt)
        m_chip.isp_erase_by_sector_ins_test(*pages);
}

void Serilo::isp_WriteProtect_ins_test()
{
    const auto text = ask(protectPrompt, windowIcon());
    if (const auto sectors = text ? reported(readSectorList, *text) : std::nullopt)
        m_chip.isp_WriteProtect_ins_test(*sectors);
}

void Serilo::startProgress(int total)
{
    ui->pB_read->setRange(0, total);
    ui->pB_read->setValue(0);
}

void Serilo::ispProgressSlot(int total, int done)
{
    if (std::exchange(ispReadTotalLen, total) != total)
        startProgress(total);
    ui->pB_read->setValue(done);
}

void Serilo::ispReadDoneSlot(bool complete)
{
    if (complete)
        ui->pB_read->setValue(ispReadTotalLen);
    ispReadTotalLen = 0;
}

} // namespace serilo
