#pragma once

#include "Parvela/Field.h"
#include "Parvela/Snapshot.h"

class QWidget;

// Between the form's widgets and plain values. Widgets are found by class and object name, which
// makes the names in Mconfig.ui part of the format of drive_parameters.ini.

namespace parvela {

/// Every line edit and list that has a label.
[[nodiscard]] Fields fieldsOf(const QWidget &form);

[[nodiscard]] Snapshot::States<QString> get_lineEdit_text_dict(const QWidget &form);
[[nodiscard]] Snapshot::States<int> get_combbox_dict(const QWidget &form);
[[nodiscard]] Snapshot::States<bool> get_radiobutton_dict(const QWidget &form);

/// Names that no widget of the class bears are passed over.
void restore(QWidget &form, const Snapshot &snapshot);

} // namespace parvela
