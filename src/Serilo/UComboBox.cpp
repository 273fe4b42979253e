#include "Serilo/UComboBox.h"

namespace serilo {

void UComboBox::showPopup()
{
    // An empty list does not open, so it would never be closed, and never be filled again.
    unfold = count() > 0;
    QComboBox::showPopup();
}

void UComboBox::hidePopup()
{
    unfold = false;
    QComboBox::hidePopup();
}

QStringList UComboBox::itemTexts() const
{
    QStringList texts;
    for (int i = 0; i < count(); ++i)
        texts << itemText(i);
    return texts;
}

} // namespace serilo
