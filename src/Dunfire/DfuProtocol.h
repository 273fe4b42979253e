#pragma once

#include <QtGlobal>

// The numbers of DFU 1.1 and of the two DfuSe commands that the bootloader knows.

namespace dunfire {

/// bmRequestType of a class request to an interface.
inline constexpr quint8 classOut = 0x21;
inline constexpr quint8 classIn = 0xA1;

enum DfuRequest : quint8 {
    DFU_DNLOAD = 1,
    DFU_UPLOAD = 2,
    DFU_GETSTATUS = 3,
    DFU_CLRSTATUS = 4,
    DFU_ABORT = 6
};

/// Block 0 carries a command and its address; block 2 + n the data n blocks past the address
/// pointer.
inline constexpr int commandBlock = 0;
inline constexpr int firstDataBlock = 2;
enum DfuCommand : quint8 { DunfireCmd_SetFirmwareAddr = 0x21, DunfireCmd_Erase = 0x41 };

enum DfuState : quint8 {
    appIDLE,
    appDETACH,
    dfuIDLE,
    dfuDNLOAD_SYNC,
    dfuDNBUSY,
    dfuDNLOAD_IDLE,
    dfuMANIFEST_SYNC,
    dfuMANIFEST,
    dfuMANIFEST_WAIT_RESET,
    dfuUPLOAD_IDLE,
    dfuERROR,
};

inline constexpr quint8 statusOK = 0;

/// The reply to GETSTATUS.
struct DfuStatus
{
    quint8 bStatus;
    quint32 bwPollTimeout;
    quint8 bState;
    quint8 iString;
};

// Null for a number that the standard does not know.
[[nodiscard]] const char *dfu_state_name(quint8 state);
[[nodiscard]] const char *dfu_status_name(quint8 status);

} // namespace dunfire
