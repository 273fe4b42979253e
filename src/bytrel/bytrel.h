#pragma once

/*
 * bytrel: bit, byte and hex routines behind a plain C interface.
 *
 * Numbers travel as 32-bit signed integers; an unsigned value is the same bit pattern. A parameter
 * named txtN or outN is a buffer of N bytes that belongs to the caller. txtN receives the result as
 * upper-case hex digits without a closing NUL, and may be null. With pad 1 a text has its full
 * width; with pad 0 it has no leading zeros and the rest of the buffer is left alone.
 */

#include "bytrel_export.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Bytes. A shift by a count outside 0..31 gives 0, as does a remainder by 0. */
BYTREL_EXPORT int32_t uint8_and(int32_t a, int32_t b, char *txt2);
BYTREL_EXPORT int32_t uint8_r_move(int32_t v, int32_t n, char *txt2);
BYTREL_EXPORT int32_t uint8_l_move(int32_t v, int32_t n, char *txt2);
BYTREL_EXPORT int32_t high_byte_in_u16(int32_t v, char *txt2);
BYTREL_EXPORT int32_t low_byte_in_u16(int32_t v, char *txt2);
BYTREL_EXPORT int32_t low_8bits(int32_t v, char *txt2);
BYTREL_EXPORT int32_t sum_uint8(int32_t a, int32_t b);
BYTREL_EXPORT int32_t uint16_mod(int32_t a, int32_t b);

/* Complements. */
BYTREL_EXPORT int32_t invert_from_uint8(int32_t v, char *txt2);
BYTREL_EXPORT int32_t invert_from_uint16(int32_t v, char *txt4);
BYTREL_EXPORT int32_t invert_from_uint32(int32_t v, char *txt8);

/*
 * Bit fields. Bits beyond the word read as 0 and are not written; a field with a negative offset
 * or a width below 1 is empty.
 */
BYTREL_EXPORT int32_t read_u32data_bits(int32_t w, int32_t width, int32_t offset, char *txt8);
BYTREL_EXPORT int32_t write_u32data_bits(int32_t w, int32_t width, int32_t offset, int32_t value,
                                         char *txt8);

/* Joining (b0 is least significant) and splitting (least significant first, unless _msb). */
BYTREL_EXPORT int32_t uint8s_to_uint16(int32_t b0, int32_t b1, char *txt4, int32_t pad);
BYTREL_EXPORT int32_t uint8s_to_uint32(int32_t b0, int32_t b1, int32_t b2, int32_t b3, char *txt8);
BYTREL_EXPORT void uint16_to_uint8s(int32_t v, void *out2);
BYTREL_EXPORT void uint32_to_uint8s(int32_t v, void *out4);
BYTREL_EXPORT void uint16_to_uint8s_msb(int32_t v, void *out2);
BYTREL_EXPORT void uint32_to_uint8s_msb(int32_t v, void *out4);

/* Hex text of one value. The result is the number of digits written. */
BYTREL_EXPORT int32_t bin2hex_8(int32_t v, char *out2, int32_t pad);
BYTREL_EXPORT int32_t bin2hex_16(int32_t v, char *out4, int32_t pad);
BYTREL_EXPORT int32_t bin2hex_32(int32_t v, char *out8, int32_t pad);

/* The value of two hex digits, or -1. */
BYTREL_EXPORT int32_t hexstring_to_uint8(const char *s);

/* n hex digits to n/2 bytes. Gives 1, or 0 for no digits, an odd count or any other character. */
BYTREL_EXPORT int32_t hexStringsToBinDatas(const char *text, int32_t n, void *out);

/* n bytes to 2n digits in memory order. Gives 1 on success. */
BYTREL_EXPORT int32_t bins2PureHexStr(const void *data, int32_t n, char *out);

/*
 * n bytes to items of width 8, 16 or 32 bits, little-endian (1) or big-endian (0). Each whole item
 * is followed by a blank, or by a line feed when it ends a row of perRow items. out takes 3n, 5n/2
 * or 9n/4 bytes. Gives 1 on success.
 */
BYTREL_EXPORT int32_t bins2FormatHexStr(const void *data, int32_t n, int32_t endian, int32_t width,
                                        char *out, int32_t perRow);

/* Checksums. A Modbus RTU CRC-16 starts at 0xFFFF. */
BYTREL_EXPORT int32_t uint8s_xor(const void *data, int32_t n);
BYTREL_EXPORT int32_t crc16_update(int32_t crc, int32_t byte);

/*
 * In an option word, byte 1 is the complement of byte 0 and byte 3 that of byte 2. Non-zero when
 * this holds for the pair in which bitOffset lies.
 */
BYTREL_EXPORT int32_t usrOptFieldComplemenVerification(int32_t word, int32_t bitOffset);

#ifdef __cplusplus
}
#endif
