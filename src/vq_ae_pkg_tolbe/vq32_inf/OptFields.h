#pragma once

#include <QMap>
#include <QObject>

#include <array>
#include <memory>
#include <vector>

// The five kinds of option field, as a description file gives them.

enum class UsrOptFieldTypeEnum { VList, Bool, SValue, WRPs, UDatas };

/// The text of each kind, in the enumeration's order.
inline constexpr std::array UsrOptFieldType = {"VList", "Bool", "SValue", "WRPs", "UDatas"};

constexpr const char *fieldTypeText(UsrOptFieldTypeEnum kind)
{
    return UsrOptFieldType[static_cast<size_t>(kind)];
}

/// The two field names that mean something to the editor.
inline constexpr char readProtectionField[] = "RDP";
inline constexpr char writeProtectionField[] = "WRPs";

/// A text under each of the two keys below.
using Descriptions = QMap<QString, QString>;
inline constexpr char englishKey[] = "en";
inline constexpr char chineseKey[] = "cn";

/// Where a value lies in the option words and, with RegvalueIncluded, in a register.
struct OptBits
{
    bool RegvalueIncluded = false;
    quint32 RegAddr = 0;
    int RegOffset = 0;
    int RegBitWidth = 1;
    quint32 OptFlashAddr = 0;
    int OptFlashOffset = 0;
    int OptFlashBitWidth = 1;
};

/// One value of a VList or Bool field.
struct OptFieldValue
{
    void deInit();

    bool IsDefault = false;
    quint32 RegValue = 0;
    quint32 OptValue = 0;
    QString TextShow;
    Descriptions DesStr;
};

/// What the fields of all kinds have.
class OptFieldBase : public QObject
{
public:
    /// The FIELD_TYPE of the field's class.
    [[nodiscard]] virtual QString fieldType() const = 0;
    virtual void deInit();

    [[nodiscard]] QString caption() const { return ShowName.isEmpty() ? Name : ShowName; }

    bool IsExist = false; ///< The field has been read completely.
    QString Name;
    QString ShowName;
    bool ifComVer = false; ///< Its bits count only when the stored complement matches.
};

/// One of several listed values.
class OptFieldWithValueList : public OptFieldBase, public OptBits
{
public:
    static constexpr auto FIELD_TYPE = fieldTypeText(UsrOptFieldTypeEnum::VList);
    [[nodiscard]] QString fieldType() const override { return FIELD_TYPE; }
    void deInit() override;

    bool SeriloWriteAble = true;
    int ValueNumber = 2;
    QList<OptFieldValue> Values;
};

/// One number.
class OptFieldSingleValue : public OptFieldBase, public OptBits
{
public:
    static constexpr auto FIELD_TYPE = fieldTypeText(UsrOptFieldTypeEnum::SValue);
    [[nodiscard]] QString fieldType() const override { return FIELD_TYPE; }
    void deInit() override;

    bool IsReadAble = true;
    QString DefaultValue;
    Descriptions ValueDes;
};

/// One of two values.
class OptFieldBool : public OptFieldBase, public OptBits
{
public:
    static constexpr auto FIELD_TYPE = fieldTypeText(UsrOptFieldTypeEnum::Bool);
    [[nodiscard]] QString fieldType() const override { return FIELD_TYPE; }
    void deInit() override;

    [[nodiscard]] const OptFieldValue &valueFor(bool state) const
    {
        return state ? ValueTrue : valueFalse;
    }

    bool defaultTrue = false;
    OptFieldValue ValueTrue;
    OptFieldValue valueFalse;
};

/// What the entries of the two table kinds have.
class OptItemBase : public QObject, public OptBits
{
public:
    OptItemBase() { RegvalueIncluded = true; }

    QString Name;
    QString OptFlashAddrText; ///< Only appendItem() looks at it; the loader fills OptFlashAddr.
    Descriptions Des;
};

class OptDataItem : public OptItemBase
{
public:
    QString DefaultValue;
};

class OptWrpItem : public OptItemBase
{
public:
    QString SectorAddr;
    QString ProtectSize;
};

/// A table of numbers that are the user's own.
class OptFieldDatas : public OptFieldBase
{
public:
    static constexpr auto FIELD_TYPE = fieldTypeText(UsrOptFieldTypeEnum::UDatas);
    [[nodiscard]] QString fieldType() const override { return FIELD_TYPE; }
    void deInit() override;

    /// Refuses an entry without a hex address text or a width.
    [[nodiscard]] bool appendItem(std::unique_ptr<OptDataItem> item);

    int itemNum = 0;
    std::vector<std::unique_ptr<OptDataItem>> items;
};

/// A table of flash areas, each of which is write protected or not.
class OptFieldWRPs : public OptFieldBase
{
public:
    static constexpr auto FIELD_TYPE = fieldTypeText(UsrOptFieldTypeEnum::WRPs);
    [[nodiscard]] QString fieldType() const override { return FIELD_TYPE; }
    void deInit() override;

    /// Refuses an entry without a name, its two hex address texts or a width.
    [[nodiscard]] bool appendItem(std::unique_ptr<OptWrpItem> item);

    /// Derives the "disable" values from the "enable" values, for entries of one bit.
    void disableValues();

    bool RegValueInclude = true;
    quint32 EnableValueInReg = 0;
    quint32 EnableValueInOptFlash = 0;
    quint32 DisableValueInReg = 0;
    quint32 DisableValueInOptFlash = 0;
    bool DefaultTrue = false;
    int WRPsNumber = 0;
    std::vector<std::unique_ptr<OptWrpItem>> items;
};
