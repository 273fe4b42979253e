#pragma once

#include <QObject>

#include <memory>
#include <utility>
#include <vector>

// The one-time configuration area of the multi-core parts. Addresses and values are hex texts;
// DesStr is the Chinese description and DesStrEn the English one.

/// The kinds of field, each valued with the name of its class.
namespace MccFielsType {
inline constexpr char TMccLongKey[] = "MccLongKeyField";
inline constexpr char TMccValue[] = "MccValueField";
inline constexpr char TMccBool[] = "MccBoolField";
inline constexpr char TMccValueList[] = "MccValueList";
inline constexpr char TMccBoolList[] = "MccBoolList";
} // namespace MccFielsType

/// The name and the kind of each field of MccField.
inline constexpr std::pair<const char *, const char *> MccFieldsTypeDict[] = {
    {"SM2_PUB_KEY", MccFielsType::TMccLongKey},
    {"SM4_KEY", MccFielsType::TMccLongKey},
    {"CORE0_FLASH_OFFSET", MccFielsType::TMccValue},
    {"CORE1_RAM_OFFSET", MccFielsType::TMccValue},
    {"RISCV_SEC_OPT", MccFielsType::TMccBool},
    {"RAM_BLK_DMA_ACC", MccFielsType::TMccBoolList},
    {"RAM_BLK_DBG_ACC", MccFielsType::TMccBoolList},
    {"RAM_BLK_CORE0_ACC", MccFielsType::TMccBoolList},
    {"RAM_BLK_CORE1_ACC", MccFielsType::TMccBoolList},
    {"FLASH_BLK_CACHEABLE", MccFielsType::TMccBoolList},
    {"FLASH_BLK_DMA_READABLE", MccFielsType::TMccBoolList},
    {"FLASH_BLK_DBG_READABLE", MccFielsType::TMccBoolList},
    {"FLASH_BLK_CORE0_READABLE", MccFielsType::TMccBoolList},
    {"FLASH_BLK_CORE1_READABLE", MccFielsType::TMccBoolList},
    {"FLASH_BLK_OUSR_READABLE", MccFielsType::TMccBoolList},
    {"FLASH_BLK_OUSR_EXECUTEABLE", MccFielsType::TMccBoolList},
    {"FLASH_BLK_HIDDEN", MccFielsType::TMccBoolList},
    {"FLASH_BLK_WRITEABLE", MccFielsType::TMccBoolList},
    {"FLASH_BLK_CORE0_WRITEABLE", MccFielsType::TMccBoolList},
    {"FLASH_BLK_CORE1_WRITEABLE", MccFielsType::TMccBoolList},
    {"FLASH_BLK_OUSR_WRITEABLE", MccFielsType::TMccBoolList},
    {"FLASH_BLK_USR_ID", MccFielsType::TMccValueList},
    {"CORE1_APB2_ACC", MccFielsType::TMccBoolList},
    {"CORE1_APB1_ACC", MccFielsType::TMccBoolList},
    {"CORE1_AHB_ACC", MccFielsType::TMccBoolList},
    {"CORE0_APB2_ACC", MccFielsType::TMccBoolList},
    {"CORE0_APB1_ACC", MccFielsType::TMccBoolList},
    {"CORE0_AHB_ACC", MccFielsType::TMccBoolList},
};

struct MccBoolValueItem
{
    QString FlashValue;
    QString DesStr;
    QString DesStrEn;
};

struct MccBoolField : QObject
{
    bool IsExist = false;
    QString ShowName;
    QString FlashAddr;
    int FlashOffset = 0;
    int FlashBitWidth = 0;
    bool DefaultTrue = false;
    bool State = false;
    MccBoolValueItem ValueTrue;
    MccBoolValueItem ValueFalse;
};

/// Lets a field that is a list of Items be walked and measured as one.
template <typename List>
struct MccItems
{
    [[nodiscard]] auto begin() const { return list().Items.begin(); }
    [[nodiscard]] auto end() const { return list().Items.end(); }
    [[nodiscard]] size_t size() const { return list().Items.size(); }

private:
    [[nodiscard]] const List &list() const { return static_cast<const List &>(*this); }
};

struct MccBoolListItem : QObject
{
    QString Name;
    QString FlashAddr;
    int FlashOffset = 0;
    QString DesStr;
    QString DesStrEn;
    QString DefaultValue;
    bool State = false;
};

struct MccBoolList : QObject, MccItems<MccBoolList>
{
    bool IsExist = false;
    int Count = 0;
    QString ShowName;
    int FlashBitWidth = 0;
    QString FlashValueTrue;
    QString FlashValueFalse;
    bool DefaultTrue = false;
    std::vector<std::unique_ptr<MccBoolListItem>> Items;
};

struct MccValueListItem : QObject
{
    QString Name;
    QString FlashAddr;
    int FlashOffset = 0;
    QString DefaultValue;
    QString Value;
    QString DesStr;
    QString DesStrEn;
};

struct MccValueList : QObject, MccItems<MccValueList>
{
    bool IsExist = false;
    QString ShowName;
    QString MinValue;
    QString MaxValue;
    QString Count;
    int FlashBitWidth = 0;
    std::vector<std::unique_ptr<MccValueListItem>> Items;
};

struct MccLongKeyField : QObject
{
    bool IsExist = false;
    QString ShowName;
    bool Readable = false;
    QString FlashAddr;
    int Len = 0;
    QString DefaultValue;
    QString Value;
    QString DesStr;
    QString DesStrEn;
};

struct MccValueField
{
    bool IsExist = false;
    QString ShowName;
    QString FlashAddr;
    int FlashOffset = 0;
    int FlashBitWidth = 0;
    QString DefaultValue;
    QString Value;
    QString DesStr;
    QString DesStrEn;
};

/// The whole area.
struct MccField : QObject
{
    bool IsExist = false;
    qint64 FlashAddr = -1;
    qint64 FlashLen = -1;
    bool ReadableWhenRDP = false;

    MccLongKeyField SM2_PUB_KEY;
    MccLongKeyField SM4_KEY;
    MccValueField CORE0_FLASH_OFFSET;
    MccValueField CORE1_RAM_OFFSET;
    MccBoolField RISCV_SEC_OPT;
    MccBoolList RAM_BLK_DMA_ACC;
    MccBoolList RAM_BLK_DBG_ACC;
    MccBoolList RAM_BLK_CORE0_ACC;
    MccBoolList RAM_BLK_CORE1_ACC;
    MccBoolList FLASH_BLK_CACHEABLE;
    MccBoolList FLASH_BLK_DMA_READABLE;
    MccBoolList FLASH_BLK_DBG_READABLE;
    MccBoolList FLASH_BLK_CORE0_READABLE;
    MccBoolList FLASH_BLK_CORE1_READABLE;
    MccBoolList FLASH_BLK_OUSR_READABLE;
    MccBoolList FLASH_BLK_OUSR_EXECUTEABLE;
    MccBoolList FLASH_BLK_HIDDEN;
    MccBoolList FLASH_BLK_WRITEABLE;
    MccBoolList FLASH_BLK_CORE0_WRITEABLE;
    MccBoolList FLASH_BLK_CORE1_WRITEABLE;
    MccBoolList FLASH_BLK_OUSR_WRITEABLE;
    MccValueList FLASH_BLK_USR_ID;
    MccBoolList CORE1_APB2_ACC;
    MccBoolList CORE1_APB1_ACC;
    MccBoolList CORE1_AHB_ACC;
    MccBoolList CORE0_APB2_ACC;
    MccBoolList CORE0_APB1_ACC;
    MccBoolList CORE0_AHB_ACC;
};
