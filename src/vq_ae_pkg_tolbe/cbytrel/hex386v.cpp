#include "vq_ae_pkg_tolbe/cbytrel/hex386v.h"

#include "bytrel/bytrel.h"
#include "platform/Console.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/IntelHex.h"

#include <algorithm>

namespace hex386v {

namespace {

constexpr int recordLength = 16;
constexpr int segmentSize = 0x10000;

QByteArray bigEndian16(quint32 value)
{
    QByteArray bytes(2, '\0');
    uint16_to_uint8s_msb(qint32(value), bytes.data());
    return bytes;
}

quint8 checksumOf(const QByteArray &bytes)
{
    int sum = 0;
    for (const char byte : bytes)
        sum = sum_uint8(sum, byte);
    return quint8(sum_uint8(invert_from_uint8(sum, nullptr), 1));
}

QByteArray makeRecord(RecordType type, quint32 address, const QByteArray &data)
{
    QByteArray bytes = char(data.size()) + bigEndian16(address) + char(type) + data;
    bytes += char(checksumOf(bytes));
    QByteArray record(1 + 2 * bytes.size(), ':');
    bins2PureHexStr(bytes.constData(), bytes.size(), record.data() + 1);
    return record;
}

QByteArray digitsOf(const QByteArray &line)
{
    return line.mid(1).trimmed();
}

} // namespace

std::optional<Image> hex386file_prase(const QString &path)
{
    QString error;
    auto image = platform::readIntelHex(path, &error);
    if (!image) {
        msg_print(error);
        return std::nullopt;
    }
    return Image{std::move(image->bytes), image->startAddress, {}};
}

QByteArray binDataToHex386FormatStr(const QByteArray &image, quint32 startAddress)
{
    QByteArray text = make_extern_addr(startAddress) + '\n';
    for (int done = 0; done < image.size();) {
        const quint32 address = startAddress + quint32(done);
        const int offset = int(address % segmentSize);
        if (offset == 0 && done > 0)
            text += make_extern_addr(address) + '\n';
        const int count = std::min({recordLength, image.size() - done, segmentSize - offset});
        text += makeRecord(RecordType::Data, address, image.mid(done, count)) + '\n';
        done += count;
    }
    return text += ":00000001FF\n";
}

std::optional<QByteArray> binfile_to_hex386_format_str(const QString &path, quint32 startAddress)
{
    QString error;
    const auto image = platform::readFile(path, &error);
    if (!image) {
        msg_print(error);
        return std::nullopt;
    }
    return binDataToHex386FormatStr(*image, startAddress);
}

CheckResult checkHex386File(const QString &path, quint32 startAddress, quint32 endAddress,
                            quint32 lengthLimit, CheckMethod method)
{
    const auto image = hex386file_prase(path);
    if (!image)
        return {CheckCode::Unreadable};
    const auto length = quint32(image->content.size());
    const quint32 lowest = image->start_addr;
    const quint32 end = lowest + (length - 1);

    if (method == CheckMethod::AddressRange && (lowest < startAddress || end > endAddress)) {
        msg_print(
            platform::format("hex文件起止地址错误, 规定起止地址: [{}, {}], 实际起止地址: [{}, {}]!",
                             startAddress, endAddress, lowest, end));
        return {lowest < startAddress ? CheckCode::StartsTooLow : CheckCode::EndsTooHigh, lowest,
                end};
    }
    if (method == CheckMethod::Length && length > lengthLimit) {
        msg_print(platform::format("hex文件长度错误, 长度限制: {} 字节, 实际长度: {}!", lengthLimit,
                                   length));
        return {CheckCode::TooLong, 0, 0, length};
    }
    return {};
}

cbytrel::HexValue hex386_make_checksum(const QByteArray &bytes, int count)
{
    const quint8 checksum = checksumOf(bytes.left(count));
    return {checksum, cbytrel::bin2hex_8(checksum)};
}

QByteArray make_extern_addr(quint32 address)
{
    return makeRecord(RecordType::LinearAddress, 0, bigEndian16(address >> 16));
}

QByteArray hex386_make_data_record(const QByteArray &bytes, quint32 address, int count)
{
    return makeRecord(RecordType::Data, address, bytes.left(count));
}

bool record_verify(const QByteArray &line)
{
    const QByteArray digits = digitsOf(line);
    QByteArray bytes(digits.size() / 2, '\0');
    return bytes.size() > 1
           && hexStringsToBinDatas(digits.constData(), digits.size(), bytes.data()) == 1
           && checksumOf(bytes.chopped(1)) == quint8(bytes.back());
}

UpperAddress get_addr_h16(const QByteArray &line)
{
    const auto refuse = [](AddressCode code, const char *reason) {
        err_print(reason);
        return UpperAddress{code};
    };
    constexpr auto wrongForm = AddressCode::NotAnAddressRecord;
    if (line.size() < 17)
        return refuse(wrongForm, "get_addr_h16方法的输入字符串长度小于17!");
    if (line.mid(3, 4) != "0000")
        return refuse(wrongForm, "get_addr_h16方法的输入字符串[3:7] != b\"0000\"");
    if (line.mid(7, 2) != "04")
        return refuse(wrongForm, "get_addr_h16方法的输入字符串[7:9] != b\"04\"");
    if (!record_verify(line))
        return refuse(AddressCode::WrongChecksum, "get_addr_h16方法的输入字符串校验错误!");
    return {AddressCode::Ok, line.mid(9, 4)};
}

std::optional<Record> parse_record(const QByteArray &line)
{
    if (!record_verify(line))
        return Record{};
    const QByteArray body = digitsOf(line).chopped(2);
    const int code = body.size() < 8 ? -1 : hexstring_to_uint8(body.constData() + 6);
    if (code < int(RecordType::Data) || code > int(RecordType::StartLinear))
        return std::nullopt;

    const auto type = RecordType(code);
    const QByteArray data = body.mid(8);
    if (type == RecordType::StartLinear)
        return Record{type, data, data};
    return Record{type, body.mid(2, 4), type == RecordType::Data ? data : QByteArray()};
}

void msg_print(const QString &text)
{
    platform::printMessage("hex386v", text);
}

void err_print(const QString &text)
{
    platform::printError("hex386v", text);
}

} // namespace hex386v
