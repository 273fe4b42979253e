#include "vq_ae_pkg_tolbe/Victor8246B/MeterRanges.h"

#include <QRegularExpression>

#include <utility>

namespace vc8246B {

namespace {

// The display has a sign and five digits, with the point where the range puts it.
constexpr char upTo5[] = R"((\+|\-)[0-5]\.[0-9]{4})";
constexpr char upTo10[] = R"((\+|\-)[0-1][0-9]\.[0-9]{3})";
constexpr char upTo50[] = R"((\+|\-)[0-5][0-9]\.[0-9]{3})";
constexpr char upTo500[] = R"((\+|\-)[0-5][0-9]{2}\.[0-9]{2})";
constexpr char upTo1000[] = R"((\+|\-)[0-1][0-9]{3}\.[0-9])";
constexpr char upTo5000[] = R"((\+|\-)[0-5][0-9]{3}\.[0-9])";

// clang-format off
constexpr MeterRange ranges[] = {
    {MeterDCV_50mV, Fun_DCV, Range_DCV50mV, upTo50, "mV",
     "档位: DC 50mV, 测量值: {}mV",
     "当前万用表已经处于DCV 50mV档!",
     "VC8246万用表进入直流电压50mV测量模式成功!",
     "VC8246万用表进入直流电压50mV测量模式失败!"},
    {MeterDCV_500mV, Fun_DCV, Range_DCV500mV, upTo500, "mV",
     "档位: DC 500mV, 测量值: {}mV",
     "当前万用表已经处于DCV 500mV档!",
     "VC8246万用表进入直流电压500mV测量模式成功!",
     "VC8246万用表进入直流电压500mV测量模式失败!"},
    {MeterDCV_5V, Fun_DCV, Range_DCV5V, upTo5, "V",
     "档位: DC 5V, 测量值: {}V",
     "当前万用表已调至DCV 5V档!",
     "VC8246进入直流电压5V测量模式成功!",
     "VC8246进入直流电压5V测量模式失败!"},
    {MeterDCV_50V, Fun_DCV, Range_DCV50V, upTo50, "V",
     "档位: DC 50V, 测量值: {}V",
     "当前万用表已经处于DCV 50V档!",
     "VC8246万用表进入直流电压50V测量模式成功!",
     "VC8246万用表进入直流电压50V测量模式失败!"},
    {MeterDCV_500V, Fun_DCV, Range_DCV500V, upTo500, "V",
     "档位: DC 500V, 测量值: {}V",
     "当前万用表已经处于DCV 500V档!",
     "VC8246万用表进入直流电压500V测量模式成功!",
     "VC8246万用表进入直流电压500V测量模式失败!"},
    {MeterDCV_1000V, Fun_DCV, Range_DCV1000V, upTo1000, "V",
     "档位: DC 1000V, 测量值: {}V",
     "当前万用表已经处于DCV 1000V档!",
     "VC8246万用表进入直流电压1000V测量模式成功!",
     "VC8246万用表进入直流电压1000V测量模式失败!"},
    {MeterDCI_500uA, Fun_DCI, Range_DCI500uA, upTo500, "uA",
     "档位: DC 500uA, 测量值: {}uA",
     "当前万用表已经处于DCI 500uA档!",
     "VC8246万用表进入直流电流500uA测量模式成功!",
     "VC8246万用表进入直流500uA测试档失败!"},
    {MeterDCI_5000uA, Fun_DCI, Range_DCI5000uA, upTo5000, "uA",
     "档位: DC 5000uA, 测量值: {}uA",
     "当前万用表已经处于DCI 5000uA档!",
     "VC8246万用表进入直流电流5000uA测量模式成功!",
     "VC8246万用表进入直流5000uA测试档失败!"},
    {MeterDCI_50mA, Fun_DCI, Range_DCI50mA, upTo50, "mA",
     "档位: DC 50mA, 测量值: {}mA",
     "当前万用表已经处于DCI 50mA档!",
     "VC8246万用表进入直流电流50mA测量模式成功!",
     "VC8246万用表进入直流50mA测试档失败!"},
    {MeterDCI_500mA, Fun_DCI, Range_DCI500mA, upTo500, "mA",
     "档位: DC 500mA, 测量值: {}mA",
     "当前万用表已经处于DCI 500mA档!",
     "VC8246万用表进入直流电流500mA测量模式成功!",
     "VC8246万用表进入直流500mA测试档失败!"},
    {MeterDCI_5A, Fun_DCI, Range_DCI5A, upTo5, "A",
     "档位: DC 5A, 测量值: {}A",
     "当前万用表已经处于DCI 5A档!",
     "VC8246万用表进入直流电流5A测量模式成功!",
     "VC8246万用表进入直流5A测试档失败!"},
    {MeterDCI_10A, Fun_DCI, Range_DCI10A, upTo10, "A",
     "档位: DC 10A, 测量值: {}A",
     "当前万用表已经处于DCI 10A档!",
     "VC8246万用表进入直流电流10A测量模式成功!",
     "VC8246万用表进入直流10A测试档失败!"},
};
// clang-format on

constexpr std::pair<Function, const char *> unreadableMessages[] = {
    {Fun_DCV, nullptr},
    {Fun_DCI, "应答中有错误的直流电流量程参数!"},
    {Fun_ACI, "暂不支持ACI测量结果读取!"},
    {Fun_ACV, "暂不支持ACV测量结果读取!"},
    {Fun_OHM_2W, "暂不支持OHM_2W测量结果读取!"},
    {Fun_OHM_4W, "暂不支持OHM_4W测量结果读取!"},
    {Fun_FREQ, "暂不支持FREQ测量结果读取!"},
    {Fun_CAP, "暂不支持CAP测量结果读取!"},
    {Fun_TEMP, "暂不支持TEMP测量结果读取!"},
    {Fun_RTD, "暂不支持RTD测量结果读取!"},
    {Fun_dBm, "暂不支持dBm测量结果读取!"},
};

} // namespace

const MeterRange *findRange(int mode)
{
    for (const MeterRange &row : ranges) {
        if (row.mode == mode)
            return &row;
    }
    return nullptr;
}

const MeterRange *findRange(const Setting &setting)
{
    for (const MeterRange &row : ranges) {
        if (row.function == setting.function && row.range == setting.range)
            return &row;
    }
    return nullptr;
}

const char *unreadableMessage(Function function)
{
    for (const auto &[code, message] : unreadableMessages) {
        if (code == function)
            return message;
    }
    return "未知的万用表功能码!";
}

std::optional<QString> parseReading(const QByteArray &reply, const MeterRange &range)
{
    // With the size, or the text would end at the NUL of an acknowledge before it.
    const QString text = QString::fromLatin1(reply.constData(), reply.size());
    const QRegularExpressionMatch match = QRegularExpression(range.pattern).match(text);
    if (!match.hasMatch())
        return std::nullopt;

    const QString sign = match.captured(1);
    QString digits = match.captured().mid(1);
    while (digits[0] == '0' && digits[1] != '.')
        digits.remove(0, 1);
    return sign == "-" ? sign + digits : digits;
}

} // namespace vc8246B
