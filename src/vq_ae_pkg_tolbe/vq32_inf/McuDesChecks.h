#pragma once

#include "platform/Catalog.h"
#include "vq_ae_pkg_tolbe/vq32_inf/ElementReader.h"

// The attributes that fill McuDes, each with its messages.

namespace checks {

using platform::translatable;

inline constexpr auto unparsable = translatable("Parsing file failed!");

// An entry of the link file

inline constexpr AttributeCheck partName = {
    "Name", translatable("Unable to find [Name] in {}th [Device] field of [Devices]!")};
inline constexpr AttributeCheck mcuInfFile = {
    "McuInfFile", translatable("Unable to find [McuInfFile] in {}th [Device] of [Devices]!"),
    translatable("[McuInfFile] is None in {}th [Device] of [Devices]!")};
inline constexpr AttributeCheck devId = {
    "DEV_ID", nullptr, nullptr,
    translatable("[DEV_ID] format error in {}th [Device] of [Devices]!")};
inline constexpr AttributeCheck devId2 = {
    "DEV_ID2", nullptr, nullptr,
    translatable("[DEV_ID2] format error in {}th [Device] of [Devices]!")};
inline constexpr AttributeCheck engId = {
    "ENG_ID", translatable("Unable to find [ENG_ID] in {}th [Device] of [Devices]!"),
    translatable("[ENG_ID] is None in {}th [Device] of [Devices]!"),
    translatable("[ENG_ID] format error in {}th [Device] of [Devices]!")};
inline constexpr AttributeCheck flashSize = {
    "FlashSize", translatable("Unable to find [FlashSize] in {}th [Device] of [Devices]!"), nullptr,
    translatable("[FlashSize] error in {}th [Device] of [Devices]:")};
inline constexpr AttributeCheck flashSizeRegAddr = {
    "FlashSizeRegAddr", nullptr, nullptr,
    translatable("[FlashSizeRegAddr] error in {}th [Device] of [Devices]:")};
inline constexpr AttributeCheck seriloMfSize = {
    "SeriloMfSize", nullptr, nullptr,
    translatable("[SeriloMfSize] error in {}th [Device] of [Devices]:")};

// A description file

inline constexpr AttributeCheck uidAddr = {"Addr", translatable("Unable to find [Addr] in [UID]!"),
                                           translatable("[Addr] is None in [UID]!"),
                                           translatable("[Addr] error in [UID]:")};
inline constexpr AttributeCheck uidBytesLen = {"BytesLen",
                                               translatable("Unable to find [BytesLen] in [UID]!"),
                                               translatable("[BytesLen] is None in [UID]!"),
                                               translatable("[BytesLen] format error in [UID]:")};
inline constexpr AttributeCheck flashPageSize = {
    "FlashPageSize", translatable("Unable to find [FlashPageSize] in [DevInf]!"), nullptr,
    translatable("[FlashPageSize] format error in [DevInf]!")};
inline constexpr AttributeCheck flashStartAddr = {
    "FlashStartAddr", translatable("Unable to find [FlashStartAddr] in [DevInf]!"), nullptr,
    translatable("[FlashStartAddr] error in [DevInf]:")};
inline constexpr AttributeCheck optionAddr = {
    "Addr", translatable("Unable to find [Addr] in [OptionBytes]!"), nullptr,
    translatable("[Addr] error in [OptionBytes]:")};
inline constexpr AttributeCheck readableWhenRdp = {
    "ReadAbleWhenRDP", translatable("Unable to find [ReadAbleWhenRDP] in [OptionBytes]!"), nullptr,
    translatable("[ReadAbleWhenRDP] format error in [OptionBytes]!")};
inline constexpr AttributeCheck optionSize = {
    "Size", translatable("Unable to find [Size] in [OptionBytes]!"), nullptr,
    translatable("[Size] error in [OptionBytes]:")};
inline constexpr AttributeCheck seriloRwLen = {
    "OptFlashSeriloRwLen", nullptr, translatable("[OptFlashSeriloRwLen] is None in [OptionBytes]!"),
    translatable("[OptFlashSeriloRwLen] error in [OptionBytes]:")};
inline constexpr AttributeCheck fieldType = {"FieldType",
                                             translatable("Unable to find [FieldType] in [{}]!"),
                                             nullptr, translatable("[FieldType] error in [{}]!")};

} // namespace checks
