#include "vq_ae_pkg_tolbe/vq_ae_pkg_tolbe.h"

#include "bytrel/bytrel.h"

void vq_ae_pkg_tolbe::initialise()
{
    // Any call will do: a linker keeps only the libraries that are called.
    sum_uint8(0, 0);
}
