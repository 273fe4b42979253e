#include "vq_ae_pkg_tolbe/vq32_inf/FunsForMcu.h"

#include "platform/Console.h"
#include "platform/Format.h"
#include "platform/Text.h"
#include "vq_ae_pkg_tolbe/RegExp/VRegExp.h"
#include "vq_ae_pkg_tolbe/vq32_inf/JLinkCoreStr.h"

#include <QRegularExpression>

using VRegExp::KB_BYTES;
using VRegExp::MB_BYTES;

QString FunsForMcu::getMemorySize(const QString &text)
{
    if (text.isNull())
        return {};
    const QString digits = QRegularExpression("^[0-9]+").match(text).captured();
    if (digits.isEmpty()) {
        err_emit("Flash Size参数中不包含数字!");
        return {};
    }

    // Every longer spelling of a unit holds its initial; "b" comes last, as "mb" and "kb" hold it.
    static constexpr std::pair<char, quint64> units[] = {
        {'m', MB_BYTES}, {'k', KB_BYTES}, {'b', 1}};
    const auto count = platform::parseDecimal(digits);
    for (const auto &[initial, bytes] : units) {
        if (count && text.contains(initial, Qt::CaseInsensitive))
            return platform::format("{:#x}", *count * bytes);
    }
    return {};
}

QString FunsForMcu::getCoreName(const QString &text)
{
    static constexpr std::pair<const char *, const char *> cores[] = {
        {"ARMCortex-M0", JLinkCoreStr::Core_CM0},
        {"ARMCortex-M3", JLinkCoreStr::Core_CM3},
        {"ARMCortex-M4", JLinkCoreStr::Core_CM4},
        {"NucleiN205", JLinkCoreStr::Core_RISC_V},
    };
    for (const auto &[name, core] : cores) {
        if (text.contains(name))
            return core;
    }
    return {};
}

void FunsForMcu::err_emit(const QString &text)
{
    if (signalEn)
        emit errOut(text);
    else
        platform::printError("FunsForMcu", text);
}
