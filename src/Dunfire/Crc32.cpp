#include "Dunfire/Crc32.h"

#include "Dunfire/usr_def.h"
#include "platform/Files.h"
#include "platform/Symbols.h"

#include <QFileInfo>

namespace dunfire {

Crc32 loadCrc32(QString *error)
{
    // With a full path the system looks nowhere else.
    QLibrary library(QFileInfo(platform::nativePath(crc32_dll)).absoluteFilePath());
    Crc32 crc_32 = nullptr;
    if (!platform::resolve(library, "crc_32", crc_32))
        *error = library.errorString();
    return crc_32;
}

} // namespace dunfire
