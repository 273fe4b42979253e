#pragma once

#include "Parvela/Field.h"

#include <optional>

// The arithmetic that turns the form into the numbers of the firmware.

namespace parvela {

/// The text that follows each define's name in the header, by that name.
using DefineValues = QHash<QString, QString>;

/// Nothing when a value cannot be computed; `error` then names the define and the fields at fault.
[[nodiscard]] std::optional<DefineValues> computeDefineValues(const Fields &fields, QString *error);

/// The largest current that the ADC can read, in ampere, as the form shows it.
[[nodiscard]] QString maxReadableCurrent(double shuntOhm, double gain);

} // namespace parvela
