#pragma once

#include "Dunfire/Packager.h"

#include <QDialog>

#include <memory>

class Ui_DunfireFileMaker;

namespace dunfire {

/// The window that wraps a HEX or binary firmware into a .dfu file.
class DfuFileMaker : public QDialog
{
    Q_OBJECT

public:
    explicit DfuFileMaker(Crc32 crc_32);
    ~DfuFileMaker() override;

    /// When false, messages go to the console in place of the two signals.
    bool signal_enable = true;

signals:
    void msg_out(const QString &text);
    void err_out(const QString &text);

private:
    void slot_usr_info_changed();
    void slot_load_firmware();
    void slot_set_out_path();
    void slot_make_dfu_file();

    void msg_signal_out(const QString &text);
    void err_signal_out(const QString &text);
    void logMessage(const QString &text);
    void logError(const QString &text);

    std::unique_ptr<Ui_DunfireFileMaker> ui;
    Packager m_packager;
};

} // namespace dunfire
