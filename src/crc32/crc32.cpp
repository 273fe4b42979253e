#include "crc32/crc32.h"

#include <zlib.h>

int32_t crc_32(const void *data, int32_t length)
{
    if (length <= 0)
        return 0;
    return int32_t(crc32(0, static_cast<const Bytef *>(data), uInt(length)));
}
