#include "Parvela/FormFields.h"

#include "platform/Format.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace parvela {

namespace {

/// The tabs that lead to a field, then its sensor or start-up phase. Several fields share a label,
/// so that alone would not do.
QString placeOf(const QWidget &field)
{
    QStringList place;
    for (const QTabWidget *tabs : field.window()->findChildren<QTabWidget *>()) {
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->widget(i)->isAncestorOf(&field))
                place << tabs->tabText(i);
        }
    }
    if (!field.accessibleDescription().isEmpty())
        place << field.accessibleDescription();
    return place.join(" > ");
}

QString textOf(const QWidget &field)
{
    if (const auto *list = qobject_cast<const QComboBox *>(&field))
        return list->currentText();
    return field.property("text").toString();
}

template <typename Widget, typename Getter>
auto statesOf(const QWidget &form, Getter get)
{
    Snapshot::States<std::invoke_result_t<Getter, Widget>> states;
    for (const Widget *widget : form.findChildren<Widget *>())
        states.emplace_back(widget->objectName(), (widget->*get)());
    return states;
}

template <typename Widget, typename States, typename Setter>
void setStates(QWidget &form, const States &states, Setter set)
{
    // findChild() would take a missing name for any name.
    QHash<QString, Widget *> widgets;
    for (Widget *widget : form.findChildren<Widget *>())
        widgets[widget->objectName()] = widget;
    for (const auto &[name, state] : states) {
        if (Widget *widget = widgets.value(name))
            (widget->*set)(state);
    }
}

} // namespace

Fields fieldsOf(const QWidget &form)
{
    Fields fields;
    for (const QLabel *label : form.findChildren<QLabel *>()) {
        if (const QWidget *field = label->buddy()) {
            fields[field->objectName()] = {
                textOf(*field), platform::format("\"{}\" ({})", label->text(), placeOf(*field))};
        }
    }
    return fields;
}

Snapshot::States<QString> get_lineEdit_text_dict(const QWidget &form)
{
    return statesOf<QLineEdit>(form, &QLineEdit::text);
}

Snapshot::States<int> get_combbox_dict(const QWidget &form)
{
    return statesOf<QComboBox>(form, &QComboBox::currentIndex);
}

Snapshot::States<bool> get_radiobutton_dict(const QWidget &form)
{
    return statesOf<QRadioButton>(form, &QRadioButton::isChecked);
}

void restore(QWidget &form, const Snapshot &snapshot)
{
    setStates<QLineEdit>(form, snapshot.dict_lineEdits, &QLineEdit::setText);
    setStates<QComboBox>(form, snapshot.dict_combboxs, &QComboBox::setCurrentIndex);
    setStates<QRadioButton>(form, snapshot.dict_radioButtons, &QRadioButton::setChecked);
}

} // namespace parvela
