#pragma once

#include <QString>

namespace dunfire {

/// crc_32 of the native library crc32.
using Crc32 = qint32 (*)(const void *data, qint32 length);

/// Loads the library from the install folder, for good. Null when that fails.
[[nodiscard]] Crc32 loadCrc32(QString *error);

} // namespace dunfire
