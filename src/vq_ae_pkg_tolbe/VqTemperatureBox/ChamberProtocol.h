#pragma once

#include "vq_ae_pkg_tolbe/VModBus/vmodbus.h"

#include <QString>

#include <optional>

/// The temperature chamber's registers, their scaling, and its Modbus replies.
namespace VqTmpBox {

/// The LK-80T counts hundredths of a degree and the MN-F150 tenths; otherwise they are alike.
enum BoxType { BOX_TYPE_LK_80T, BOX_TYPE_MN_F150 };

// Writing "on" to one of these coils presses the button.
inline constexpr int TB_Coil_RunButton = 8000;
inline constexpr int TB_Coil_StopButton = 8001;
inline constexpr int TB_Coil_FaultResetButton = 8002;
inline constexpr int TB_Coil_ContinueRunButton = 8007;

inline constexpr int TB_InputRes_RunState = 7990;
inline constexpr int TB_InputReg_CurrentTemperature = 7991;
inline constexpr int TB_InputReg_CurrentTemperatureSet = 8024; ///< The target in force.
inline constexpr int TB_HoldingReg_SpecTempSet = 8100;         ///< Takes a new target.

/// Cut toward zero. Nothing when the register cannot hold the temperature.
[[nodiscard]] std::optional<qint16> toRegister(double degrees, BoxType type);
[[nodiscard]] double toDegrees(qint16 value, BoxType type);

/// Whether a reading is less than 0.1 degree from the target.
[[nodiscard]] bool isOnTarget(double reading, double target);

/// Whether there are enough bytes for a reply; fewer are noise on the line.
[[nodiscard]] bool isLongEnough(const QByteArray &bytes);

/// Whether bytes that are long enough are an undamaged reply to the last request.
[[nodiscard]] bool answers(const QByteArray &bytes, const vmodbus::VModBus &request,
                           QString *error = nullptr);

// These read a reply that has passed that check.

/// Whether the chamber refused the request.
[[nodiscard]] bool isException(const QByteArray &reply);

/// The register that a read gave; nothing unless the reply holds exactly one.
[[nodiscard]] std::optional<qint16> readValue(const QByteArray &reply);

/// The value that a write of one coil or register echoed; nothing when the reply holds none.
[[nodiscard]] std::optional<qint16> echoedValue(const QByteArray &reply);

} // namespace VqTmpBox
