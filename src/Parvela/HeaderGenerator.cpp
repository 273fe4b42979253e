#include "Parvela/HeaderGenerator.h"

#include "Parvela/usr_def.h"
#include "platform/Format.h"

#include <QLocale>

namespace parvela {

namespace {

constexpr char head[] = R"(/**
  ******************************************************************************
  * @file    drive_parameters.h
  * @version V1.0.0
  * @date    {}
  * @brief   This file contains the parameters for MOTOR controler.
  ******************************************************************************
  */
/* Define to prevent recursive inclusion -------------------------------------*/
#ifndef __DRIVE_PARAMETERS_H
#define __DRIVE_PARAMETERS_H

/************************
 *** Motor Parameters ***
 ************************/

)";

struct Line
{
    const char *name; ///< Of the define; null in a line of plain text.
    const char *text; ///< The plain text or the define's value; null when that is computed.
    const char *comment;
};

constexpr Line text(const char *line)
{
    return {nullptr, line, nullptr};
}

constexpr Line define(const char *name, const char *comment = nullptr)
{
    return {name, nullptr, comment};
}

constexpr Line literal(const char *name, const char *value)
{
    return {name, value, nullptr};
}

// One row here for each line of the header, however long.
// clang-format off
constexpr Line body[] = {
    text("/************************* CPU & ADC PERIPHERAL CLOCK CONFIG ******************/"),
    define("SYSCLK_FREQ"),
    define("TIM_CLOCK_DIVIDER"),
    define("ADV_TIM_CLK_MHz"),
    literal("ADC_CLK_MHz", "14uL"),
    define("HALL_TIM_CLK"),
    define("ADC_REFERENCE_VOLTAGE"),
    text(""),
    text("/***************** MOTOR ELECTRICAL PARAMETERS  ******************************/"),
    define("POLE_PAIR_NUM", "Number of motor pole pairs"),
    define("RS", "Stator resistance, ohm"),
    define("LS", "Stator inductance, H For I-PMSM it is equal to Lq"),
    text(""),
    text("/* When using Id = 0, NOMINAL_CURRENT is utilized to saturate the output of the"),
    text("   PID for speed regulation (i.e. reference torque)."),
    text("   Transformation of real currents (A) into int16_t format must be done accordingly with"),
    text("   formula:"),
    text("   Phase current (int16_t 0-to-peak) = (Phase current (A 0-to-peak)* 32767 * Rshunt *"),
    text("                                   *Amplifying network gain)/(MCU supply voltage/2)"),
    text("*/"),
    text(""),
    define("NOMINAL_CURRENT"),
    define("MOTOR_MAX_SPEED_RPM", "Maximum rated speed"),
    define("MOTOR_VOLTAGE_CONSTANT", "Volts RMS ph-ph /kRPM"),
    define("ID_DEMAG", "Demagnetization current"),
    text(""),
    text("/***************** MOTOR SENSORS PARAMETERS  ******************************/"),
    text("/* Motor sensors parameters are always generated but really meaningful only"),
    text("   if the corresponding sensor is actually present in the motor         */"),
    text(""),
    text("/*** Hall sensors ***/"),
    define("HALL_SENSORS_PLACEMENT", "Define here the mechanical position of the sensors withreference to an electrical cycle.It can be either DEGREES_120 or DEGREES_60"),
    define("HALL_PHASE_SHIFT", "Define here in degrees the electrical phase shift between the low to high transition of signal H1 and the maximum of the Bemf induced on phase A"),
    text("/*** Quadrature encoder ***/"),
    define("M1_ENCODER_PPR", "Number of pulses per revolution"),
    text(""),
    text("/*********** Bus voltage sensing section ****************/"),
    define("VBUS_PARTITIONING_FACTOR", "It expresses how much the Vbus is attenuated before being converted into digital value"),
    define("NOMINAL_BUS_VOLTAGE_V"),
    text("/******** Current reading parameters section ******/"),
    text("/*** Topology ***/"),
    text("#define THREE_SHUNT"),
    define("RSHUNT"),
    text("/*  ICSs gains in case of isolated current sensors, amplification gain for shunts based sensing */"),
    define("AMPLIFICATION_GAIN"),
    text("/*** Noise parameters ***/"),
    define("TNOISE_NS"),
    define("TRISE_NS"),
    text(""),
    text("/************ Temperature sensing section ***************/"),
    text("/* V[V]=V0+dV/dT[V/Celsius]*(T-T0)[Celsius]*/"),
    define("V0_V", "in Volts"),
    define("T0_C", "in Celsius degrees"),
    define("dV_dT", "V/Celsius degrees"),
    define("T_MAX", "Sensor measured temperature at maximum power stage working temperature, Celsius degrees"),
    text(""),
    text("/******** MAIN AND AUXILIARY SPEED/POSITION SENSOR(S) SETTINGS SECTION ********/"),
    text(""),
    text("/*** Speed measurement settings ***/"),
    define("MAX_APPLICATION_SPEED", "rpm, mechanical"),
    define("MIN_APPLICATION_SPEED", "rpm, mechanical,absolute value"),
    define("MEAS_ERRORS_BEFORE_FAULTS", "Number of speed measurement errors before main sensor goes in fault"),
    text(""),
    text("/*** Encoder **********************/"),
    define("ENC_MEAS_ERRORS_BEFORE_FAULTS", "Number of failed derived class specific speed measurements before main sensor goes in fault"),
    define("ENC_INVERT_SPEED", "To be enabled for encoder (main or aux) if measured speed is opposite to real one"),
    define("ENC_AVERAGING_FIFO_DEPTH", "depth of the FIFO used to average mechanical speed in 0.1Hz resolution"),
    text("/****** Hall sensors ************/"),
    define("HALL_MEAS_ERRORS_BEFORE_FAULTS", "Number of failed derived class specific speed measurements before main sensor goes in fault"),
    define("HALL_AVERAGING_FIFO_DEPTH", "depth of the FIFO used to average mechanical speed in 0.1Hz resolution"),
    text("/****** State Observer + PLL ****/"),
    define("VARIANCE_THRESHOLD", "Maximum accepted variance on speed estimates (percentage)"),
    text("/* State observer scaling factors F1 */"),
    define("F1"),
    define("F2"),
    text(""),
    text("/* State observer constants */"),
    define("GAIN1"),
    define("GAIN2"),
    text("/*Only in case PLL is used, PLL gains */"),
    define("PLL_KP_GAIN"),
    define("PLL_KI_GAIN"),
    text(""),
    define("OBS_MEAS_ERRORS_BEFORE_FAULTS", "Number of consecutive errors on variance test before a speed feedback error is reported"),
    define("STO_FIFO_DEPTH_DPP", "Depth of the FIFO used to average mechanical speed in dpp format"),
    define("STO_FIFO_DEPTH_01HZ", "Depth of the FIFO used to average mechanical speed in dpp format"),
    define("BEMF_CONSISTENCY_TOL", "Parameter for B-emf amplitude-speed consistency"),
    define("BEMF_CONSISTENCY_GAIN", "Parameter for B-emf amplitude-speed consistency"),
    text(""),
    text("/****** State Observer + CORDIC ***/"),
    define("CORD_VARIANCE_THRESHOLD", "Maxiumum accepted variance on speed estimates(percentage)"),
    define("CORD_F1"),
    define("CORD_F2"),
    text(""),
    text("/* State observer constants */"),
    define("CORD_GAIN1"),
    define("CORD_GAIN2"),
    text(""),
    define("CORD_MEAS_ERRORS_BEFORE_FAULTS", "Number of consecutive errors on variance test before a speed feedback error is reported"),
    define("CORD_FIFO_DEPTH_DPP", "Depth of the FIFO used to average mechanical speed in dpp format"),
    define("CORD_FIFO_DEPTH_01HZ", "Depth of the FIFO used to average mechanical speed in dpp format"),
    define("CORD_MAX_ACCEL_DPPP", "Maximum instantaneous electrical acceleration (dpp per control period)"),
    define("CORD_BEMF_CONSISTENCY_TOL", "Parameter for B-emf amplitude-speed consistency"),
    define("CORD_BEMF_CONSISTENCY_GAIN", "Parameter for B-emf amplitude-speed consistency"),
    text(""),
    text("/**************************    DRIVE SETTINGS SECTION   **********************/"),
    text("/* PWM generation and current reading */"),
    define("PWM_FREQUENCY"),
    define("LOW_SIDE_SIGNALS_ENABLING"),
    define("SW_DEADTIME_NS", "Dead-time to be inserted by FW, only if low side signals are enabled"),
    text(""),
    text("/* Torque and flux regulation loops */"),
    define("REGULATION_EXECUTION_RATE", "FOC execution rate in number of PWM cycles"),
    text("/* Gains values for torque and flux control loops */"),
    define("PID_TORQUE_KP_DEFAULT"),
    define("PID_TORQUE_KI_DEFAULT"),
    text(""),
    define("PID_FLUX_KP_DEFAULT"),
    define("PID_FLUX_KI_DEFAULT"),
    text(""),
    text("/* Torque/Flux control loop gains dividers*/"),
    define("TF_KPDIV"),
    define("TF_KIDIV"),
    text(""),
    text("/* Speed control loop */ "),
    define("SPEED_LOOP_FREQUENCY_HZ", "Execution rate of speed regulation loop (Hz)"),
    define("PID_SPEED_KP_DEFAULT"),
    define("PID_SPEED_KI_DEFAULT"),
    text(""),
    text("/* Speed PID parameter dividers */"),
    define("SP_KPDIV"),
    define("SP_KIDIV"),
    text(""),
    text("/* USER CODE BEGIN PID_SPEED_INTEGRAL_INIT_DIV */"),
    define("PID_SPEED_INTEGRAL_INIT_DIV"),
    text("/* USER CODE END PID_SPEED_INTEGRAL_INIT_DIV */"),
    text(""),
    text("/* Default settings */"),
    define("DEFAULT_CONTROL_MODE", "STC_TORQUE_MODE or STC_SPEED_MODE"),
    define("DEFAULT_TARGET_SPEED_RPM"),
    define("DEFAULT_TORQUE_COMPONENT"),
    define("DEFAULT_FLUX_COMPONENT"),
    text(""),
    text("/**************************    FIRMWARE PROTECTIONS SECTION   *****************/"),
    define("OV_VOLTAGE_PROT_ENABLING"),
    define("UV_VOLTAGE_PROT_ENABLING"),
    define("OV_VOLTAGE_THRESHOLD_V", "Over-voltage threshold"),
    define("UD_VOLTAGE_THRESHOLD_V", "Under-voltage threshold"),
    define("R_BRAKE_SWITCH_OFF_THRES_V"),
    define("OV_TEMPERATURE_THRESHOLD_C", "Celsius degrees"),
    define("OV_TEMPERATURE_HYSTERESIS_C", "Celsius degrees"),
    text(""),
    define("HW_OV_CURRENT_PROT_BYPASS", "In case ON_OVER_VOLTAGE is set to TURN_ON_LOW_SIDES this feature may be used to bypass HW over-current protection (if supported by power stage)"),
    text("/******************************   START-UP PARAMETERS   **********************/"),
    text("/* Encoder alignment */"),
    define("ALIGNMENT_DURATION", "milliseconds"),
    define("ALIGNMENT_ANGLE_DEG", "degrees [0...359]"),
    define("FINAL_I_ALIGNMENT", "s16A"),
    text("// With ALIGNMENT_ANGLE_DEG equal to 90 degrees final alignment"),
    text("// phase current = (FINAL_I_ALIGNMENT * 1.65/ Av)/(32767 * Rshunt)"),
    text("// being Av the voltage gain between Rshunt and A/D input"),
    text(""),
    text("/* Sensor-less rev-up sequence */"),
    define("STARTING_ANGLE_DEG", "degrees [0...359]"),
    text(""),
    text("/* Phase 1 */"),
    define("PHASE1_DURATION", "milliseconds"),
    define("PHASE1_FINAL_SPEED_RPM", "rpm"),
    define("PHASE1_FINAL_CURRENT"),
    text("/* Phase 2 */"),
    define("PHASE2_DURATION", "milliseconds"),
    define("PHASE2_FINAL_SPEED_RPM", "rpm"),
    define("PHASE2_FINAL_CURRENT"),
    text("/* Phase 3 */"),
    define("PHASE3_DURATION", "milliseconds"),
    define("PHASE3_FINAL_SPEED_RPM", "rpm"),
    define("PHASE3_FINAL_CURRENT"),
    text("/* Phase 4 */"),
    define("PHASE4_DURATION", "milliseconds"),
    define("PHASE4_FINAL_SPEED_RPM", "rpm"),
    define("PHASE4_FINAL_CURRENT"),
    text("/* Phase 5 */"),
    define("PHASE5_DURATION", "milliseconds"),
    define("PHASE5_FINAL_SPEED_RPM", "rpm"),
    define("PHASE5_FINAL_CURRENT"),
    text(""),
    define("ENABLE_SL_ALGO_FROM_PHASE"),
    text(""),
    text("/* Observer start-up output conditions  */"),
    define("OBS_MINIMUM_SPEED_RPM"),
    define("NB_CONSECUTIVE_TESTS", "corresponding to former NB_CONSECUTIVE_TESTS/(TF_REGULATION_RATE/MEDIUM_FREQUENCY_TASK_RATE)"),
    define("SPEED_BAND_UPPER_LIMIT", "It expresses how much estimated speed can exceed forced stator electrical without being considered wrong.In 1/16 of forced speed"),
    define("SPEED_BAND_LOWER_LIMIT", "It expresses how much estimated speed can be below forced stator electrical without being considered wrong. In 1/16 of forced speed"),
    define("TRANSITION_DURATION", "Switch over duration, ms"),
    text("/******************************   ADDITIONAL FEATURES   **********************/"),
    text(""),
    define("FW_VOLTAGE_REF", "Vs reference, tenth of a percent"),
    define("FW_KP_GAIN", "Default Kp gain"),
    define("FW_KI_GAIN", "Default Ki gain"),
    define("FW_KPDIV", "Kp gain divisor.If FULL_MISRA_C_COMPLIANCY is not defined the divisor is implemented through algebrical right shifts to speed up PIs execution. \n"
        "Only in this case this parameter specifies the number of right shifts to be executed"),
    define("FW_KIDIV", "Ki gain divisor.If FULL_MISRA_C_COMPLIANCY is not defined the divisor is implemented through algebrical right shifts to speed up PIs execution.\n"
        "Only in this case this parameter specifies the number of right shifts to be executed"),
    text("/* Feed-forward parameters */"),
    literal("IQMAX", "12797"),
    text(""),
    text("#endif /*__DRIVE_PARAMETERS_H*/"),
};
// clang-format on

/// As C's asctime() writes it: "Tue Dec  1 09:05:00 2026".
QString dateText(const QDateTime &time)
{
    const QLocale english = QLocale::c();
    return platform::format("{} {:2} {}", english.toString(time, "ddd MMM"), time.date().day(),
                            english.toString(time, "HH:mm:ss yyyy"));
}

} // namespace

bool HeaderGenerator::get_h_file_pars(const Fields &fields, QString *error)
{
    const auto values = computeDefineValues(fields, error);
    if (values)
        dict_GenerateHString = *values;
    return values.has_value();
}

QString HeaderGenerator::product_h_file_str(const QDateTime &time) const
{
    QString header = make_h_file_head(time);
    for (const Line &line : body) {
        if (!line.name)
            header += QString(line.text) + h_file_enter;
        else if (line.text)
            header += format_define(line.name, line.text, define_value_offset) + h_file_enter;
        else
            header += get_def(line.name, line.comment);
    }
    return header;
}

QString HeaderGenerator::make_h_file_head(const QDateTime &time)
{
    return platform::format(head, dateText(time));
}

QString HeaderGenerator::format_define(const QString &name, const QString &value, int column,
                                       const QString &comment)
{
    const QString line = ("#define " + name + ' ').leftJustified(column) + value;
    return comment.isEmpty() ? line : line + "   /*!< " + comment + " */";
}

QString HeaderGenerator::get_def(const QString &name, const QString &comment) const
{
    return format_define(name, dict_GenerateHString[name], define_value_offset, comment)
           + h_file_enter;
}

} // namespace parvela
