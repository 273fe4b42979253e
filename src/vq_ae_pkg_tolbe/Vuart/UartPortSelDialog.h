#pragma once

#include "vq_ae_pkg_tolbe/Vuart/ChooserDialog.h"

#include <memory>

class Ui_uartChange;

/// Lets the user pick one of the computer's serial ports.
class UartPortSelDialog : public ChooserDialog
{
    Q_OBJECT

public:
    explicit UartPortSelDialog(QWidget *parent = nullptr);
    ~UartPortSelDialog() override;

    /// Runs the dialog; 1 when the user chose a port and 0 otherwise.
    int ushow(const QString &message = "请输入提示信息!");

    /// The chosen entry, "name: description"; empty after a cancel.
    [[nodiscard]] QString com_name() const { return port_name; }

public slots:
    void update_ports_list();
    void btn_use_slot();
    void btn_cancle_slot();

private:
    std::unique_ptr<Ui_uartChange> ui;
    QString port_name;
};
