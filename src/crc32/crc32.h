#pragma once

/* crc32: the checksum of a .dfu file behind a plain C interface. */

#include "crc32_export.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The CRC-32 of zip and Ethernet, as a bit pattern: it is negative when bit 31 is set. */
CRC32_EXPORT int32_t crc_32(const void *data, int32_t length);

#ifdef __cplusplus
}
#endif
