#pragma once

#include "Ribbex/Converter.h"
#include "shell/Language.h"
#include "usetting/UsrSetting.h"

#include <QMainWindow>

#include <memory>

class Ui_Ribbex;

namespace ribbex {

/// Ribbex's window. Besides its title bar, a strip along its top edge drags it.
class HexTool : public QMainWindow
{
    Q_OBJECT

public:
    HexTool();
    ~HexTool() override;

protected:
    void timerEvent(QTimerEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void init_layout();
    void init_ui();
    void connectSignals();

    void load_hex_file();
    void parse_hex_file();
    [[nodiscard]] Options chosenOptions() const;

    void msgShow(const QString &text);
    void errShow(const QString &text);

    void show_about_qt();
    void show_lgpl_v3();
    void show_ver_update_history();
    void openUsrManual();
    void show_software_info();

    void set_areal_movable(const QRect &strip) { m_areal_movable = strip; }

    std::unique_ptr<Ui_Ribbex> ui;
    UsrSetting uSetting{UsrSetting::Form::Reduced};
    shell::Language m_language{"Ribbex", uSetting};
    Converter m_converter;
    QString file_name; ///< Chosen with Load. What is typed into the path field is never read.

    QRect m_areal_movable; ///< The drag strip.
    QPoint m_ptPress;
    bool m_isPressed = false;
};

} // namespace ribbex
