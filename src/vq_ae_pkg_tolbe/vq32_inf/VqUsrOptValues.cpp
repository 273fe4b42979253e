// How VqUsrOpt carries the values of OptionWords to the widgets of each kind and back.

#include "vq_ae_pkg_tolbe/vq32_inf/VqUsrOpt.h"

#include "ui_usrOption.h"
#include "vq_ae_pkg_tolbe/vq32_inf/OptionColours.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

using namespace OptionWords;

namespace {

// In the tables a property picks the colour.
constexpr char known[] = "1";
constexpr char hidden[] = "2";

void restyle(QWidget *widget, const char *property, const char *value)
{
    widget->setProperty(property, value);
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

bool markHidden(QWidget *widget)
{
    colourText(*widget, hiddenOptionColour);
    return true;
}

// Each of these gives false, and leaves the widget alone, when there is no value.

bool display(QCheckBox *box, std::optional<bool> state)
{
    if (state)
        box->setChecked(*state);
    return state.has_value();
}

bool display(QLineEdit *edit, const std::optional<QString> &text)
{
    if (text)
        edit->setText(*text);
    return text.has_value();
}

bool display(QComboBox *box, std::optional<int> index)
{
    if (index)
        box->setCurrentIndex(*index);
    return index.has_value();
}

} // namespace

bool VqUsrOpt::updateUsrOptBoolWidgetByFlashDatas(const Entry &entry, const Words &words)
{
    colourText(*entry.chkWidget, knownOptionColour);
    return display(entry.chkWidget, stateInFlash(entry.as<OptFieldBool>(), words));
}

bool VqUsrOpt::updateUsrOptSValueWidgetByFlashDatas(const Entry &entry, const Words &words)
{
    colourText(*entry.lbWidget, knownOptionColour);
    return display(entry.leWidget, textInFlash(entry.as<OptFieldSingleValue>(), words));
}

bool VqUsrOpt::updateUsrOptVListWidgetByFlashDatas(const Entry &entry, const Words &words)
{
    colourText(*entry.lbWidget, knownOptionColour);
    return display(entry.cbbWidget, choiceInFlash(entry.as<OptFieldWithValueList>(), words));
}

bool VqUsrOpt::updateUsrOptWRPsWidgetByFlashDatas(const Entry &entry, const Words &words)
{
    const auto &field = entry.as<OptFieldWRPs>();
    for (const auto &item : field.items) {
        QCheckBox *box = entry.chkWidgets[item->Name];
        if (!display(box, stateInFlash(field, *item, words)))
            return false;
        if (field.DefaultTrue || isTrusted(field, *item, words))
            restyle(box, "chkti", known);
    }
    return true;
}

bool VqUsrOpt::updateUsrOptUDatasWidgetByFlashDatas(const Entry &entry, const Words &words)
{
    const auto &field = entry.as<OptFieldDatas>();
    for (int row = 0; row < field.itemNum; ++row) {
        if (!display(dataEdit(row), textInFlash(field, *field.items[row], words)))
            return false;
        restyle(dataLabel(row), "lbti", known);
    }
    return true;
}

bool VqUsrOpt::updateUsrOptBoolWidgetByRegDatas(const Entry &entry, const Words &registers)
{
    const auto &field = entry.as<OptFieldBool>();
    if (!field.RegvalueIncluded)
        return markHidden(entry.chkWidget);
    return display(entry.chkWidget, stateInRegister(field, field.ValueTrue.RegValue, registers));
}

bool VqUsrOpt::updateUsrOptSValueWidgetByRegDatas(const Entry &entry, const Words &registers)
{
    const auto &field = entry.as<OptFieldSingleValue>();
    if (!field.RegvalueIncluded)
        return markHidden(entry.lbWidget);
    return display(entry.leWidget, textInRegister(field, registers));
}

bool VqUsrOpt::updateUsrOptVListWidgetByRegDatas(const Entry &entry, const Words &registers)
{
    const auto &field = entry.as<OptFieldWithValueList>();
    if (!field.RegvalueIncluded)
        return markHidden(entry.lbWidget);
    return display(entry.cbbWidget, choiceInRegister(field, registers));
}

bool VqUsrOpt::updateUsrOptWRPsWidgetByRegDatas(const Entry &entry, const Words &registers)
{
    const auto &field = entry.as<OptFieldWRPs>();
    for (const auto &item : field.items) {
        QCheckBox *box = entry.chkWidgets[item->Name];
        if (!item->RegvalueIncluded)
            restyle(box, "chkti", hidden);
        else if (!display(box, stateInRegister(*item, field.EnableValueInReg, registers)))
            return false;
    }
    return true;
}

bool VqUsrOpt::updateUsrOptUDatasWidgetByRegDatas(const Entry &entry, const Words &registers)
{
    const auto &field = entry.as<OptFieldDatas>();
    for (int row = 0; row < field.itemNum; ++row) {
        const OptDataItem &item = *field.items[row];
        if (!item.RegvalueIncluded)
            restyle(dataLabel(row), "lbti", hidden);
        else if (!display(dataEdit(row), textInRegister(item, registers)))
            return false;
    }
    return true;
}

bool VqUsrOpt::Choices::updateUsrOptFlashDatasByBoolWidget(const Value &value, Writer &words) const
{
    return words.write(value.as<OptFieldBool>(), value.states.at(0));
}

bool VqUsrOpt::Choices::updateUsrOptFlashDatasBySValueWidget(const Value &value,
                                                             Writer &words) const
{
    return words.write(value.as<OptFieldSingleValue>(), value.texts.at(0));
}

bool VqUsrOpt::Choices::updateUsrOptFlashDatasByVListWidget(const Value &value, Writer &words) const
{
    const auto &field = value.as<OptFieldWithValueList>();
    const QString &level = value.texts.at(0);
    // A protection that was set this way could not be removed again.
    if (m_usedBySerilo && !field.SeriloWriteAble)
        return words.keep(field, level);
    return words.write(field, level);
}

bool VqUsrOpt::Choices::updateUsrOptFlashDatasByWRPsWidget(const Value &value, Writer &words) const
{
    const auto &field = value.as<OptFieldWRPs>();
    for (size_t index = 0; index < field.items.size(); ++index) {
        if (!words.write(field, *field.items[index], value.states.at(index)))
            return false;
    }
    return true;
}

bool VqUsrOpt::Choices::updateUsrOptFlashDatasByUDatasWidget(const Value &value,
                                                             Writer &words) const
{
    const auto &field = value.as<OptFieldDatas>();
    for (int row = 0; row < field.itemNum; ++row) {
        if (!words.write(field, *field.items[row], value.texts.at(row)))
            return false;
    }
    return true;
}

QLabel *VqUsrOpt::dataLabel(int row) const
{
    return ui->tableWidget_UserData->cellWidget(row, 0)->findChild<QLabel *>();
}

QLineEdit *VqUsrOpt::dataEdit(int row) const
{
    return ui->tableWidget_UserData->cellWidget(row, 1)->findChild<QLineEdit *>();
}
