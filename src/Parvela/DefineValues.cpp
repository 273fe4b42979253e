#include "Parvela/DefineValues.h"

#include "Parvela/Numbers.h"
#include "Parvela/Term.h"
#include "platform/Failure.h"
#include "platform/Format.h"
#include "platform/Text.h"

#include <vector>

// Firmware has been tuned with these numbers. Do not simplify a formula or reorder its factors,
// even where they cancel out: the last bit of a double decides on which side a truncation falls.

namespace parvela {

namespace {

/// The text of a define, or why there is none.
struct Value
{
    QString text;
    QString failure = {};
};

Value fixed(const char *text)
{
    return {text};
}

// A compiler takes no inf or nan for a number, so a value that is not finite stops the header.

/// Truncates toward zero. Formulas that round add their 0.5 themselves.
Value whole(const Term &x)
{
    return {wholeText(x.value()), x.finite().fitsInteger().failure()};
}

Value real(const Term &x)
{
    return {platform::realText(x.value()), x.finite().failure()};
}

Value round3(const Term &x)
{
    return {round3Text(x.value()), x.finite().failure()};
}

/// A ladder gives the divider of its first step that x does not exceed. None has a step for 2048.
struct Step
{
    double limit;
    int divider;
};
using Ladder = std::vector<Step>;

const Ladder inductanceLadder = {{0.01, 128}, {0.025, 256}, {0.05, 512},
                                 {0.1, 1024}, {0.5, 4096},  {1, 8192}};
const Ladder dividersFrom128 = {{128, 128},   {256, 256},   {512, 512},
                                {1024, 1024}, {4096, 4096}, {8192, 8192}};
const Ladder dividersFrom64 = {{64, 64},     {128, 128},   {256, 256},  {512, 512},
                               {1024, 1024}, {4096, 4096}, {8192, 8192}};

Value climb(const Ladder &ladder, const Term &x)
{
    for (const Step &step : ladder) {
        if (x.value() <= step.limit)
            return {QString::number(step.divider), x.failure()};
    }
    return {"16384", x.failure()};
}

/// 2147352578 is 2 * 32767^2, 16776704 is 512 * 32767, and 327.67 is one percent of 32767.
Term bemfConsistency(const Term &percent)
{
    return (2147352578 - percent * 327.67 * percent * 327.67) / 16776704;
}

/// One pass over the form. Its steps follow the sections of the header.
class Computation
{
public:
    explicit Computation(const Fields &fields) : m_fields(fields) {}

    std::optional<DefineValues> run(QString *error);

private:
    void clocks();
    void motor();
    void powerStage();
    void speedSensors();
    void pllObserver();
    void cordicObserver();
    void torqueLoop();
    void speedLoop();
    void defaultsAndProtections();
    void startUp();
    void fluxWeakening();

    /// A field as it stands: not trimmed, and not checked.
    [[nodiscard]] Value text(const QString &field) const { return {m_fields[field].text}; }
    [[nodiscard]] Term number(const QString &field) const;
    [[nodiscard]] Term wholeNumber(const QString &field) const;
    [[nodiscard]] Term term(const QString &field, std::optional<double> value,
                            const char *complaint) const;

    // The value of a define that has been set.
    [[nodiscard]] Value sameAs(const QString &define) const { return {m_values[define]}; }
    [[nodiscard]] Term valueOf(const QString &define) const { return m_values[define].toDouble(); }

    void set(const QString &define, const Value &value);

    const Fields &m_fields;
    DefineValues m_values;
    QString m_failure;

    // What several formulas use.
    const Term adcReference = number("leMaCF_AdcRv");
    const Term polePairs = wholeNumber("lem_Ep_Pp");
    const Term rs = number("lem_Ep_Rs");
    const Term ls = number("lem_Ep_Ls"); // In millihenry.
    const Term rshunt = number("leCs_Srv");
    const Term aop = number("leCs_Ang");
    const Term pwm = number("leST_Pg_PWMf");
};

std::optional<DefineValues> Computation::run(QString *error)
{
    clocks();
    motor();
    powerStage();
    speedSensors();
    pllObserver();
    cordicObserver();
    torqueLoop();
    speedLoop();
    defaultsAndProtections();
    startUp();
    fluxWeakening();
    if (!m_failure.isEmpty())
        return platform::nothingBecause(error, m_failure);
    return m_values;
}

void Computation::clocks()
{
    set("SYSCLK_FREQ", whole(number("leMaCF_Cf") * 1000000));
    set("TIM_CLOCK_DIVIDER", fixed("1"));
    set("ADV_TIM_CLK_MHz", text("leMaCF_Cf"));
    set("HALL_TIM_CLK", sameAs("SYSCLK_FREQ"));
    set("ADC_REFERENCE_VOLTAGE", text("leMaCF_AdcRv"));
}

void Computation::motor()
{
    set("POLE_PAIR_NUM", text("lem_Ep_Pp"));
    set("RS", text("lem_Ep_Rs"));
    set("LS", real(ls / 1000));
    set("NOMINAL_CURRENT",
        whole(number("lem_Ep_NC") * 32767 * rshunt * aop * 2 / adcReference + 0.5));
    set("MOTOR_MAX_SPEED_RPM", text("lem_Ep_MAS"));
    set("MOTOR_VOLTAGE_CONSTANT", text("lem_Ep_BEc"));
    set("ID_DEMAG", whole(0 - valueOf("NOMINAL_CURRENT") - 0.5));
    set("HALL_SENSORS_PLACEMENT", text("cbHs_Sd"));
    set("HALL_PHASE_SHIFT", text("leHs_pea"));
    set("M1_ENCODER_PPR", text("leQe_ppm"));
}

void Computation::powerStage()
{
    set("VBUS_PARTITIONING_FACTOR", round3(1 / number("leBVs_Bvd")));
    set("NOMINAL_BUS_VOLTAGE_V", text("leBVs_nv"));
    set("RSHUNT", text("leCs_Srv"));
    set("AMPLIFICATION_GAIN", round3(aop));
    set("TNOISE_NS", text("leCurrentS_Tnoise"));
    set("TRISE_NS", text("leCurrentS_Trise"));
    set("V0_V", round3(number("leTemSensor_TsV") / 1000));
    set("T0_C", text("leTemSensor_TsT"));
    set("dV_dT", round3(number("leTemSensor_VT") / 1000));
    set("T_MAX", text("leTemSensor_mwto"));
}

void Computation::speedSensors()
{
    set("MAX_APPLICATION_SPEED", text("lem_Ep_MAS"));
    set("MIN_APPLICATION_SPEED", fixed("0"));
    set("MEAS_ERRORS_BEFORE_FAULTS", text("leSs_Mmenb"));
    set("ENC_MEAS_ERRORS_BEFORE_FAULTS", text("leSs_Mmenb"));
    set("ENC_INVERT_SPEED", text("cbQe_Rcd"));
    set("ENC_AVERAGING_FIFO_DEPTH", text("leQe_AsFd"));
    set("HALL_MEAS_ERRORS_BEFORE_FAULTS", text("leSs_Mmenb"));
    set("HALL_AVERAGING_FIFO_DEPTH", text("leHs_AsFd"));
}

void Computation::pllObserver()
{
    const Term a = 1 - rs * 1000 / (pwm * ls);
    const Term maxSpeed = number("lem_Ep_MAS");

    set("VARIANCE_THRESHOLD", real(number("leSlOP_Vt") / 100));
    set("F1", climb(inductanceLadder, ls));
    set("F2", fixed("16384"));
    set("GAIN1", whole((a / 2 + 0.5 - 2) * pwm + rs * 1000 / ls));
    set("GAIN2", whole((a / 2 * 0.5 + 1 - a / 2 - 0.5) * ls * 0.001 * pwm * pwm));
    set("PLL_KP_GAIN", whole(532 * maxSpeed * polePairs / pwm));
    set("PLL_KI_GAIN", whole(1506742 * maxSpeed * polePairs / (pwm * pwm * 4)));
    set("OBS_MEAS_ERRORS_BEFORE_FAULTS", text("leSs_Mmenb"));
    set("STO_FIFO_DEPTH_DPP", text("leSlOP_Asdfsl"));
    set("STO_FIFO_DEPTH_01HZ", text("leSlOP_Asdfoe"));
    set("BEMF_CONSISTENCY_TOL", round3(bemfConsistency(number("leSlOP_Bct"))));
    set("BEMF_CONSISTENCY_GAIN", whole(bemfConsistency(number("leSlOP_Bcg"))));
}

void Computation::cordicObserver()
{
    set("CORD_VARIANCE_THRESHOLD", whole(number("leSlOC_Vt") / 100 + 0.5));
    set("CORD_F1", sameAs("F1"));
    set("CORD_F2", fixed("16384"));
    set("CORD_GAIN1", sameAs("GAIN1"));
    set("CORD_GAIN2", sameAs("GAIN2"));
    set("CORD_MEAS_ERRORS_BEFORE_FAULTS", text("leSs_Mmenb"));
    set("CORD_FIFO_DEPTH_DPP", text("leSlOC_Asdfsl"));
    set("CORD_FIFO_DEPTH_01HZ", text("leSlOC_Asdfo"));
    set("CORD_MAX_ACCEL_DPPP",
        whole(number("leSlOC_Mac") / 6 * (65536 / (10 * pwm * polePairs)) + 0.5));
    set("CORD_BEMF_CONSISTENCY_TOL", whole(bemfConsistency(number("leSlOC_Bct")) + 0.5));
    set("CORD_BEMF_CONSISTENCY_GAIN", whole(bemfConsistency(number("leSlOC_Bcg")) + 0.5));
}

void Computation::torqueLoop()
{
    set("PWM_FREQUENCY", text("leST_Pg_PWMf"));
    set("LOW_SIDE_SIGNALS_ENABLING", fixed("LS_PWM_TIMER"));
    set("SW_DEADTIME_NS", text("leST_Pg_Sidt"));
    set("REGULATION_EXECUTION_RATE", text("leST_Tafc_Er"));

    const Term cutOff = number("leST_Tafc_cof");
    const Term supply = number("lem_Ep_NDV");

    const Term kpScale = supply * rshunt * aop * 1000;
    set("TF_KPDIV", climb(dividersFrom128, 2000 / (ls * cutOff * adcReference / kpScale)));
    set("PID_TORQUE_KP_DEFAULT",
        whole(valueOf("TF_KPDIV") * ls * cutOff * adcReference / kpScale + 0.5));

    const Term ki = rs * cutOff * adcReference / (supply * rshunt * aop * pwm);
    set("TF_KIDIV", climb(dividersFrom64, 2000 / ki));
    set("PID_TORQUE_KI_DEFAULT", whole(ki * valueOf("TF_KIDIV") + 0.5));

    set("PID_FLUX_KP_DEFAULT", sameAs("PID_TORQUE_KP_DEFAULT"));
    set("PID_FLUX_KI_DEFAULT", sameAs("PID_TORQUE_KI_DEFAULT"));
}

void Computation::speedLoop()
{
    const Term rateMs = number("leST_sc_Er");
    const Term bemf = number("lem_Ep_BEc");
    const Term friction = number("lem_Ep_Friction");

    // The period times 1000, not its reciprocal: the two agree only at 1 ms.
    set("SPEED_LOOP_FREQUENCY_HZ", whole(rateMs * 1000 + 0.5));

    const Term kp = bemf * rshunt * aop * friction * 16.0037 / bemf;
    set("SP_KPDIV", climb(dividersFrom64, kp));
    set("PID_SPEED_KP_DEFAULT", whole(kp * valueOf("SP_KPDIV") + 0.5));

    const Term ki = valueOf("PID_SPEED_KP_DEFAULT") * rateMs * friction
                    / (number("lem_Ep_Inertia") * 1000 * valueOf("SP_KPDIV"));
    set("SP_KIDIV", climb(dividersFrom64, 2000 / ki));
    set("PID_SPEED_KI_DEFAULT", whole(ki * valueOf("SP_KIDIV") + 0.5));

    set("PID_SPEED_INTEGRAL_INIT_DIV", text("leST_sc_Er"));
}

void Computation::defaultsAndProtections()
{
    set("DEFAULT_CONTROL_MODE", text("cbST_CtrMode"));
    set("DEFAULT_TARGET_SPEED_RPM", text("leST_Ts"));
    set("DEFAULT_TORQUE_COMPONENT",
        whole(number("leST_Tafc_Tsct") * aop * rshunt * 65535 / adcReference + 0.5));
    set("DEFAULT_FLUX_COMPONENT", fixed("0"));

    set("OV_VOLTAGE_PROT_ENABLING", fixed("ENABLE"));
    set("UV_VOLTAGE_PROT_ENABLING", fixed("ENABLE"));
    set("OV_VOLTAGE_THRESHOLD_V", text("leBVs_MaxRV"));
    set("UD_VOLTAGE_THRESHOLD_V", text("leBVs_MinRV"));
    set("R_BRAKE_SWITCH_OFF_THRES_V", fixed("    "));
    set("OV_TEMPERATURE_THRESHOLD_C", text("leTemSensor_Ot"));
    set("OV_TEMPERATURE_HYSTERESIS_C", text("leTemSensor_Hysteresis"));
    set("HW_OV_CURRENT_PROT_BYPASS", fixed("DISABLE"));
}

void Computation::startUp()
{
    const auto digits = [this](const Term &ampere) {
        return ampere * rshunt * aop * 65536 / adcReference;
    };

    set("ALIGNMENT_DURATION", text("leSuspQe_Duration"));
    set("ALIGNMENT_ANGLE_DEG", text("leSuspQe_Aea"));
    set("FINAL_I_ALIGNMENT", whole(digits(number("leSuspQe_Fcrv"))));

    set("STARTING_ANGLE_DEG", text("leSupSl_InitialEleAngle"));
    for (const QString n : {"1", "2", "3", "4", "5"}) {
        set("PHASE" + n + "_DURATION", text("leSupSl_D" + n + "_Duration"));
        set("PHASE" + n + "_FINAL_SPEED_RPM", text("leSupSl_D" + n + "_FinalSpeed"));
        set("PHASE" + n + "_FINAL_CURRENT",
            whole(digits(number("leSupSl_D" + n + "_FinalCurrent")) + 0.5));
    }

    set("ENABLE_SL_ALGO_FROM_PHASE", text("leSuspSl_Esla"));
    set("OBS_MINIMUM_SPEED_RPM", text("leSuspSl_Msos"));
    set("NB_CONSECUTIVE_TESTS", text("leSuspSl_Csso"));
    set("SPEED_BAND_UPPER_LIMIT", whole(number("leSuspSl_Esbtu") * 16 / 100 + 0.5));
    set("SPEED_BAND_LOWER_LIMIT", whole(number("leSuspSl_Esbtl") * 16 / 100 + 0.5));
    set("TRANSITION_DURATION", text("leSuspSl_RtFwod"));
}

void Computation::fluxWeakening()
{
    set("FW_VOLTAGE_REF", whole(number("leFW_wl_wl") * 10 + 0.5));
    set("FW_KP_GAIN", whole(number("leFW_FW_KP_GAIN")));
    set("FW_KI_GAIN", whole(number("leFW_FW_KI_GAIN")));
    set("FW_KPDIV", text("leFW_FW_KP_DIV"));
    set("FW_KIDIV", text("leFW_FW_KI_DIV"));
}

Term Computation::number(const QString &field) const
{
    return term(field, readReal(m_fields[field].text), "{}\nis not a number: \"{}\"");
}

Term Computation::wholeNumber(const QString &field) const
{
    return term(field, readWhole(m_fields[field].text), "{}\nis not a whole number: \"{}\"");
}

Term Computation::term(const QString &field, std::optional<double> value,
                       const char *complaint) const
{
    const auto [typed, label] = m_fields[field];
    return value ? Term::ofField(*value, label)
                 : Term::failed(platform::format(complaint, label, typed));
}

void Computation::set(const QString &define, const Value &value)
{
    if (!m_failure.isEmpty())
        return;
    if (value.failure.isEmpty())
        m_values[define] = value.text;
    else
        m_failure = platform::format("Failed to compute {}.\n{}", define, value.failure);
}

} // namespace

std::optional<DefineValues> computeDefineValues(const Fields &fields, QString *error)
{
    return Computation(fields).run(error);
}

QString maxReadableCurrent(double shuntOhm, double gain)
{
    constexpr double supplyVolt = 3.3; // Whatever the form's ADC reference voltage.
    return round3Text(supplyVolt / gain / shuntOhm / 2);
}

} // namespace parvela
