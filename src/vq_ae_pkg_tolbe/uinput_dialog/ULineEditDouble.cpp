#include "vq_ae_pkg_tolbe/uinput_dialog/ULineEditDouble.h"

#include "vq_ae_pkg_tolbe/RegExp/VRegExp.h"

#include <QLocale>

ULineEditDouble::ULineEditDouble(const QIcon &icon_m, const QString &title_m,
                                 const QString &label_m, const QString &btn_yes_txt,
                                 const QString &btn_no_txt, const QString &value_text,
                                 const QString &tool_tip, const QString &re_pat,
                                 Qt::Alignment lb_align, int lb_line_h)
    : ULineEdit(icon_m, title_m, label_m, value_text, re_pat, btn_yes_txt, btn_no_txt, tool_tip,
                lb_align, lb_line_h)
{}

int ULineEditDouble::getDoubleInRange(double min_value, double max_value, int precision,
                                      const QString &label_txt, double default_value,
                                      bool include_max, bool include_min)
{
    return askForNumber(
        label_txt, default_value,
        VRegExp::DoublesInRange(max_value, min_value, precision, include_max, include_min));
}

int ULineEditDouble::getDoubleGreaterThan(double min_value, int precision, const QString &label_txt,
                                          double default_value, bool include_min)
{
    return askForNumber(label_txt, default_value,
                        VRegExp::DoublesGreaterthanOrEqual(min_value, precision, include_min));
}

int ULineEditDouble::getDoubleLessThan(double max_value, int precision, const QString &label_txt,
                                       double default_value, bool include_max)
{
    return askForNumber(label_txt, default_value,
                        VRegExp::DoublesLessthanOrEqual(max_value, precision, include_max));
}

void ULineEditDouble::btn_yes_slot()
{
    bool isNumber = false;
    const double number = getInput().toDouble(&isNumber);
    if (isNumber && hasAcceptableInput()) {
        value = number;
        accept();
    }
}

int ULineEditDouble::askForNumber(const QString &prompt, double proposal, const QString &pattern)
{
    return ask(prompt, QString::number(proposal, 'f', QLocale::FloatingPointShortest), pattern);
}
