#pragma once

#include "Updater/Update.h"

#include <QMainWindow>
#include <QTimer>

#include <memory>

class Ui_Updater;

namespace updater {

/// Updater's window. The update starts by itself when the window is first shown.
class Updater : public QMainWindow
{
    Q_OBJECT

public:
    Updater();
    ~Updater() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void init_ui();
    void offerButton(Update::UpdateType type);
    void btnInstallOkSlot();
    void exitWith(const QString &error);
    void msgShow(const QString &text);
    void errShow(const QString &text);

    std::unique_ptr<Ui_Updater> ui;
    Update m_update;
    QTimer timer{this};
    bool m_wasShown = false;
};

} // namespace updater
