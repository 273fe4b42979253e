#pragma once

#include "Parvela/DefineValues.h"

#include <QDateTime>

namespace parvela {

/// Turns the form's fields into the text of drive_parameters.h. The lines are listed in
/// HeaderGenerator.cpp and the formulas in DefineValues.cpp, both in the order of the header.
class HeaderGenerator
{
public:
    /// Computes the value of every define.
    [[nodiscard]] bool get_h_file_pars(const Fields &fields, QString *error);

    /// The whole header, with the values last computed.
    [[nodiscard]] QString
    product_h_file_str(const QDateTime &time = QDateTime::currentDateTime()) const;

private:
    [[nodiscard]] static QString make_h_file_head(const QDateTime &time);
    [[nodiscard]] static QString format_define(const QString &name, const QString &value,
                                               int column, const QString &comment = {});
    [[nodiscard]] QString get_def(const QString &name, const QString &comment = {}) const;

    DefineValues dict_GenerateHString;
};

} // namespace parvela
