#pragma once

#include <QString>

// Names of files that come from outside: from a server, or from a file that the user may have
// been given. They are judged by the rules of Windows and Linux alike, and whatever cannot be
// judged is refused.

namespace platform {

/// Whether the name is a relative path that names a file inside the folder it is joined to, and
/// only that file: plain text, no drive, stream or leading separator, no part made of dots and
/// blanks but ".", no part that Windows takes for a device, and no part that it could take for
/// the short name of another file.
[[nodiscard]] bool staysInside(const QString &relativePath);

/// How Windows sees a part of a path: without the dots and blanks that end it.
[[nodiscard]] QString withoutTrailingDots(QString part);

} // namespace platform
