#pragma once

#include "vq_ae_pkg_tolbe/Vuart/ChooserDialog.h"

#include <memory>

class Ui_VisaDialog;

/// Lets the user pick one of the USB frequency counters that VISA finds.
class VisaDialog : public ChooserDialog
{
    Q_OBJECT

public:
    explicit VisaDialog(QWidget *parent = nullptr);
    ~VisaDialog() override;

    /// Runs the dialog; 1 when the user chose a counter and 0 otherwise.
    int ushow(const QString &message = "请输入提示信息!");

    /// The chosen resource name; empty after a cancel.
    [[nodiscard]] QString devName() const { return deviceName; }

public slots:
    void updateDevList();
    void btnUseSlot();
    void btnCancleSlot();

private:
    std::unique_ptr<Ui_VisaDialog> ui;
    QString deviceName;
};
