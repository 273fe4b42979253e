#pragma once

#include "platform/Catalog.h"
#include "vq_ae_pkg_tolbe/vq32_inf/ElementReader.h"

// The attributes of the option fields, each with its messages. The wording differs from kind to
// kind, and the catalogs know each message by its exact text.

namespace checks {

using platform::translatable;

struct RangeChecks
{
    AttributeCheck address;
    AttributeCheck offset;
    AttributeCheck width;
};

struct DescriptionChecks
{
    AttributeCheck english;
    AttributeCheck chinese;
};

/// For a ValueTrue or ValueFalse element.
struct StateChecks
{
    const char *element;
    const char *absent;
    AttributeCheck flashValue;
    AttributeCheck regValue;
};

// VList

inline constexpr RangeChecks listFlash = {
    {"FlashAddr", translatable("[FlashAddr] not found in [{}]!"),
     translatable("[FlashAddr] in [{}] is None!"), translatable("[FlashAddr] error in [{}]:")},
    {"FlashBitOffset", translatable("[FlashBitOffset] not found in [{}]!"),
     translatable("[FlashBitOffset] in [{}] is None!"),
     translatable("The format of [FlashBitOffset] in [{}] is incorrect!")},
    {"FlashBitWidth", translatable("[FlashBitWidth] not found in [{}]!"),
     translatable("[FlashBitWidth] in [{}] is None!"),
     translatable("The format of [FlashBitWidth] in [{}] is incorrect!")},
};
inline constexpr RangeChecks listRegister = {
    {"RegAddr", nullptr, nullptr, translatable("[RegAddr] error in [{}]:")},
    {"RegBitOffset", translatable("[RegBitOffset] not found in [{}]!"),
     translatable("[RegBitOffset] in [{}] is None!"),
     translatable("The format of [RegBitOffset] in [{}] is incorrect!")},
    {"RegBitWidth", translatable("[RegBitWidth] not found in [{}]!"),
     translatable("[RegBitWidth] in [{}] is None!"),
     translatable("The format of [RegBitWidth] in [{}] is incorrect!")},
};
inline constexpr AttributeCheck valueDefault = {
    "Default", translatable("No [Default] found in {0}th [Value] of [{1}]!")};
inline constexpr DescriptionChecks valueDescriptions = {
    {"Des_en", translatable("No [Des_en] found in {0}th [Value] of [{1}]!")},
    {"Des_zh_cn", translatable("No [Des_zh_cn] found in {0}th [Value] of [{1}]!")},
};
inline constexpr AttributeCheck valueInFlash = {
    "FlashValue", translatable("No [FlashValue] found in {0}th [Value] of [{1}]!"), nullptr,
    translatable("[FlashValue] format error in {0}th [Value] of [{1}]!")};
inline constexpr AttributeCheck valueLevel = {
    "Level", translatable("No [Level] found in {0}th [Value] of [{1}]!")};
inline constexpr AttributeCheck valueInRegister = {
    "RegValue", translatable("No [RegValue] found in {0}th [Value] of [{1}]!"), nullptr,
    translatable("[RegValue] format error in {0}th [Value] of [{1}]!")};

// Bool

inline constexpr RangeChecks boolFlash = {
    {"FlashAddr", translatable("[FlashAddr] not found in [{}]!"),
     translatable("[FlashAddr] in [{}] is None!"),
     translatable("[FlashAddr] error in [{}] is incorrect:")},
    listFlash.offset,
    listFlash.width,
};
inline constexpr RangeChecks boolRegister = {
    {"RegAddr", nullptr, nullptr, translatable("[RegAddr] error in [{}] is incorrect:")},
    listRegister.offset,
    listRegister.width,
};
inline constexpr AttributeCheck defaultTrue = {"DefaultTrue",
                                               translatable("[DefaultTrue] not found in [{}]!")};
inline constexpr StateChecks boolTrue = {
    "ValueTrue",
    translatable("[ValueTrue] not found in [{}]!"),
    {"FlashValue", translatable("[FlashValue] not found in [ValueTrue] of [{}]!"), nullptr,
     translatable("The format of [FlashValue] in [ValueTrue] of [{}] is incorrect!")},
    {"RegValue", translatable("[RegValue] not found in [ValueTrue] of [{}]!"), nullptr,
     translatable("The format of [RegValue] in [ValueTrue] of [{}] is incorrect!")},
};
inline constexpr DescriptionChecks boolTrueDescriptions = {
    {"Des_en", translatable("[Des_en] not found in [ValueTrue] of [{}]!")},
    {"Des_zh_cn", translatable("[Des_zh_cn] not found in [ValueTrue] of [{}]!")},
};
inline constexpr StateChecks boolFalse = {
    "ValueFalse",
    translatable("[ValueFalse] not found in [{}]!"),
    {"FlashValue", translatable("[FlashValue] not found in [ValueFalse] of [{}]!"), nullptr,
     translatable("The format of [FlashValue] in [ValueFalse] of [{}] is incorrect!")},
    {"RegValue", translatable("[RegValue] not found in [ValueFalse] of [{}]!"), nullptr,
     translatable("The format of [RegValue] in [ValueFalse] of [{}] is incorrect!")},
};
inline constexpr DescriptionChecks boolFalseDescriptions = {
    {"Des_en", translatable("[Des_en] not found in [ValueFalse] of [{}]!")},
    {"Des_zh_cn", translatable("[Des_zh_cn] not found in [ValueFalse] of [{}]!")},
};

// SValue

inline constexpr AttributeCheck numberDefault = {
    "DefaultValue", translatable("[DefaultValue] not found in [{}]!"),
    translatable("[DefaultValue] is None in [{}]!"),
    translatable("The format of [DefaultValue] is incorrect in [{}]!")};
inline constexpr DescriptionChecks numberDescriptions = {
    {"Des_en", translatable("[Des_en] not found in [{}]!"),
     translatable("[Des_en] is None in [{}]!")},
    {"Des_zh_cn", translatable("[Des_zh_cn] not found in [{}]!"),
     translatable("[Des_zh_cn] is None in [{}]!")},
};
inline constexpr RangeChecks numberFlash = {
    {"FlashAddr", translatable("[FlashAddr] not found in [{}]!"),
     translatable("[FlashAddr] is None in [{}]!"), translatable("[FlashAddr] error in [{}]:")},
    {"FlashBitOffset", translatable("[FlashBitOffset] not found in [{}]!"),
     translatable("[FlashBitOffset] is None in [{}]!"),
     translatable("The format of [FlashBitOffset] is incorrect in [{}]!")},
    {"FlashBitWidth", translatable("[FlashBitWidth] not found in [{}]!"),
     translatable("[FlashBitWidth] is None in [{}]!"),
     translatable("The format of [FlashBitWidth] is incorrect in [{}]!")},
};
inline constexpr RangeChecks numberRegister = {
    listRegister.address,
    {"RegBitOffset", translatable("[RegBitOffset] not found [{}]!"),
     translatable("[RegBitOffset] is None in [{}]!"),
     translatable("The format of [RegBitOffset] is incorrect in [{}]!")},
    {"RegBitWidth", translatable("[RegBitWidth] not found in [{}]!"),
     translatable("[RegBitWidth] is None in [{}]!"),
     translatable("The format of [RegBitWidth] is incorrect in [{}]!")},
};

// WRPs

inline constexpr StateChecks wrpTrue = {
    boolTrue.element,
    boolTrue.absent,
    {"FlashValue", translatable("[FlashValue] not found in [ValueTrue] of [{}]!"),
     translatable("[FlashValue] is None in [ValueTrue] of [{}]!"),
     translatable("[FlashValue] error in [ValueTrue] of [{}]:")},
    {"RegValue", translatable("[RegValue] not found in [ValueTrue] of [{}]!"),
     translatable("[RegValue] is None in [ValueTrue] of [{}]!"),
     translatable("[RegValue] error in [ValueTrue] of [{}]:")},
};
inline constexpr StateChecks wrpFalse = {
    boolFalse.element,
    boolFalse.absent,
    {"FlashValue", translatable("[FlashValue] not found in [ValueFalse] of [{}]!"),
     translatable("[FlashValue] is None in [ValueFalse] of [{}]!"),
     translatable("[FlashValue] error in [ValueFalse] of [{}]:")},
    {"RegValue", translatable("[RegValue] not found in [ValueFalse] of [{}]!"),
     translatable("[RegValue] is None in [ValueFalse] of [{}]!"),
     translatable("[RegValue] error in [ValueFalse] of [{}]:")},
};
inline constexpr DescriptionChecks wrpDescriptions = {
    {"Des_en", translatable("[Des_en] not found in {0}th [WRP] of [{1}]!")},
    {"Des_zh_cn", translatable("[Des_zh_cn] not found in {0}th [WRP] of [{1}]!")},
};
inline constexpr RangeChecks wrpFlash = {
    {"FlashAddr", translatable("[FlashAddr] not found in {0}th [WRP] of [{1}]!"),
     translatable("[FlashAddr] is None in {0}th [WRP] of [{1}]!"),
     translatable("[FlashAddr] error in {0}th [WRP] of [{1}]:")},
    {"FlashBitOffset", translatable("[FlashBitOffset] not found in {0}th [WRP] of [{1}]!"),
     translatable("[FlashBitOffset] is None in {0}th [WRP] of [{1}]!"),
     translatable("The format of [FlashBitOffset] is incorrect in {0}th [WRP] of [{1}]!")},
    {"FlashBitWidth", translatable("[FlashBitWidth] not found in {0}th [WRP] of [{1}]!"),
     translatable("[FlashBitWidth] is None in {0}th [WRP] of [{1}]!"),
     translatable("The format of [FlashBitWidth] is incorrect in {0}th [WRP] of [{1}]!")},
};
inline constexpr RangeChecks wrpRegister = {
    {"RegAddr", nullptr, nullptr, translatable("[RegAddr] error in {0}th [WRP] of [{1}]:")},
    {"RegBitOffset", translatable("[RegBitOffset] not found in {0}th [WRP] of [{1}]!"),
     translatable("[RegBitOffset] is None in {0}th [WRP] of [{1}]!"),
     translatable("The format of [RegBitOffset] is incorrect in {0}th [WRP] of [{1}]!")},
    {"RegBitWidth", translatable("[RegBitWidth] not found in {0}th [WRP] of [{1}]!"),
     translatable("[RegBitWidth] is None in {0}th [WRP] of [{1}]!"),
     translatable("The format of [RegBitWidth] is incorrect in {0}th [WRP] of [{1}]!")},
};
inline constexpr AttributeCheck wrpName = {
    "Name", translatable("[Name] not found in {0}th [WRP] of [{1}]!"),
    translatable("[Name] is None in {0}th [WRP] of [{1}]!")};
inline constexpr AttributeCheck wrpSize = {
    "PrSize", translatable("[PrSize] not found in {0}th [WRP] of [{1}]!"),
    translatable("[PrSize] is None in {0}th [WRP] of [{1}]!"),
    translatable("The format of [PrSize] is incorrect in {0}th [WRP] of [{1}]!")};
inline constexpr AttributeCheck wrpStart = {
    "StartAddr", translatable("[StartAddr] not found in {0}th [WRP] of [{1}]!"),
    translatable("[StartAddr] is None in {0}th [WRP] of [{1}]!"),
    translatable("[StartAddr] error in {0}th [WRP] of [{1}]:")};

// UDatas

inline constexpr AttributeCheck dataName = {
    "Name", translatable("[Name] not found in {0}th [Data] of [{1}]!"),
    translatable("[Name] is None in {0}th [Data] of [{1}]!")};
inline constexpr AttributeCheck dataDefault = {
    "DefaultValue", translatable("[DefaultValue] not found in {0}th [Data] of [{1}]!"),
    translatable("[DefaultValue] is None in {0}th [Data] of [{1}]!"),
    translatable("The format of [DefaultValue] is incorrect in {0}th [Data] of [{1}]!")};
inline constexpr DescriptionChecks dataDescriptions = {
    {"Des_en", translatable("[Des_en] not found in {0}th [Data] of [{1}]!"),
     translatable("[Des_en] is None in {0}th [Data] of [{1}]!")},
    {"Des_zh_cn", translatable("[Des_zh_cn] not found in {0}th [Data] of [{1}]!"),
     translatable("[Des_zh_cn] is None in {0}th [Data] of [{1}]!")},
};
inline constexpr RangeChecks dataFlash = {
    {"FlashAddr", translatable("[FlashAddr] not found in {0}th [Data] of [{1}]!"),
     translatable("[FlashAddr] is None in {0}th [Data] of [{1}]!"),
     translatable("[FlashAddr] error in {0}th [Data] of [{1}]:")},
    {"FlashBitOffset", translatable("[FlashBitOffset] not found in {0}th [Data] of [{1}]!"),
     translatable("[FlashBitOffset] is None in {0}th [Data] of [{1}]!"),
     translatable("The format of [FlashBitOffset] is incorrect in {0}th [Data] of [{1}]!")},
    {"FlashBitWidth", translatable("[FlashBitWidth] not found in {0}th [Data] of [{1}]!"),
     translatable("[FlashBitWidth] is None in {0}th [Data] of [{1}]!"),
     translatable("The format of [FlashBitWidth] is incorrect in {0}th [Data] of [{1}]!")},
};
inline constexpr RangeChecks dataRegister = {
    {"RegAddr", nullptr, nullptr, translatable("[RegAddr] error in {0}th [Data] of [{1}]:")},
    {"RegBitOffset", translatable("[RegBitOffset] not found in {0}th [Data] of [{1}]!"),
     translatable("[RegBitOffset] is None in {0}th [Data] of [{1}]!"),
     translatable("The format of [RegBitOffset] is incorrect in {0}th [Data] of [{1}]!")},
    {"RegBitWidth", translatable("[RegBitWidth] not found in {0}th [Data] of [{1}]!"),
     translatable("[RegBitWidth] is None in {0}th [Data] of [{1}]!"),
     translatable("The format of [RegBitWidth] is incorrect in {0}th [Data] of [{1}]!")},
};

} // namespace checks
