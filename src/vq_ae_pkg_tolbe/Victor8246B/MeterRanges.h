#pragma once

#include "vq_ae_pkg_tolbe/Victor8246B/MeterProtocol.h"

#include <QString>

// The DC ranges that the multimeter's driver can set and read.

namespace vc8246B {

enum MeterMode {
    MeterModeNone,
    MeterDCV_50mV,
    MeterDCV_500mV,
    MeterDCV_5V,
    MeterDCV_50V,
    MeterDCV_500V,
    MeterDCV_1000V,
    MeterDCI_500uA,
    MeterDCI_5000uA,
    MeterDCI_50mA,
    MeterDCI_500mA,
    MeterDCI_5A,
    MeterDCI_10A,
};

struct MeterRange
{
    MeterMode mode;
    Function function;
    Range range;
    const char *pattern; ///< How a measurement is written in this range.
    const char *unit;
    const char *readingMessage;
    const char *alreadyMessage;
    const char *successMessage;
    const char *failureMessage;
};

/// Null for a number that is no range's mode.
[[nodiscard]] const MeterRange *findRange(int mode);

/// Null for a setting that the driver cannot read.
[[nodiscard]] const MeterRange *findRange(const Setting &setting);

/// Why such a setting cannot be read; null when there is nothing to say.
[[nodiscard]] const char *unreadableMessage(Function function);

/// The measurement in a reply, without a plus or leading zeros. Nothing when the reply has none in
/// the range's form, as on an overload.
[[nodiscard]] std::optional<QString> parseReading(const QByteArray &reply, const MeterRange &range);

} // namespace vc8246B
