#include "bytrel/bytrel.h"

#include "support/Testing.h"

#include <bitset>
#include <climits>

TEST(Bytrel, BitFieldsAreDefinedForEveryWidthAndOffset)
{
    constexpr int32_t word = 0x9E3779B9;
    constexpr int32_t value = 0xC2B2AE35;
    std::vector<int> numbers = {INT_MIN, INT_MAX};
    for (int number = -1; number <= 34; ++number)
        numbers.push_back(number);

    for (const int width : numbers) {
        for (const int offset : numbers) {
            std::bitset<32> field;
            std::bitset<32> changed(word);
            for (int bit = 0; offset >= 0 && bit < width && bit < 32 - offset; ++bit) {
                field[bit] = std::bitset<32>(word)[offset + bit];
                changed[offset + bit] = std::bitset<32>(value)[bit];
            }
            SCOPED_TRACE(testing::Message() << width << " bits at " << offset);
            EXPECT_EQ(uint32_t(read_u32data_bits(word, width, offset, nullptr)), field.to_ulong());
            EXPECT_EQ(uint32_t(write_u32data_bits(word, width, offset, value, nullptr)),
                      changed.to_ulong());
        }
    }
    EXPECT_EQ(uint8_l_move(0x81, 1, nullptr), 2);
    EXPECT_EQ(uint8_l_move(1, 32, nullptr), 0);
    EXPECT_EQ(uint8_r_move(0x80, -1, nullptr), 0);
    EXPECT_EQ(uint16_mod(7, 0), 0);
}

TEST(Bytrel, SplitsWordsInEitherOrder)
{
    const auto split = [](void (*function)(int32_t, void *)) {
        QByteArray bytes(5, '.');
        function(int32_t(0xF1E2D3C4), bytes.data());
        return bytes;
    };
    EXPECT_EQ(split(uint32_to_uint8s), "\xC4\xD3\xE2\xF1.");
    EXPECT_EQ(split(uint32_to_uint8s_msb), "\xF1\xE2\xD3\xC4.");
    EXPECT_EQ(split(uint16_to_uint8s), "\xC4\xD3...");
    EXPECT_EQ(split(uint16_to_uint8s_msb), "\xD3\xC4...");
    EXPECT_EQ(high_byte_in_u16(0x1D3C4, nullptr), 0xD3);
    EXPECT_EQ(low_byte_in_u16(0x1D3C4, nullptr), 0xC4);
}

TEST(Bytrel, OnlyWholeHexPairsBecomeBytes)
{
    const QByteArray bytes = support::randomBytes(300);
    QByteArray text(600, ' ');
    QByteArray back(300, ' ');
    ASSERT_EQ(bins2PureHexStr(bytes.data(), 300, text.data()), 1);
    EXPECT_EQ(text, bytes.toHex().toUpper());
    ASSERT_EQ(hexStringsToBinDatas(bytes.toHex().data(), 600, back.data()), 1);
    EXPECT_EQ(back, bytes);

    for (const QByteArray bad : {"", "1", "123", "1G", "G1", "1 ", "12\xB1\xB2", "0x"})
        EXPECT_NE(hexStringsToBinDatas(bad.data(), bad.size(), back.data()), 1) << bad.data();
}

TEST(Bytrel, ChecksumsGiveTheirKnownValues)
{
    int32_t crc = 0xFFFF;
    for (const char byte : QByteArray("123456789"))
        crc = crc16_update(crc, byte);
    EXPECT_EQ(crc, 0x4B37);
    EXPECT_EQ(uint8s_xor("\x81\x42\x24\xFF", 3), 0xE7);
    EXPECT_EQ(sum_uint8(0xFF, 3), 2);
}

TEST(Bytrel, AComplementIsCheckedInTheFieldsOwnBytePair)
{
    for (int offset = 0; offset < 32; ++offset) {
        EXPECT_EQ(usrOptFieldComplemenVerification(0x12345AA5, offset) != 0, offset < 16) << offset;
        EXPECT_EQ(usrOptFieldComplemenVerification(0x00FF5AA4, offset) != 0, offset >= 16)
            << offset;
    }
}
