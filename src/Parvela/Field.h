#pragma once

#include <QHash>
#include <QString>

namespace parvela {

/// A line edit or a list of the form, without the widget.
struct Field
{
    QString text;
    QString label; ///< What a message calls it.
};

/// The form's fields by their object names.
using Fields = QHash<QString, Field>;

} // namespace parvela
