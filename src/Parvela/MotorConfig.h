#pragma once

#include "Parvela/HeaderGenerator.h"
#include "Parvela/UsrSetting.h"

#include <QMainWindow>

#include <memory>

class Ui_Mconfig;

namespace parvela {

/// Parvela's window. The form is the data: there is no record of the parameters behind it.
class MotorConfig : public QMainWindow
{
    Q_OBJECT

public:
    MotorConfig();
    ~MotorConfig() override;

private:
    void connectSignals();
    void switch_speedSensorConfigLy();
    void modify_Cs_MaxReadbleCurrent();

    void save_h_file();
    void save_config();
    void load_config();
    [[nodiscard]] QString askForFolder(const QString &caption) const;
    [[nodiscard]] bool writeHeader(const QString &path, QString *error);
    [[nodiscard]] bool saveFormIn(const QString &folder, QString *error);
    [[nodiscard]] bool save_current_config(const QString &path, QString *error) const;

    [[nodiscard]] bool addOutDirHistory(const QString &folder, QString *error);
    void clearOutDirHistory();
    void showOutDirHistory();

    void showAboutSoftware();
    void showAboutQt();
    void showLgplV3();
    void showVerUpdateHistory();
    void openUsrManual();

    void showInformation(const QString &text);
    void showError(const QString &text);

    std::unique_ptr<Ui_Mconfig> ui;
    HeaderGenerator m_generator;
    UsrSetting uset;
};

} // namespace parvela
