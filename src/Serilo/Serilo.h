#pragma once

#include "Serilo/ChipOperations.h"
#include "Serilo/FirmwareHistory.h"
#include "Serilo/PortList.h"
#include "shell/Language.h"
#include "usetting/UsrSetting.h"

#include <QMainWindow>

#include <memory>

class UDataBrowser;
class Ui_Serilo;
class VqUsrOpt;

namespace serilo {

/// The serial bootloader programmer's one window. It reads its controls into plain values for
/// ChipOperations, and shows what comes back.
class Serilo : public QMainWindow
{
    Q_OBJECT

public:
    explicit Serilo(PortEnumerator ports = systemPorts);
    ~Serilo() override;

    /// Loads a HEX or binary file into the data browser.
    bool open_spec_file(const QString &path);

protected:
    void closeEvent(QCloseEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Serilo.cpp: building the window, the log and the part
    void init_ui();
    void createContextMenus();
    void connectControls();
    void connectReports();
    void restoreLastChoices();
    void loadUserOptFields();
    [[nodiscard]] std::optional<Part> selectedPart();

    void msg_show(const QString &text);
    void err_show(const QString &text);
    void isp_msg_show(const QString &text);
    void isp_err_show(const QString &text);
    void McuDesMsgShow(const QString &text);
    void McuDesErrShow(const QString &text);
    void copy_mcu_info();

    /// Calls a function whose last parameter takes the reason for a failure, and logs that reason.
    template <typename Function, typename... Arguments>
    auto reported(Function function, const Arguments &...arguments)
    {
        QString error;
        auto result = function(arguments..., &error);
        if (!result)
            err_show(error);
        return result;
    }

    // SeriloPort.cpp: the port list, the port button and what is enabled
    void update_ser_port();
    void portSwitch();
    void isp_port_sw(bool open);
    void showLinkState();
    void isp_ser_port_close();
    void setBtnActionState(bool enabled);

    // SeriloOperations.cpp: the buttons and the Operations menu
    void connectOperations();
    void connectToTarget();
    void isp_read_memory();
    void isp_write_memory();
    void isp_lock_read_protection();
    void isp_unlock_read_protection();
    void isp_go_from_addr();
    void isp_read_ins_test();
    void isp_erase_by_sector_ins_test();
    void isp_WriteProtect_ins_test();
    void showReadData(const std::optional<Firmware> &data);
    void startProgress(int total);
    void ispProgressSlot(int total, int done);
    void ispReadDoneSlot(bool complete);
    [[nodiscard]] bool isOptionTabShown() const;
    [[nodiscard]] Erase chosenErase() const;

    // SeriloFirmware.cpp: the data browser, its files and their history
    void showFirmware(const Firmware &firmware);
    [[nodiscard]] std::optional<Firmware> shownFirmware() const;
    bool redisplay(int itemBits);
    void dis_format_change();
    void enable_firmware_edit(bool enabled);
    void goto_addr_in_data_browser();
    void load_firmware_slot();
    [[nodiscard]] std::optional<Firmware> readFirmwareFile(const QString &path, FileFormat format);
    void save_dis_data_to_file();
    void loadFirmwareLoadHistory();
    void openHistoryFirmware(const QString &path);
    void clearFirmwareHistoryListMenu();

    // SeriloHelp.cpp: the Language and Help menus
    void setLanguageToZhCn();
    void setLanguageToEn();
    void setLanguage(const QString &language);
    void restartSerilo();
    void openUsrManual();
    void show_ver_update_history();
    void show_lgpl_v3();
    void showAboutSoftware();
    void show_about_qt();

    UsrSetting uSetting;
    shell::Language m_language;
    std::unique_ptr<Ui_Serilo> ui;
    VqUsrOpt *usrMcuDes;
    UDataBrowser *flash_contents_dis;

    PortEnumerator m_ports;
    McuIspFun isp;
    ChipOperations m_chip;
    FirmwareHistory m_history;

    QString mculinkFilePath;
    QString mcuOptDesXmlDir;
    QStringList ispDevices;

    int m_itemBits; ///< The item width that the browser's text is written in.
    int ispReadTotalLen = 0;
    int last_width = 0;
};

} // namespace serilo
