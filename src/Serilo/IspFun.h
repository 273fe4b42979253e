#pragma once

#include <QByteArray>

/// The codes and frames of the ROM bootloader's protocol, which is that of application note AN3155
/// with one command of our own.
namespace serilo::IspFun {

inline constexpr quint8 CMD_Get = 0x00;
inline constexpr quint8 CMD_GetVerReadProtectionStatus = 0x01;
inline constexpr quint8 CMD_GetID = 0x02;
inline constexpr quint8 CMD_GetVQID = 0x03;
inline constexpr quint8 CMD_ReadMemory = 0x11;
inline constexpr quint8 CMD_Go = 0x21;
inline constexpr quint8 CMD_WriteMemory = 0x31;
inline constexpr quint8 CMD_Erase = 0x43;
inline constexpr quint8 CMD_ExtendedErase = 0x44;
inline constexpr quint8 CMD_WriteProtect = 0x63;
inline constexpr quint8 CMD_WriteUnProtect = 0x73;
inline constexpr quint8 CMD_ReadoutProtect = 0x82;
inline constexpr quint8 CMD_ReadoutUnProtect = 0x92;
inline constexpr quint8 CMD_SetUpConnect = 0x7F;
inline constexpr quint8 CMD_ACK = 0x79;
inline constexpr quint8 CMD_NACK = 0x1F;

/// The most bytes that one Read Memory or Write Memory moves, or sectors that one list names.
inline constexpr int largestTransfer = 256;

// Erase numbers its pages with one byte, and a count above this one means the whole chip.
inline constexpr quint32 lastErasePage = 0xFF;
inline constexpr quint32 mostErasePages = 255;

// Extended Erase numbers them with two, and the highest counts are codes.
inline constexpr quint32 lastExtendedErasePage = 0xFFFF;
inline constexpr quint32 firstEraseCode = 0xFFF0;
inline constexpr quint32 bank2EraseCode = 0xFFFD;
inline constexpr quint32 bank1EraseCode = 0xFFFE;
inline constexpr quint32 massEraseCode = 0xFFFF;

/// A byte and its complement: a command, a read length or the global erase.
[[nodiscard]] QByteArray complementedFrame(quint8 value);

[[nodiscard]] QByteArray addressFrame(quint32 address);

/// The count less one, the items and their checksum: data to write, or pages or sectors.
[[nodiscard]] QByteArray listFrame(const QByteArray &items);

[[nodiscard]] QByteArray eraseFrame(quint32 count, quint32 firstPage);
[[nodiscard]] QByteArray extendedEraseFrame(quint32 count, quint32 firstPage);
[[nodiscard]] QByteArray eraseCodeFrame(quint32 code);

} // namespace serilo::IspFun
