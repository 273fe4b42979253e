#include "Parvela/Snapshot.h"

#include "Parvela/Numbers.h"
#include "Parvela/TextFile.h"
#include "Parvela/usr_def.h"
#include "platform/Failure.h"
#include "platform/Format.h"
#include "platform/Text.h"

#include <algorithm>
#include <climits>

using platform::falseBecause;
using platform::format;

namespace parvela {

namespace {

constexpr char lineEditClass[] = "QLineEdit";
constexpr char comboBoxClass[] = "QComboBox";
constexpr char radioButtonClass[] = "QRadioButton";

/// A snapshot has about 3 KB; this keeps a wrongly chosen file from freezing the window.
constexpr qint64 largestSnapshot = 16 << 20;

QString line(const QString &widgetClass, const QString &name, const QString &value)
{
    return widgetClass + ' ' + name + ' ' + value + h_file_enter;
}

bool addLine(const QString &text, Snapshot &snapshot, QString *error)
{
    const QStringList words = text.split(' ');
    const QString &widgetClass = words[0];
    if (widgetClass != lineEditClass && widgetClass != comboBoxClass
        && widgetClass != radioButtonClass)
        return true;
    if (words.size() < 3)
        return falseBecause(error, "A name and a value are expected");

    const QString &name = words[1];
    if (widgetClass == lineEditClass) {
        snapshot.dict_lineEdits.emplace_back(name, words.mid(2).join(' '));
    } else if (widgetClass == radioButtonClass) {
        snapshot.dict_radioButtons.emplace_back(name, words[2] == "True");
    } else if (const auto index = readWhole(words[2])) {
        snapshot.dict_combboxs.emplace_back(name, int(std::clamp<double>(*index, -1, INT_MAX)));
    } else {
        return falseBecause(error, "The index is not a whole number");
    }
    return true;
}

} // namespace

bool fitsSnapshot(const Fields &fields, QString *error)
{
    for (const auto &[text, label] : fields) {
        // A cell copied from a spreadsheet ends in a line break, which does no harm.
        if (!text.section(h_file_enter, 1).trimmed().isEmpty())
            return falseBecause(error, format("{}\nholds a line break!", label));
        if (!platform::encode(text, platform::ansiEncoding())) {
            return falseBecause(error, format("{}\nholds characters that {} cannot store!", label,
                                              snapshotFileName));
        }
    }
    return true;
}

bool writeSnapshot(const QString &path, const Snapshot &snapshot, QString *error)
{
    QString lines;
    for (const auto &[name, text] : snapshot.dict_lineEdits)
        lines += line(lineEditClass, name, text);
    for (const auto &[name, index] : snapshot.dict_combboxs)
        lines += line(comboBoxClass, name, QString::number(index));
    for (const auto &[name, checked] : snapshot.dict_radioButtons)
        lines += line(radioButtonClass, name, checked ? "True" : "False");
    return writeTextFile(path, lines, platform::ansiEncoding(), error);
}

bool readSnapshot(const QString &path, Snapshot &snapshot, QString *error)
{
    QString reason = "The file is not text in this system's encoding";
    const auto content = platform::readFile(path, &reason, largestSnapshot);
    const auto text = content ? platform::decode(*content, platform::ansiEncoding()) : std::nullopt;
    if (!text)
        return falseBecause(error, format("Failed to read {}:\n{}!", path, reason));

    const QStringList lines = platform::splitLines(*text);
    for (int i = 0; i < lines.size(); ++i) {
        if (!addLine(lines[i], snapshot, &reason)) {
            return falseBecause(
                error, format("Loading stopped at line {} of {}:\n{}!", i + 1, path, reason));
        }
    }
    return true;
}

} // namespace parvela
