#pragma once

#include "Dunfire/Memory.h"
#include "Dunfire/Report.h"

// Finding the bootloaders on the bus, and the memories that they offer.

namespace dunfire {

inline constexpr quint16 bootloaderVid = 0x5E7A;
inline constexpr quint16 bootloaderPid = 0x0003;

struct DfuDevEntry
{
    QString usb_name; ///< The product string, with the bus and address that tell twins apart.
    std::shared_ptr<platform::UsbDevice> usb_dev;
    quint16 usb_vid = 0;
    quint16 usb_pid = 0;
    QString usb_dev_ver;
    std::vector<DfuMemEntry> mem_list; ///< Never empty, and no name occurs twice.
};

/// libusb 1.0, else libusb 0.1, else null.
[[nodiscard]] std::unique_ptr<platform::UsbBackend> my_get_backend_ex();

/// The devices that have a usable memory, in the order of the bus. Reports what it has to leave
/// out, and when that leaves none.
[[nodiscard]] std::vector<DfuDevEntry> find_dev(platform::UsbBackend &backend, Report &report,
                                                quint16 vid_m = bootloaderVid,
                                                quint16 pid_m = bootloaderPid);

/// "1.10" for 0x0110.
[[nodiscard]] QString versionText(quint16 bcdDevice);

} // namespace dunfire
