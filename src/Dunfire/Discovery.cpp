#include "Dunfire/Discovery.h"

#include "platform/Format.h"
#include "vq_ae_pkg_tolbe/cbytrel/cbytrel.h"

#include <algorithm>

using platform::format;

namespace dunfire {

namespace {

constexpr platform::UsbClass classPerInterface{0, 0, 0};
constexpr platform::UsbClass dfuMode{0xFE, 1, 2};

std::optional<QString> get_string_descriptor(const DfuDevEntry &device, quint8 sindex,
                                             Report &report)
{
    QString reason;
    auto text = device.usb_dev->string(sindex, &reason);
    if (!text) {
        emit report.err(format("Failed to read string descriptor {} of USB device {}: {}", sindex,
                               device.usb_name, reason));
    }
    return text;
}

void addMemory(DfuDevEntry &device, const platform::UsbSetting &setting, Report &report)
{
    const auto text = get_string_descriptor(device, setting.iInterface, report);
    if (!text || !text->startsWith('@'))
        return;
    QString error;
    auto memory = parseMemoryString(*text, &error);
    if (!memory) {
        emit report.err(error);
        return;
    }
    static_cast<platform::UsbSetting &>(*memory) = setting;
    memory->usb_name = device.usb_name;

    const auto namesake =
        std::find_if(device.mem_list.begin(), device.mem_list.end(),
                     [&](const DfuMemEntry &other) { return other.mem_name == memory->mem_name; });
    if (namesake != device.mem_list.end())
        *namesake = *memory;
    else
        device.mem_list.push_back(*memory);
}

/// The entry has no memories when the device cannot be used.
DfuDevEntry examine(const std::shared_ptr<platform::UsbDevice> &usb, Report &report)
{
    const platform::UsbDescription &description = usb->description();
    DfuDevEntry device{format("[bus:{}, address:{}]", description.bus, description.address),
                       usb,
                       description.idVendor,
                       description.idProduct,
                       versionText(description.bcdDevice),
                       {}};
    const auto product = get_string_descriptor(device, description.iProduct, report);
    if (!product)
        return device;
    device.usb_name.prepend(*product);
    for (const platform::UsbSetting &setting : description.settings) {
        if (setting.usbClass == dfuMode)
            addMemory(device, setting, report);
    }
    return device;
}

} // namespace

std::unique_ptr<platform::UsbBackend> my_get_backend_ex()
{
    if (auto backend = platform::loadLibusb1())
        return backend;
    return platform::loadLibusb0();
}

std::vector<DfuDevEntry> find_dev(platform::UsbBackend &backend, Report &report, quint16 vid_m,
                                  quint16 pid_m)
{
    std::vector<DfuDevEntry> found;
    for (const auto &usb : backend.devices()) {
        const platform::UsbDescription &description = usb->description();
        const bool isBootloader = description.idVendor == vid_m && description.idProduct == pid_m
                                  && description.usbClass == classPerInterface;
        if (!isBootloader)
            continue;
        if (DfuDevEntry device = examine(usb, report); !device.mem_list.empty())
            found.push_back(std::move(device));
    }
    if (found.empty())
        emit report.err("DFU device not found!");
    return found;
}

QString versionText(quint16 bcdDevice)
{
    return cbytrel::bin2hex_8(bcdDevice >> 8, false) + '.' + cbytrel::bin2hex_8(quint8(bcdDevice));
}

} // namespace dunfire
