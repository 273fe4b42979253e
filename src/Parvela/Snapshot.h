#pragma once

#include "Parvela/Field.h"

#include <utility>
#include <vector>

// drive_parameters.ini, which holds the whole form as lines of "class objectName value".

namespace parvela {

/// The states of the form's widgets, each under its object name, in the order of the file.
struct Snapshot
{
    template <typename State>
    using States = std::vector<std::pair<QString, State>>;

    States<QString> dict_lineEdits;
    States<int> dict_combboxs; ///< The current index; -1 for none.
    States<bool> dict_radioButtons;
};

/// Whether every field's text would come back from the file: one that was pasted can have several
/// lines, or characters that the file's encoding lacks. `error` names the field.
[[nodiscard]] bool fitsSnapshot(const Fields &fields, QString *error);

[[nodiscard]] bool writeSnapshot(const QString &path, const Snapshot &snapshot, QString *error);

/// Adds a file's lines to `snapshot`, passing over those of other classes. At a faulty line it
/// gives false, and `snapshot` holds the lines before it.
[[nodiscard]] bool readSnapshot(const QString &path, Snapshot &snapshot, QString *error);

} // namespace parvela
