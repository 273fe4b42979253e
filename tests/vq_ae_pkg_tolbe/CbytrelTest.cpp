#include "vq_ae_pkg_tolbe/cbytrel/cbytrel.h"

#include "support/Testing.h"

using namespace cbytrel;
using namespace support;

TEST(Cbytrel, TextsHaveTheWidthThatWasAskedFor)
{
    EXPECT_EQ(bin2hex_32(0x0800, false), "800");
    EXPECT_EQ(bin2hex_32(0x0800), "00000800");
    EXPECT_EQ(bin2hex_8(0, false), "0");
    EXPECT_EQ(u16_to_hex_str(0xABC, true), "0ABC");
    EXPECT_EQ(uint16_bitwise_invert(0xFF0F).text, "00F0");
    EXPECT_EQ(bitwise_invert_spec_wdth(0xFF00, 8).text, "FF");
    EXPECT_EQ(bitwise_invert_spec_wdth(0xFF00, 9).text, "00FF");
    EXPECT_EQ(bitwise_invert_spec_wdth(0xFF00, 17).text, "000100FF");
    EXPECT_EQ(write_u32_databits(0xFFFFFFFF, 4, 28, 8).text, "8FFFFFFF");
}

TEST(Cbytrel, JoinsAndSplitsLeastSignificantFirst)
{
    EXPECT_EQ(uint8s_to_uint32(1, 2, 3, 0x84), 0x84030201U);
    EXPECT_EQ(uint8s_to_uint64(1, 0, 0, 0x80, 0, 0, 0, 0x80), 0x8000000080000001U);
    EXPECT_EQ(u32_to_u8s_lsb(0x84030201), "\x01\x02\x03\x84");
}

TEST(Cbytrel, ConvertsBytesAndFiles)
{
    EXPECT_EQ(bin_file_to_hex_str(writeFile("a.bin", "\x0A\xFF"), true), "0A FF ");
    EXPECT_EQ(hex_pure_str_to_bin("0A1b"), QByteArray("\x0A\x1B"));
    EXPECT_FALSE(hex_pure_str_to_bin("0A1"));
    EXPECT_FALSE(hex_pure_str_to_bin(""));
    EXPECT_EQ(printedBy([] { EXPECT_EQ(bin_file_to_hex_str("b.bin"), ""); }),
              "[ err ] cbytrel: 调用bin_file_to_hex_str时, b.bin文件不存在!\n");
}
