#include "platform/Failure.h"
#include "platform/Symbols.h"
#include "platform/Usb.h"

#include <cstdlib>
#include <utility>

// The Windows port has a header of its own, with another layout of the structures.
#if __has_include(<lusb0_usb.h>)
#include <lusb0_usb.h>
#else
#include <usb.h>
#endif

namespace platform {

namespace {

struct Libusb0
{
    bool load(QLibrary &library)
    {
        return resolve(library, "usb_init", init) && resolve(library, "usb_strerror", strerror)
               && resolve(library, "usb_find_busses", findBusses)
               && resolve(library, "usb_find_devices", findDevices)
               && resolve(library, "usb_get_busses", getBusses)
               && resolve(library, "usb_open", open) && resolve(library, "usb_close", close)
               && resolve(library, "usb_set_configuration", setConfiguration)
               && resolve(library, "usb_claim_interface", claimInterface)
               && resolve(library, "usb_release_interface", releaseInterface)
               && resolve(library, "usb_set_altinterface", setAltInterface)
               && resolve(library, "usb_control_msg", controlMsg);
    }

    decltype(&usb_init) init = nullptr;
    decltype(&usb_strerror) strerror = nullptr;
    decltype(&usb_find_busses) findBusses = nullptr;
    decltype(&usb_find_devices) findDevices = nullptr;
    decltype(&usb_get_busses) getBusses = nullptr;
    decltype(&usb_open) open = nullptr;
    decltype(&usb_close) close = nullptr;
    decltype(&usb_set_configuration) setConfiguration = nullptr;
    decltype(&usb_claim_interface) claimInterface = nullptr;
    decltype(&usb_release_interface) releaseInterface = nullptr;
    decltype(&usb_set_altinterface) setAltInterface = nullptr;
    decltype(&usb_control_msg) controlMsg = nullptr;
};

/// The library keeps its state in globals, so it is initialised once and stays.
const Libusb0 *sharedLibrary()
{
    static std::optional<Libusb0> loaded;
    if (loaded)
        return &*loaded;
    for (const char *name : {"libusb-0.1.so.4", "usb-0.1", "usb", "libusb0", "cygusb0.dll"}) {
        QLibrary library(name);
        if (Libusb0 usb; usb.load(library)) {
            usb.init();
            return &loaded.emplace(usb);
        }
    }
    return nullptr;
}

void addSettings(UsbDescription &description, const usb_config_descriptor &configuration)
{
    // What the library could not read is null, whatever the count beside it says.
    for (int i = 0; configuration.interface && i < configuration.bNumInterfaces; ++i) {
        const usb_interface &entry = configuration.interface[i];
        for (int k = 0; entry.altsetting && k < entry.num_altsetting; ++k)
            description.addSetting(configuration, entry.altsetting[k]);
    }
}

UsbDescription describe(const struct usb_device &device)
{
    // Linux leaves the location at 0 and names the bus by its number.
    const int bus = device.bus->location ? int(device.bus->location) : atoi(device.bus->dirname);
    UsbDescription description = UsbDescription::of(bus, device.devnum, device.descriptor);
    for (int i = 0; device.config && i < device.descriptor.bNumConfigurations; ++i)
        addSettings(description, device.config[i]);
    return description;
}

class Libusb0Device : public UsbDevice
{
public:
    Libusb0Device(const Libusb0 &usb, struct usb_device &device)
        : UsbDevice(describe(device)),
          m_usb(usb),
          m_device(device)
    {}

    /// Closing also releases the interface.
    ~Libusb0Device() override
    {
        if (m_handle)
            m_usb.close(m_handle);
    }

    bool select(const UsbSetting &setting, QString *error) override
    {
        // Linux refuses to set a configuration while an interface is claimed.
        if (const auto claimed = std::exchange(m_claimed, std::nullopt))
            m_usb.releaseInterface(m_handle, *claimed);
        if (!open(error)
            || !check(m_usb.setConfiguration(m_handle, setting.bConfigurationValue), error)
            || !check(m_usb.claimInterface(m_handle, setting.bInterfaceNumber), error))
            return false;
        m_claimed = setting.bInterfaceNumber;
        return check(m_usb.setAltInterface(m_handle, setting.bAlternateSetting), error);
    }

private:
    std::optional<int> transfer(const UsbRequest &request, QByteArray &data,
                                QString *error) override
    {
        if (!open(error))
            return std::nullopt;
        const int result =
            m_usb.controlMsg(m_handle, request.bmRequestType, request.bRequest, request.wValue,
                             request.wIndex, data.data(), data.size(), request.timeoutMs);
        return check(result, error) ? std::optional(result) : std::nullopt;
    }

    bool open(QString *error)
    {
        if (!m_handle)
            m_handle = m_usb.open(&m_device);
        return check(m_handle ? 0 : -1, error);
    }

    bool check(int result, QString *error) const
    {
        return result >= 0 || falseBecause(error, QString::fromLocal8Bit(m_usb.strerror()));
    }

    const Libusb0 &m_usb;
    struct usb_device &m_device;
    usb_dev_handle *m_handle = nullptr;
    std::optional<int> m_claimed;
};

class Libusb0Backend : public UsbBackend
{
public:
    explicit Libusb0Backend(const Libusb0 &usb) : m_usb(usb) {}

    UsbDevices devices() override
    {
        if (m_usb.findBusses() < 0 || m_usb.findDevices() < 0)
            return {};
        UsbDevices found;
        for (usb_bus *bus = m_usb.getBusses(); bus; bus = bus->next) {
            for (struct usb_device *device = bus->devices; device; device = device->next)
                found.push_back(std::make_shared<Libusb0Device>(m_usb, *device));
        }
        return found;
    }

private:
    const Libusb0 &m_usb;
};

} // namespace

std::unique_ptr<UsbBackend> loadLibusb0()
{
    const Libusb0 *usb = sharedLibrary();
    return usb ? std::make_unique<Libusb0Backend>(*usb) : nullptr;
}

} // namespace platform
