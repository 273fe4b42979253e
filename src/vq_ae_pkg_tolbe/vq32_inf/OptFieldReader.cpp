#include "vq_ae_pkg_tolbe/vq32_inf/OptFieldReader.h"

#include "platform/Text.h"
#include "platform/Xml.h"
#include "vq_ae_pkg_tolbe/RegExp/VRegExp.h"
#include "vq_ae_pkg_tolbe/vq32_inf/OptFieldChecks.h"

#include <QSet>

using checks::DescriptionChecks;
using checks::RangeChecks;
using checks::StateChecks;
using platform::translatable;

namespace {

constexpr int wordBits = 32;

bool drop(OptFieldBase &field)
{
    field.deInit();
    return true;
}

bool readRange(const ElementReader &reader, const RangeChecks &range, int &offset, int &width)
{
    return reader.decimal(range.offset, offset, 0, wordBits - 1)
           && reader.decimal(range.width, width, 1, wordBits - offset);
}

bool readFlashRange(const ElementReader &reader, const RangeChecks &range, OptBits &bits)
{
    return readRange(reader, range, bits.OptFlashOffset, bits.OptFlashBitWidth);
}

bool readDescriptions(const ElementReader &reader, const DescriptionChecks &check,
                      Descriptions &texts)
{
    return reader.text(check.english, texts[englishKey])
           && reader.text(check.chinese, texts[chineseKey]);
}

bool readValues(const ElementReader &reader, OptFieldWithValueList &field)
{
    const auto entries = reader.entries("Value", translatable("No [Value] found in [{}]!"));
    field.ValueNumber = static_cast<int>(entries.size());
    for (const ElementReader &entry : entries) {
        OptFieldValue value;
        const bool isRead =
            entry.flag(checks::valueDefault, value.IsDefault)
            && readDescriptions(entry, checks::valueDescriptions, value.DesStr)
            && entry.hex(checks::valueInFlash, value.OptValue)
            && entry.text(checks::valueLevel, value.TextShow)
            && (!field.RegvalueIncluded || entry.hex(checks::valueInRegister, value.RegValue));
        if (!isRead)
            return false;
        field.Values << value;
    }
    return !entries.empty();
}

bool readBoolState(const ElementReader &reader, const StateChecks &check,
                   const DescriptionChecks &texts, bool hasRegister, OptFieldValue &value)
{
    const auto state = reader.below(check.element, check.absent);
    return state && state->hex(check.flashValue, value.OptValue)
           && (!hasRegister || state->hex(check.regValue, value.RegValue))
           && state->text(texts.chinese, value.DesStr[chineseKey])
           && state->text(texts.english, value.DesStr[englishKey]);
}

bool readWrpState(const ElementReader &reader, const StateChecks &check, quint32 &inFlash,
                  quint32 &inRegister)
{
    const auto state = reader.below(check.element, check.absent);
    return state && state->address(check.flashValue, inFlash, ElementReader::Alignment::Any)
           && state->address(check.regValue, inRegister, ElementReader::Alignment::Any);
}

/// A size with a unit stays as it is; a hex number is given one.
std::optional<QString> sizeWithUnit(const QString &text)
{
    const auto size = VRegExp::getMemorySizeInBytes_1024(text);
    if (size && *size <= std::numeric_limits<quint32>::max())
        return VRegExp::toStdMemorySize(text);

    const auto bytes = platform::parseHex(VRegExp::toStdHexStr(text).value_or(QString()));
    if (!bytes)
        return std::nullopt;
    if (*bytes % VRegExp::KB_BYTES == 0)
        return platform::format("{}K", *bytes / VRegExp::KB_BYTES);
    return platform::format("{}B", *bytes);
}

bool readProtectedSize(const ElementReader &reader, QString &out)
{
    QString written;
    if (!reader.text(checks::wrpSize, written))
        return false;
    const auto size = sizeWithUnit(written);
    if (!size)
        return reader.fail(checks::wrpSize.bad);
    out = *size;
    return true;
}

/// The editor finds an entry's check box by its name, so twins would share one.
bool hasUniqueNames(const ElementReader &reader, const OptFieldWRPs &field)
{
    QSet<QString> names;
    for (const auto &item : field.items) {
        if (names.contains(item->Name))
            return reader.about(item->Name).fail(translatable("field [{}] already exists!"));
        names << item->Name;
    }
    return true;
}

} // namespace

OptFieldReader::OptFieldReader(const McuDes &mcu, QList<quint32> &registerAddresses,
                               ErrorSink report)
    : m_mcu(mcu),
      m_registerAddresses(registerAddresses),
      m_report(std::move(report))
{}

bool OptFieldReader::read(pugi::xml_node element, OptFieldWithValueList &field)
{
    const ElementReader reader = begin(element, field);
    if (!reader.address(checks::listFlash.address, field.OptFlashAddr))
        return false;
    if (isOutOfReach(field))
        return drop(field);

    field.SeriloWriteAble =
        reader.at(platform::findElement(element, "Serilo")).value("WriteAble") != "false";
    field.IsExist = readFlashRange(reader, checks::listFlash, field)
                    && readRegister(reader, checks::listRegister, field)
                    && readValues(reader, field);
    return field.IsExist;
}

bool OptFieldReader::read(pugi::xml_node element, OptFieldBool &field)
{
    const ElementReader reader = begin(element, field);
    if (!readRegister(reader, checks::boolRegister, field)
        || !reader.address(checks::boolFlash.address, field.OptFlashAddr))
        return false;
    if (isOutOfReach(field))
        return drop(field);

    field.IsExist = readFlashRange(reader, checks::boolFlash, field)
                    && reader.flag(checks::defaultTrue, field.defaultTrue)
                    && readBoolState(reader, checks::boolTrue, checks::boolTrueDescriptions,
                                     field.RegvalueIncluded, field.ValueTrue)
                    && readBoolState(reader, checks::boolFalse, checks::boolFalseDescriptions,
                                     field.RegvalueIncluded, field.valueFalse);
    field.ValueTrue.IsDefault = field.defaultTrue;
    field.valueFalse.IsDefault = !field.defaultTrue;
    return field.IsExist;
}

bool OptFieldReader::read(pugi::xml_node element, OptFieldSingleValue &field)
{
    const ElementReader reader = begin(element, field);
    field.IsReadAble = reader.value("ReadAble") != "false";
    if (!reader.hex(checks::numberDefault, field.DefaultValue)
        || !readDescriptions(reader, checks::numberDescriptions, field.ValueDes)
        || !reader.address(checks::numberFlash.address, field.OptFlashAddr))
        return false;
    if (isOutOfReach(field))
        return drop(field);

    field.IsExist = readFlashRange(reader, checks::numberFlash, field)
                    && readRegister(reader, checks::numberRegister, field);
    return field.IsExist;
}

bool OptFieldReader::read(pugi::xml_node element, OptFieldWRPs &field)
{
    const ElementReader reader = begin(element, field);
    field.IsExist =
        reader.flag(checks::defaultTrue, field.DefaultTrue)
        && readWrpState(reader, checks::wrpTrue, field.EnableValueInOptFlash,
                        field.EnableValueInReg)
        && readWrpState(reader, checks::wrpFalse, field.DisableValueInOptFlash,
                        field.DisableValueInReg)
        && readEntries(reader.entries("WRP", translatable("No [WRP] found in [{}]!")), field.items)
        && hasUniqueNames(reader, field);
    field.WRPsNumber = static_cast<int>(field.items.size());
    return field.IsExist;
}

bool OptFieldReader::read(pugi::xml_node element, OptFieldDatas &field)
{
    const ElementReader reader = begin(element, field);
    field.IsExist = readEntries(
        reader.about(field.ShowName).entries("Data", translatable("No [Data] found in [{}]!")),
        field.items);
    field.itemNum = static_cast<int>(field.items.size());
    return field.IsExist;
}

ElementReader OptFieldReader::begin(pugi::xml_node element, OptFieldBase &field) const
{
    const ElementReader reader(element, m_report);
    field.Name = element.name();
    field.ifComVer = reader.isTrue("ifComVer");
    field.ShowName = reader.value("ShowName");
    return reader.about(field.Name);
}

bool OptFieldReader::isOutOfReach(const OptBits &bits) const
{
    return m_mcu.usedBySerilo && bits.OptFlashAddr > m_mcu.maxOptFlashAddrForSerilo;
}

bool OptFieldReader::readRegister(const ElementReader &reader, const RangeChecks &range,
                                  OptBits &bits)
{
    bits.RegvalueIncluded = !reader.value(range.address.name).isEmpty();
    if (!bits.RegvalueIncluded)
        return true;
    if (!reader.address(range.address, bits.RegAddr))
        return false;
    if (!m_registerAddresses.contains(bits.RegAddr))
        m_registerAddresses << bits.RegAddr;
    return readRange(reader, range, bits.RegOffset, bits.RegBitWidth);
}

bool OptFieldReader::readEntry(const ElementReader &reader, OptWrpItem &item)
{
    if (!readDescriptions(reader, checks::wrpDescriptions, item.Des)
        || !reader.address(checks::wrpFlash.address, item.OptFlashAddr))
        return false;
    return isOutOfReach(item)
           || (readFlashRange(reader, checks::wrpFlash, item)
               && reader.text(checks::wrpName, item.Name)
               && readProtectedSize(reader, item.ProtectSize)
               && readRegister(reader, checks::wrpRegister, item)
               && reader.address(checks::wrpStart, item.SectorAddr));
}

bool OptFieldReader::readEntry(const ElementReader &reader, OptDataItem &item)
{
    if (!reader.text(checks::dataName, item.Name)
        || !reader.hex(checks::dataDefault, item.DefaultValue)
        || !readDescriptions(reader, checks::dataDescriptions, item.Des)
        || !reader.address(checks::dataFlash.address, item.OptFlashAddr))
        return false;
    return isOutOfReach(item)
           || (readFlashRange(reader, checks::dataFlash, item)
               && readRegister(reader, checks::dataRegister, item));
}

template <typename Item>
bool OptFieldReader::readEntries(const std::vector<ElementReader> &entries,
                                 std::vector<std::unique_ptr<Item>> &items)
{
    for (const ElementReader &entry : entries) {
        auto item = std::make_unique<Item>();
        if (!readEntry(entry, *item))
            return false;
        if (!isOutOfReach(*item))
            items.push_back(std::move(item));
    }
    return !entries.empty();
}
