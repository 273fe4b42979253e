#pragma once

#include <QString>

// Which files of an update can change what the suite runs. The programs look for their
// libraries beside themselves first, on Linux and Windows alike, so a library that lands in the
// install folder is code of every program there.

namespace updater {

/// Whether the downloaded file `download`, put in place as `name`, could be run by the system or
/// loaded by a program: by its content (ELF, PE, a script for an interpreter), by a name that
/// Windows runs or loads, or because the file that it would replace has the permission to run.
/// A file that cannot be read counts as code.
[[nodiscard]] bool couldRunAsCode(const QString &download, const QString &name);

} // namespace updater
