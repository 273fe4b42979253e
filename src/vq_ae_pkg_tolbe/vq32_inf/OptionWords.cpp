#include "vq_ae_pkg_tolbe/vq32_inf/OptionWords.h"

#include "bytrel/bytrel.h"
#include "platform/Catalog.h"
#include "platform/Text.h"
#include "vq_ae_pkg_tolbe/RegExp/VRegExp.h"
#include "vq_ae_pkg_tolbe/cbytrel/cbytrel.h"

#include <algorithm>

using platform::translated;

namespace OptionWords {
namespace {

constexpr int wordSize = 4;

QString missingWordMessage(qint64 address)
{
    return translated("Unable to find Addr [{}] in user option datas dict!",
                      platform::format("{:#x}", address));
}

std::optional<quint32> bitsAt(const Words &words, qint64 address, int width, int offset)
{
    if (!words.contains(address))
        return std::nullopt;
    return cbytrel::read_u32_databits(words[address], width, offset).value;
}

std::optional<quint32> flashBits(const OptBits &bits, const Words &words)
{
    return bitsAt(words, bits.OptFlashAddr, bits.OptFlashBitWidth, bits.OptFlashOffset);
}

std::optional<quint32> registerBits(const OptBits &bits, const Words &registers)
{
    return bitsAt(registers, bits.RegAddr, bits.RegBitWidth, bits.RegOffset);
}

QString hexText(quint32 value)
{
    return "0x" + cbytrel::bin2hex_32(value, false);
}

std::optional<QString> textOrDefault(const OptFieldBase &field, const OptBits &bits,
                                     const QString &defaultText, const Words &words)
{
    const auto value = flashBits(bits, words);
    if (!value)
        return std::nullopt;
    return isTrusted(field, bits, words) ? hexText(*value) : "0x" + defaultText.mid(2).toUpper();
}

template <typename Value>
std::optional<int> indexWhere(const OptFieldWithValueList &field, Value OptFieldValue::*member,
                              const Value &wanted)
{
    for (int i = 0; i < field.Values.size(); ++i) {
        if (field.Values[i].*member == wanted)
            return i;
    }
    return std::nullopt;
}

std::optional<int> defaultChoice(const OptFieldWithValueList &field)
{
    return indexWhere(field, &OptFieldValue::IsDefault, true);
}

std::optional<int> choiceFor(const OptFieldWithValueList &field, quint32 OptFieldValue::*pattern,
                             std::optional<quint32> value)
{
    if (!value)
        return std::nullopt;
    if (const auto index = indexWhere(field, pattern, *value))
        return index;
    // Of three protection levels the outer two have a key each; any other pattern is the middle.
    if (field.Name == readProtectionField && field.Values.size() == 3)
        return 1;
    return defaultChoice(field);
}

bool fits(const OptBits &bits, quint32 value)
{
    return quint64(value) >> bits.OptFlashBitWidth == 0;
}

std::optional<quint32> typedNumber(const OptBits &bits, const QString &text)
{
    const auto number = platform::parseHex(VRegExp::toStdHexStr(text).value_or(QString()));
    return number && fits(bits, *number) ? number : std::nullopt;
}

} // namespace

std::optional<Words> fromBytes(const QByteArray &bytes, qint64 startAddress,
                               const ErrorSink &report)
{
    if (bytes.size() % wordSize != 0) {
        report(translated("The byte size of OPT FLASH area is not a multiple of 4!"));
        return std::nullopt;
    }
    Words words;
    for (int i = 0; i < bytes.size(); i += wordSize) {
        words[startAddress + i] =
            cbytrel::uint8s_to_uint32(bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]);
    }
    return words;
}

std::optional<QByteArray> toBytes(const Words &words, qint64 startAddress, const ErrorSink &report)
{
    QByteArray bytes;
    for (int i = 0; i < words.size(); ++i) {
        const qint64 address = startAddress + i * wordSize;
        if (!words.contains(address)) {
            report(missingWordMessage(address));
            return std::nullopt;
        }
        bytes += cbytrel::u32_to_u8s_lsb(words[address]);
    }
    return bytes;
}

bool isTrusted(const OptFieldBase &field, const OptBits &bits, const Words &words)
{
    const auto word = static_cast<qint32>(words.value(bits.OptFlashAddr));
    return !field.ifComVer || usrOptFieldComplemenVerification(word, bits.OptFlashOffset) != 0;
}

std::optional<bool> stateInFlash(const OptFieldBool &field, const Words &words)
{
    const auto value = flashBits(field, words);
    if (!value)
        return std::nullopt;
    return isTrusted(field, field, words) ? *value == field.ValueTrue.OptValue : field.defaultTrue;
}

std::optional<bool> stateInFlash(const OptFieldWRPs &field, const OptWrpItem &item,
                                 const Words &words)
{
    const auto value = flashBits(item, words);
    if (!value)
        return std::nullopt;
    return (field.DefaultTrue || isTrusted(field, item, words))
           && *value == field.EnableValueInOptFlash;
}

std::optional<QString> textInFlash(const OptFieldSingleValue &field, const Words &words)
{
    return textOrDefault(field, field, field.DefaultValue, words);
}

std::optional<QString> textInFlash(const OptFieldDatas &field, const OptDataItem &item,
                                   const Words &words)
{
    return textOrDefault(field, item, item.DefaultValue, words);
}

std::optional<int> choiceInFlash(const OptFieldWithValueList &field, const Words &words)
{
    const auto value = flashBits(field, words);
    const auto fallback = defaultChoice(field);
    if (value && fallback && !isTrusted(field, field, words))
        return fallback;
    return choiceFor(field, &OptFieldValue::OptValue, value);
}

std::optional<bool> stateInRegister(const OptBits &bits, quint32 trueValue, const Words &registers)
{
    const auto value = registerBits(bits, registers);
    return value ? std::optional(*value == trueValue) : std::nullopt;
}

std::optional<QString> textInRegister(const OptBits &bits, const Words &registers)
{
    const auto value = registerBits(bits, registers);
    return value ? std::optional(hexText(*value)) : std::nullopt;
}

std::optional<int> choiceInRegister(const OptFieldWithValueList &field, const Words &registers)
{
    return choiceFor(field, &OptFieldValue::RegValue, registerBits(field, registers));
}

bool isReadProtected(const OptFieldWithValueList &rdp, quint32 registerValue)
{
    const quint32 bits =
        cbytrel::read_u32_databits(registerValue, rdp.RegBitWidth, rdp.RegOffset).value;
    return std::none_of(rdp.Values.begin(), rdp.Values.end(), [bits](const OptFieldValue &value) {
        return value.RegValue == bits
               && (value.TextShow == "Level 0" || value.TextShow == "Disable");
    });
}

bool Writer::write(const OptFieldBool &field, bool state)
{
    return store(field.Name, field, field.valueFor(state).OptValue);
}

bool Writer::write(const OptFieldSingleValue &field, const QString &text)
{
    const auto number = typedNumber(field, text);
    return number ? store(field.Name, field, *number)
                  : fail(translated("Input format error for [{}]!", field.Name));
}

bool Writer::write(const OptFieldWithValueList &field, const QString &level)
{
    const auto index = indexWhere(field, &OptFieldValue::TextShow, level);
    return index && store(field.Name, field, field.Values[*index].OptValue);
}

bool Writer::write(const OptFieldWRPs &field, const OptWrpItem &item, bool isProtected)
{
    return store(item.Name, item,
                 isProtected ? field.EnableValueInOptFlash : field.DisableValueInOptFlash);
}

bool Writer::write(const OptFieldDatas &field, const OptDataItem &item, const QString &text)
{
    const auto number = typedNumber(item, text);
    return number ? store(item.Name, item, *number)
                  : fail(translated("[{0}] format error in [{1}]", item.Name, field.Name));
}

bool Writer::keep(const OptFieldWithValueList &field, const QString &level) const
{
    if (!m_stored.contains(field.OptFlashAddr))
        return fail(missingWordMessage(field.OptFlashAddr));
    const auto index = choiceInFlash(field, m_stored);
    return (index && field.Values[*index].TextShow == level)
           || fail(translated("[{}] of this part cannot be changed with Serilo!", field.Name));
}

bool Writer::store(const QString &name, const OptBits &bits, quint32 value)
{
    const auto word = m_words.find(bits.OptFlashAddr);
    if (word == m_words.end())
        return fail(missingWordMessage(bits.OptFlashAddr));
    if (!fits(bits, value))
        return fail(translated("The [FlashValue] of [{}] does not fit its [FlashBitWidth]!", name));
    *word =
        cbytrel::write_u32_databits(*word, bits.OptFlashBitWidth, bits.OptFlashOffset, value).value;
    return true;
}

bool Writer::fail(const QString &message) const
{
    m_report(message);
    return false;
}

} // namespace OptionWords
