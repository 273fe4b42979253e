#pragma once

#include <QString>

namespace parvela {

/// Replaces a file with a text whose lines then end in CR LF, on every system. `error` names the
/// file.
[[nodiscard]] bool writeTextFile(const QString &path, const QString &text,
                                 const QByteArray &encoding, QString *error);

} // namespace parvela
