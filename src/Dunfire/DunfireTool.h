#pragma once

#include "Dunfire/DfuFileMaker.h"
#include "Dunfire/InitFile.h"
#include "Dunfire/Programmer.h"

#include <QButtonGroup>
#include <QMainWindow>

class Ui_DfuTool;

namespace dunfire {

/// Dunfire's main window.
class DunfireTool : public QMainWindow
{
    Q_OBJECT

public:
    explicit DunfireTool(Crc32 crc_32, BackendSource backendSource = my_get_backend_ex);
    ~DunfireTool() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void uiInit();
    void connectSignals();
    void setRegExp();
    bool loadConfig();
    bool saveConfig();

    void showDevices();
    void update_mem_list();
    bool ui_update_block_range();
    void lockControls(bool running);
    [[nodiscard]] Selection selection() const;
    [[nodiscard]] std::optional<BlockRange> blockRange() const;

    void loadDfuFirmwareFile();
    void forgetFirmware();
    void takeFirmware(const DfuFile &file);
    [[nodiscard]] QString firstFieldError() const;
    void dfuDownloadFirmware();
    void dfuUploadFirmware();
    void make_dfu_file();

    void msg_show(const QString &text);
    void err_show(const QString &text);

    void showAboutSoftware();
    void show_about_qt();
    void show_lgpl_v3();
    void show_ver_update_history();
    void openUsrManual();

    std::unique_ptr<Ui_DfuTool> ui;
    Crc32 m_crc32;
    Programmer m_programmer;
    QButtonGroup m_memoryButtons; ///< A button's id is its memory's place in the device's list.
    InitFile m_config;
    QByteArray bin_data_tx;
    std::unique_ptr<DfuFileMaker> dfu_file_tool;
};

} // namespace dunfire
