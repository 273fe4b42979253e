#pragma once

#include "vq_ae_pkg_tolbe/vq32_inf/JLinkCoreStr.h"

#include <QString>

/// What the link file and the description file say about one part (see docs/adding-a-part.md).
/// Sizes are in bytes, and -1 means not loaded.
struct McuDes
{
    explicit McuDes(bool usedBySerilo = false) : usedBySerilo(usedBySerilo) {}

    QString Core = JLinkCoreStr::Core_CM0;
    QString Series;
    QString partNumber;
    bool CallFunInRAM = false;

    qint64 UID_Addr = -1;
    qint64 UID_BytesLen = -1;
    QString UID_ShowName;
    QString engID;
    QString devID;
    QString devID2;

    qint64 mainFlashPageSize = -1;
    qint64 mainFlashSize = -1;
    qint64 mainFlashStartAddr = -1;
    qint64 mainFlashSizeRegAddr = -1;
    qint64 SeriloWrSizeOfMainFlash = -1; ///< What the bootloader may read and write of it.

    qint64 EepromAddr = -1;
    qint64 EePromSize = -1;
    qint64 MccFlashAddr = -1;
    qint64 MccFlashSzie = -1;
    qint64 RamAddr = -1;
    qint64 RamSize = -1;
    bool SeriloSupport = false;

    qint64 optFlashStartAddr = -1;
    qint64 optFlashSize = -1;
    bool usedBySerilo; ///< Fields above maxOptFlashAddrForSerilo are then left out.
    qint64 SeriloWrSizeOfOptFlash = -1;
    qint64 maxOptFlashAddrForSerilo = 0;
    bool optFlashReadableByDebuggerWhenRDP = true;

    QString jlinkScriptFile;
    QString JLinkMainFlashAlFile;
    QString JLinkOptFlashAlFile;
    QString JLinkEepromAlFile;
    QString JLinkMccAlFile;
    QString OptDesFile;
};
