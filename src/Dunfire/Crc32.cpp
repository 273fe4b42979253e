#include "Dunfire/Crc32.h"

#include "Dunfire/usr_def.h"
#include "platform/Files.h"
#include "platform/Symbols.h"

namespace dunfire {

Crc32 loadCrc32(QString *error)
{
    QLibrary library(platform::explicitPath(crc32_dll));
    Crc32 crc_32 = nullptr;
    if (!platform::resolve(library, "crc_32", crc_32))
        *error = library.errorString();
    return crc_32;
}

} // namespace dunfire
