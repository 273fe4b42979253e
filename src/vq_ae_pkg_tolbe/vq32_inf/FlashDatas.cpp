#include "vq_ae_pkg_tolbe/vq32_inf/FlashDatas.h"

#include "platform/Failure.h"
#include "platform/Text.h"
#include "vq_ae_pkg_tolbe/cbytrel/cbytrel.h"

using platform::falseBecause;
using platform::nothingBecause;

namespace {

constexpr quint32 erasedWord = 0xFFFFFFFF;

std::optional<quint32> valueOf(const FlashDatas::Number &number)
{
    if (const auto *text = std::get_if<QString>(&number))
        return platform::parseHex(*text);
    const qint64 value = std::get<qint64>(number);
    return value == quint32(value) ? std::optional(quint32(value)) : std::nullopt;
}

} // namespace

FlashDatas::FlashDatas(quint32 startAddr, int wordCount)
    : StartAddr(startAddr),
      WordCount(wordCount)
{
    initDataList();
}

std::optional<FlashDatas> FlashDatas::create(const Number &startAddr, int wordCount, QString *error)
{
    if (const auto address = valueOf(startAddr))
        return FlashDatas(*address, wordCount);
    return nothingBecause(error, "startAddr不是整型或十六进制字符串!");
}

void FlashDatas::initDataList()
{
    for (int i = 0; i < WordCount; ++i)
        DataList << erasedWord;
}

bool FlashDatas::dataWrite(const Number &addr_m, int bitOffset, int bitWidth, const Number &value_m,
                           QString *error)
{
    const auto index = indexOf(addr_m, error);
    if (!index)
        return false;
    const auto value = valueOf(value_m);
    if (!value)
        return falseBecause(error, "value_m即不是十六进制字符串也不是整型数据!");
    quint32 &word = DataList[*index];
    word = cbytrel::write_u32_databits(word, bitWidth, bitOffset, *value).value;
    return true;
}

std::optional<quint32> FlashDatas::dataRead(const Number &addr_m, int bitOffset, int bitWidth,
                                            QString *error) const
{
    const auto index = indexOf(addr_m, error);
    if (!index)
        return std::nullopt;
    return cbytrel::read_u32_databits(DataList[*index], bitWidth, bitOffset).value;
}

std::optional<int> FlashDatas::indexOf(const Number &address, QString *error) const
{
    const auto value = valueOf(address);
    if (!value)
        return nothingBecause(error, "addr_m不是十六进制字符串或整型!");
    if (*value % 4 != 0)
        return nothingBecause(error, "addr_m参数必须是4的倍数!");
    const qint64 index = (qint64(*value) - StartAddr) / 4;
    if (*value < StartAddr || index >= DataList.size())
        return nothingBecause(error, "写数据地址超限!");
    return static_cast<int>(index);
}
