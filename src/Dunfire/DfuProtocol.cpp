#include "Dunfire/DfuProtocol.h"

#include <array>

namespace dunfire {

const char *dfu_state_name(quint8 state)
{
    static constexpr std::array names = {
        "appIDLE",          "appDETACH",   "dfuIDLE",
        "dfuDNLOAD_SYNC",   "dfuDNBUSY",   "dfuDNLOAD_IDLE",
        "dfuMANIFEST_SYNC", "dfuMANIFEST", "dfuMANIFEST_WAIT_RESET",
        "dfuUPLOAD_IDLE",   "dfuERROR"};
    return state < names.size() ? names[state] : nullptr;
}

const char *dfu_status_name(quint8 status)
{
    static constexpr std::array names = {
        "OK",      "errTARGET", "errFILE",    "errWRITE",     "errErase",    "errCHECK_ERASED",
        "errPROG", "errVERIFY", "errADDRESS", "errNOTDONE",   "errFIRMWARE", "errVENDOR",
        "errUSBR", "errPOR",    "errUNKNOWN", "errSTALLEDPKT"};
    return status < names.size() ? names[status] : nullptr;
}

} // namespace dunfire
