#include "bytrel/bytrel.h"

namespace {

constexpr char hexDigits[] = "0123456789ABCDEF";

uint32_t bits(int32_t value)
{
    return static_cast<uint32_t>(value);
}

bool isBitOffset(int32_t offset)
{
    return offset >= 0 && offset < 32;
}

uint32_t lowMask(int32_t width)
{
    if (width < 1)
        return 0;
    return width < 32 ? (1U << width) - 1 : ~0U;
}

int32_t writeDigits(uint32_t value, int32_t count, char *out, int32_t pad)
{
    if (!out)
        return 0;
    value &= lowMask(4 * count);
    while (!pad && count > 1 && value >> (4 * (count - 1)) == 0)
        --count;
    for (int32_t i = 0; i < count; ++i)
        out[i] = hexDigits[(value >> (4 * (count - 1 - i))) & 0xF];
    return count;
}

/// Cuts a value to its size in bytes and hands it back both as number and as text.
int32_t result(uint32_t value, int32_t size, char *txt, int32_t pad = 1)
{
    writeDigits(value, 2 * size, txt, pad);
    return static_cast<int32_t>(value & lowMask(8 * size));
}

enum class First { Least, Most };

void split(int32_t value, int32_t size, First first, void *out)
{
    auto *bytes = static_cast<uint8_t *>(out);
    for (int32_t i = 0; i < size; ++i)
        bytes[first == First::Least ? i : size - 1 - i] = (bits(value) >> (8 * i)) & 0xFF;
}

int32_t digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

int32_t pairValue(const char *pair)
{
    const int32_t high = digitValue(pair[0]);
    const int32_t low = high < 0 ? -1 : digitValue(pair[1]);
    return low < 0 ? -1 : high << 4 | low;
}

char *putByte(uint8_t byte, char *out)
{
    out[0] = hexDigits[byte >> 4];
    out[1] = hexDigits[byte & 0xF];
    return out + 2;
}

} // namespace

int32_t uint8_and(int32_t a, int32_t b, char *txt2)
{
    return result(bits(a) & bits(b), 1, txt2);
}

int32_t uint8_r_move(int32_t v, int32_t n, char *txt2)
{
    return result(isBitOffset(n) ? bits(v) >> n : 0, 1, txt2);
}

int32_t uint8_l_move(int32_t v, int32_t n, char *txt2)
{
    return result(isBitOffset(n) ? bits(v) << n : 0, 1, txt2);
}

int32_t high_byte_in_u16(int32_t v, char *txt2)
{
    return result(bits(v) >> 8, 1, txt2);
}

int32_t low_byte_in_u16(int32_t v, char *txt2)
{
    return result(bits(v), 1, txt2);
}

int32_t low_8bits(int32_t v, char *txt2)
{
    return result(bits(v), 1, txt2);
}

int32_t sum_uint8(int32_t a, int32_t b)
{
    return result(bits(a) + bits(b), 1, nullptr);
}

int32_t uint16_mod(int32_t a, int32_t b)
{
    return b == 0 ? 0 : result(bits(a) % bits(b), 4, nullptr);
}

int32_t invert_from_uint8(int32_t v, char *txt2)
{
    return result(~bits(v), 1, txt2);
}

int32_t invert_from_uint16(int32_t v, char *txt4)
{
    return result(~bits(v), 2, txt4);
}

int32_t invert_from_uint32(int32_t v, char *txt8)
{
    return result(~bits(v), 4, txt8);
}

int32_t read_u32data_bits(int32_t w, int32_t width, int32_t offset, char *txt8)
{
    return result(isBitOffset(offset) ? (bits(w) >> offset) & lowMask(width) : 0, 4, txt8);
}

int32_t write_u32data_bits(int32_t w, int32_t width, int32_t offset, int32_t value, char *txt8)
{
    if (!isBitOffset(offset))
        return result(bits(w), 4, txt8);
    const uint32_t field = lowMask(width) << offset;
    return result((bits(w) & ~field) | ((bits(value) << offset) & field), 4, txt8);
}

int32_t uint8s_to_uint16(int32_t b0, int32_t b1, char *txt4, int32_t pad)
{
    return result((bits(b0) & 0xFF) | bits(b1) << 8, 2, txt4, pad);
}

int32_t uint8s_to_uint32(int32_t b0, int32_t b1, int32_t b2, int32_t b3, char *txt8)
{
    const uint32_t low = (bits(b0) & 0xFF) | (bits(b1) & 0xFF) << 8;
    return result(low | (bits(b2) & 0xFF) << 16 | bits(b3) << 24, 4, txt8);
}

void uint16_to_uint8s(int32_t v, void *out2)
{
    split(v, 2, First::Least, out2);
}

void uint32_to_uint8s(int32_t v, void *out4)
{
    split(v, 4, First::Least, out4);
}

void uint16_to_uint8s_msb(int32_t v, void *out2)
{
    split(v, 2, First::Most, out2);
}

void uint32_to_uint8s_msb(int32_t v, void *out4)
{
    split(v, 4, First::Most, out4);
}

int32_t bin2hex_8(int32_t v, char *out2, int32_t pad)
{
    return writeDigits(bits(v), 2, out2, pad);
}

int32_t bin2hex_16(int32_t v, char *out4, int32_t pad)
{
    return writeDigits(bits(v), 4, out4, pad);
}

int32_t bin2hex_32(int32_t v, char *out8, int32_t pad)
{
    return writeDigits(bits(v), 8, out8, pad);
}

int32_t hexstring_to_uint8(const char *s)
{
    return pairValue(s);
}

int32_t hexStringsToBinDatas(const char *text, int32_t n, void *out)
{
    if (n <= 0 || n % 2 != 0)
        return 0;
    auto *bytes = static_cast<uint8_t *>(out);
    for (int32_t i = 0; i < n; i += 2) {
        const int32_t value = pairValue(text + i);
        if (value < 0)
            return 0;
        *bytes++ = static_cast<uint8_t>(value);
    }
    return 1;
}

int32_t bins2PureHexStr(const void *data, int32_t n, char *out)
{
    const auto *bytes = static_cast<const uint8_t *>(data);
    for (int32_t i = 0; i < n; ++i)
        out = putByte(bytes[i], out);
    return n >= 0;
}

int32_t bins2FormatHexStr(const void *data, int32_t n, int32_t endian, int32_t width, char *out,
                          int32_t perRow)
{
    if (n < 0 || perRow < 1 || (width != 8 && width != 16 && width != 32))
        return 0;
    const auto *item = static_cast<const uint8_t *>(data);
    const int32_t wholeSize = width / 8;
    for (int32_t left = n, number = 1; left > 0; left -= wholeSize, ++number) {
        const int32_t size = left < wholeSize ? left : wholeSize;
        for (int32_t i = 0; i < size; ++i)
            out = putByte(item[endian ? size - 1 - i : i], out);
        if (size == wholeSize)
            *out++ = number % perRow == 0 ? '\n' : ' ';
        item += size;
    }
    return 1;
}

int32_t uint8s_xor(const void *data, int32_t n)
{
    const auto *bytes = static_cast<const uint8_t *>(data);
    int32_t sum = 0;
    for (int32_t i = 0; i < n; ++i)
        sum ^= bytes[i];
    return sum;
}

int32_t crc16_update(int32_t crc, int32_t byte)
{
    constexpr uint32_t reflectedPolynomial = 0xA001;
    uint32_t value = (bits(crc) & 0xFFFF) ^ (bits(byte) & 0xFF);
    for (int i = 0; i < 8; ++i)
        value = value & 1 ? value >> 1 ^ reflectedPolynomial : value >> 1;
    return static_cast<int32_t>(value);
}

int32_t usrOptFieldComplemenVerification(int32_t word, int32_t bitOffset)
{
    if (!isBitOffset(bitOffset))
        return 0;
    const uint32_t pair = bits(word) >> (bitOffset < 16 ? 0 : 16);
    return ((pair ^ pair >> 8) & 0xFF) == 0xFF;
}
