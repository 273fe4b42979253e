#pragma once

#include "Serilo/IspFun.h"
#include "platform/Catalog.h"

/// What tells the bootloader's commands apart on the line: their waits and their texts.
namespace serilo::IspFun {

using platform::translatable;

struct Wait
{
    qint64 fixedMs;
    bool plusBaudWait = false; ///< Whether the link's read_wait_ms comes on top.
};

/// What it means when a command is answered with NACK.
enum class Nack {
    FailedTry,
    ProtectedIfFollowed, ///< A second byte tells read protection; alone it is a failed try.
    Protected,           ///< Read protection, unless another byte than NACK follows.
};

/// The command phase. Texts that a command does without are null.
struct Command
{
    quint8 code;
    Wait firstReply;
    const char *retryNotice;
    const char *noAckError;
    Nack nack = Nack::FailedTry;
    const char *nackNotice = nullptr;
};

/// A command that answers a second time when its work is done. "AtOnce" is for a second answer that
/// came together with the first.
struct TwoAckCommand
{
    Command command;
    Wait secondReply;
    const char *doneAtOnce;
    const char *doneLater;
    const char *failedAtOnce;
    const char *failedLater;
};

namespace texts {

inline constexpr auto noAckSignal = translatable("No ACK signal from MCU is received!");
inline constexpr auto noAckResponse = translatable("No ACK response from MCU is received!");
inline constexpr auto noFirstAck = translatable("The first ACK signal is not received!");
inline constexpr auto receivedNak = translatable("Received NAK.");
inline constexpr auto nakReceived = translatable("NAK received.");
inline constexpr auto illegalEraseCount = translatable("Illegal erase quantity parameter: {}");
inline constexpr auto writeUnprotected =
    translatable("The write protection of the device is removed successfully. Please re power on "
                 "the MCU and [Connect] before performing other operations.");
inline constexpr auto readProtected = translatable("Add read protection succeeded.");
inline constexpr auto notReadProtected =
    translatable("An error occurred while adding read protection!");
inline constexpr auto ramNotCleared = translatable(
    "The read protection was cleared successfully, but an error occurred while clearing RAM data!");

} // namespace texts

// clang-format off
inline constexpr Command readMemory{
    CMD_ReadMemory, {10}, translatable("Send the {} th ReadMemory command."),
    texts::noAckSignal, Nack::Protected};

inline constexpr Command go{
    CMD_Go, {50}, translatable("Send the {} th Go command."), texts::noAckResponse};

inline constexpr Command writeMemory{
    CMD_WriteMemory, {50}, translatable("Send the {} th WriteMemory command."),
    texts::noAckSignal, Nack::ProtectedIfFollowed, texts::receivedNak};

inline constexpr Command erase{
    CMD_Erase, {50}, translatable("Send the {} th Erase command."),
    texts::noAckResponse, Nack::ProtectedIfFollowed, texts::nakReceived};

inline constexpr Command extendedErase{
    CMD_ExtendedErase, {50, true}, translatable("Send the {} th ExtendedErase command."),
    texts::noAckSignal, Nack::ProtectedIfFollowed, texts::receivedNak};

inline constexpr Command writeProtect{CMD_WriteProtect, {100, true}, nullptr, texts::noFirstAck};

inline constexpr TwoAckCommand writeUnprotect{
    {CMD_WriteUnProtect, {100, true}, translatable("Send the {} th WriteUnProtect command."),
     texts::noFirstAck},
    {500, true},
    texts::writeUnprotected,
    texts::writeUnprotected,
    translatable("An error occurred while removing the device write protection: the first data "
                 "received is not an ACK signal!"),
    translatable("An error occurred while removing the component write protection: the second ACK "
                 "signal was not received!")};

inline constexpr TwoAckCommand readoutProtect{
    {CMD_ReadoutProtect, {100, true}, translatable("Send the {} th ReadoutProtect command."),
     texts::noAckSignal},
    {2000, true},
    texts::readProtected,
    texts::readProtected,
    texts::notReadProtected,
    texts::notReadProtected};

inline constexpr TwoAckCommand readoutUnprotect{
    {CMD_ReadoutUnProtect, {2000, true}, translatable("Send the {} th ReadoutUnProtect command."),
     texts::noAckSignal},
    {2000, true},
    translatable("Successfully cleared read protection and RAM data."),
    translatable("Remove read protection and clear RAM data successfully."),
    texts::ramNotCleared,
    texts::ramNotCleared};
// clang-format on

} // namespace serilo::IspFun
