#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

/// bytrel in Qt's types. What has no wrapper here is called directly, through bytrel/bytrel.h.
namespace cbytrel {

/// A number and its upper-case hex digits.
struct HexValue
{
    quint32 value = 0;
    QString text;
};

[[nodiscard]] quint8 uint8_and(quint8 a, quint8 b);
[[nodiscard]] quint8 uint8_right_move(quint8 value, int bits);
[[nodiscard]] quint8 uint8_left_move(quint8 value, int bits);

[[nodiscard]] HexValue uint8_bitwise_invert(quint8 value);
[[nodiscard]] HexValue uint16_bitwise_invert(quint16 value);
[[nodiscard]] HexValue uint32_bitwise_invert(quint32 value);

/// The low `width` bits of the complement, in 2, 4 or 8 digits, whichever hold that width.
[[nodiscard]] HexValue bitwise_invert_spec_wdth(quint32 value, int width);

// b0 is the least significant byte.
[[nodiscard]] quint16 uint8s_to_uint16(quint8 b0, quint8 b1);
[[nodiscard]] quint32 uint8s_to_uint32(quint8 b0, quint8 b1, quint8 b2, quint8 b3);
[[nodiscard]] quint64 uint8s_to_uint64(quint8 b0, quint8 b1, quint8 b2, quint8 b3, quint8 b4,
                                       quint8 b5, quint8 b6, quint8 b7);
[[nodiscard]] QByteArray u32_to_u8s_lsb(quint32 value);

// With pad the text has the full width, without it no leading zeros.
[[nodiscard]] QString bin2hex_8(quint8 value, bool pad = true);
[[nodiscard]] QString bin2hex_16(quint16 value, bool pad = true);
[[nodiscard]] QString bin2hex_32(quint32 value, bool pad = true);
[[nodiscard]] QString u16_to_hex_str(quint16 value, bool pad);
[[nodiscard]] QString u32_to_hex_str(quint32 value, bool pad);

/// The value of a bit field.
[[nodiscard]] HexValue read_u32_databits(quint32 word, int width, int offset);

/// The word with a bit field replaced.
[[nodiscard]] HexValue write_u32_databits(quint32 word, int width, int offset, quint32 value);

/// Two digits a byte; with add_space each pair, the last one too, is followed by a blank.
[[nodiscard]] QString bin_data_to_hex_str(const QByteArray &bytes, bool add_space = false);

/// The same of a whole file. Prints why, and gives an empty text, when it cannot be read.
[[nodiscard]] QString bin_file_to_hex_str(const QString &path, bool add_space = false);

/// Nothing for an empty text or one of odd length. A pair that is not hex becomes 0xFF.
[[nodiscard]] std::optional<QByteArray> hex_pure_str_to_bin(const QString &text);

void err_print(const QString &text);

} // namespace cbytrel
