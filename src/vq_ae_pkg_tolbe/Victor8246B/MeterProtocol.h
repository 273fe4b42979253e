#pragma once

#include <QByteArray>

#include <optional>

/// The multimeter's frames: "#*", a command or a reply in ASCII, and CR LF.
namespace vc8246B {

enum Function : char {
    Fun_DCV = '0',
    Fun_ACV,
    Fun_DCI,
    Fun_ACI,
    Fun_OHM_2W,
    Fun_OHM_4W,
    Fun_CONT,
    Fun_DIODE,
    Fun_FREQ,
    Fun_CAP,
    Fun_TEMP,
    Fun_RTD,
    Fun_dBm,
};

/// Counted from '0' within each function.
enum Range : char {
    // clang-format off
    Range_DCV50mV = '0', Range_DCV500mV, Range_DCV5V,
    Range_DCV50V, Range_DCV500V, Range_DCV1000V,

    Range_ACV50mV = '0', Range_ACV500mV, Range_ACV5V,
    Range_ACV50V, Range_ACV500V, Range_ACV1000V,

    Range_DCI500uA = '0', Range_DCI5000uA, Range_DCI50mA,
    Range_DCI500mA, Range_DCI5A, Range_DCI10A,

    Range_ACI500uA = '0', Range_ACI5000uA, Range_ACI50mA,
    Range_ACI500mA, Range_ACI5A, Range_ACI10A,

    Range_OHM_2W_500R = '0', Range_OHM_2W_5K, Range_OHM_2W_50K,
    Range_OHM_2W_500K, Range_OHM_2W_5M, Range_OHM_2W_50M,

    Range_OHM_4W_500R = '0', Range_OHM_4W_5K, Range_OHM_4W_50K,
    Range_OHM_4W_500K, Range_OHM_4W_5M, Range_OHM_4W_50M,

    Range_FREQ_10Hz = '0', Range_FREQ_100Hz, Range_FREQ_1000Hz,
    Range_FREQ_10KHz, Range_FREQ_100KHz, Range_FREQ_1000KHz,
    Range_FREQ_10MHz,

    Range_CAP_10nF = '0', Range_CAP_100nF, Range_CAP_1000nF,
    Range_CAP_10uF, Range_CAP_100uF, Range_CAP_1000uF,
    Range_CAP_10mF, Range_CAP_100mF,

    Range_CONT500R = '0',
    Range_DIODE2V = '0',
    Range_FREQ_DUTY = '0',
    Range_TEMP_K = '0',
    Range_RTD_PT100 = '0',
    Range_dBm = '0',
    // clang-format on
};

enum Rate : char { Rate_Low = '0', Rate_High };

/// What the meter measures. Its codes are as they came, and need not be among those named here.
struct Setting
{
    Function function;
    Range range;
    Rate rate;
};

/// Turns the remote interface on.
[[nodiscard]] QByteArray make_frame_connect();

/// Resets the meter as at power-on.
[[nodiscard]] QByteArray make_frame_rst();

[[nodiscard]] QByteArray make_frame_ins(Function function, Range range, Rate rate);

/// Asks for the measurement.
[[nodiscard]] QByteArray make_frame_rd_();

/// Asks for the setting.
[[nodiscard]] QByteArray make_frame_rs_();

/// Whether the bytes hold both the start and the end of a frame.
[[nodiscard]] bool isReply(const QByteArray &bytes);

[[nodiscard]] bool containsAcknowledge(const QByteArray &reply);

/// Nothing when the reply ends before its three codes.
[[nodiscard]] std::optional<Setting> parseSetting(const QByteArray &reply);

} // namespace vc8246B
