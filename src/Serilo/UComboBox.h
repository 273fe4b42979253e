#pragma once

#include <QComboBox>

namespace serilo {

/// A combo box that knows whether its list is open, so that it is not refilled under the pointer.
class UComboBox : public QComboBox
{
    Q_OBJECT

public:
    using QComboBox::QComboBox;

    void showPopup() override;
    void hidePopup() override;
    [[nodiscard]] bool isUnFold() const { return unfold; }

    [[nodiscard]] QStringList itemTexts() const;

private:
    bool unfold = false;
};

} // namespace serilo
