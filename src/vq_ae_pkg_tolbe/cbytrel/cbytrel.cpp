#include "vq_ae_pkg_tolbe/cbytrel/cbytrel.h"

#include "bytrel/bytrel.h"
#include "platform/Console.h"
#include "platform/Files.h"
#include "platform/Format.h"

namespace cbytrel {

namespace {

/// Hands `call` a cleared buffer for the text, and collects both of its results.
template <typename Call>
HexValue withText(Call call)
{
    char text[9] = {};
    const auto value = quint32(call(text));
    return {value, QString::fromLatin1(text)};
}

} // namespace

quint8 uint8_and(quint8 a, quint8 b)
{
    return quint8(::uint8_and(a, b, nullptr));
}

quint8 uint8_right_move(quint8 value, int bits)
{
    return quint8(uint8_r_move(value, bits, nullptr));
}

quint8 uint8_left_move(quint8 value, int bits)
{
    return quint8(uint8_l_move(value, bits, nullptr));
}

HexValue uint8_bitwise_invert(quint8 value)
{
    return withText([&](char *text) { return invert_from_uint8(value, text); });
}

HexValue uint16_bitwise_invert(quint16 value)
{
    return withText([&](char *text) { return invert_from_uint16(value, text); });
}

HexValue uint32_bitwise_invert(quint32 value)
{
    return withText([&](char *text) { return invert_from_uint32(qint32(value), text); });
}

HexValue bitwise_invert_spec_wdth(quint32 value, int width)
{
    const HexValue field = read_u32_databits(uint32_bitwise_invert(value).value, width, 0);
    const int digits = width > 16 ? 8 : width > 8 ? 4 : 2;
    return {field.value, field.text.right(digits)};
}

quint16 uint8s_to_uint16(quint8 b0, quint8 b1)
{
    return quint16(::uint8s_to_uint16(b0, b1, nullptr, 0));
}

quint32 uint8s_to_uint32(quint8 b0, quint8 b1, quint8 b2, quint8 b3)
{
    return quint32(::uint8s_to_uint32(b0, b1, b2, b3, nullptr));
}

quint64 uint8s_to_uint64(quint8 b0, quint8 b1, quint8 b2, quint8 b3, quint8 b4, quint8 b5,
                         quint8 b6, quint8 b7)
{
    return quint64(uint8s_to_uint32(b4, b5, b6, b7)) << 32 | uint8s_to_uint32(b0, b1, b2, b3);
}

QByteArray u32_to_u8s_lsb(quint32 value)
{
    QByteArray bytes(4, '\0');
    uint32_to_uint8s(qint32(value), bytes.data());
    return bytes;
}

QString bin2hex_8(quint8 value, bool pad)
{
    return withText([&](char *text) { return ::bin2hex_8(value, text, pad); }).text;
}

QString bin2hex_16(quint16 value, bool pad)
{
    return withText([&](char *text) { return ::bin2hex_16(value, text, pad); }).text;
}

QString bin2hex_32(quint32 value, bool pad)
{
    return withText([&](char *text) { return ::bin2hex_32(qint32(value), text, pad); }).text;
}

QString u16_to_hex_str(quint16 value, bool pad)
{
    return bin2hex_16(value, pad);
}

QString u32_to_hex_str(quint32 value, bool pad)
{
    return bin2hex_32(value, pad);
}

HexValue read_u32_databits(quint32 word, int width, int offset)
{
    return withText(
        [&](char *text) { return read_u32data_bits(qint32(word), width, offset, text); });
}

HexValue write_u32_databits(quint32 word, int width, int offset, quint32 value)
{
    return withText([&](char *text) {
        return write_u32data_bits(qint32(word), width, offset, qint32(value), text);
    });
}

QString bin_data_to_hex_str(const QByteArray &bytes, bool add_space)
{
    const int step = add_space ? 3 : 2;
    QByteArray text(step * bytes.size(), ' ');
    for (int i = 0; i < bytes.size(); ++i)
        ::bin2hex_8(quint8(bytes[i]), text.data() + step * i, 1);
    return QString::fromLatin1(text);
}

QString bin_file_to_hex_str(const QString &path, bool add_space)
{
    if (const auto bytes = platform::readFile(path))
        return bin_data_to_hex_str(*bytes, add_space);
    const char *reason =
        platform::exists(path) ? "调用{}时, 打开{}错误!" : "调用{}时, {}文件不存在!";
    err_print(platform::format(reason, "bin_file_to_hex_str", path));
    return {};
}

std::optional<QByteArray> hex_pure_str_to_bin(const QString &text)
{
    const QByteArray digits = text.toLatin1();
    if (digits.isEmpty() || digits.size() % 2 != 0)
        return std::nullopt;
    QByteArray bytes(digits.size() / 2, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(hexstring_to_uint8(digits.constData() + 2 * i));
    return bytes;
}

void err_print(const QString &text)
{
    platform::printError("cbytrel", text);
}

} // namespace cbytrel
