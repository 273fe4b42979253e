#include "platform/Failure.h"
#include "platform/Symbols.h"
#include "platform/Usb.h"

#include <libusb-1.0/libusb.h>

namespace platform {

namespace {

/// The library's functions and a context, shared by the devices that were found in it.
struct Libusb1
{
    Libusb1() = default;
    Q_DISABLE_COPY_MOVE(Libusb1)
    ~Libusb1()
    {
        if (context)
            exit(context);
    }

    bool load(QLibrary &library)
    {
        return resolve(library, "libusb_init", init) && resolve(library, "libusb_exit", exit)
               && resolve(library, "libusb_strerror", strerror)
               && resolve(library, "libusb_get_device_list", getDeviceList)
               && resolve(library, "libusb_free_device_list", freeDeviceList)
               && resolve(library, "libusb_unref_device", unrefDevice)
               && resolve(library, "libusb_get_bus_number", getBusNumber)
               && resolve(library, "libusb_get_device_address", getDeviceAddress)
               && resolve(library, "libusb_get_device_descriptor", getDeviceDescriptor)
               && resolve(library, "libusb_get_config_descriptor", getConfigDescriptor)
               && resolve(library, "libusb_free_config_descriptor", freeConfigDescriptor)
               && resolve(library, "libusb_open", open) && resolve(library, "libusb_close", close)
               && resolve(library, "libusb_set_configuration", setConfiguration)
               && resolve(library, "libusb_claim_interface", claimInterface)
               && resolve(library, "libusb_release_interface", releaseInterface)
               && resolve(library, "libusb_set_interface_alt_setting", setAltSetting)
               && resolve(library, "libusb_control_transfer", controlTransfer);
    }

    decltype(&libusb_init) init = nullptr;
    decltype(&libusb_exit) exit = nullptr;
    decltype(&libusb_strerror) strerror = nullptr;
    decltype(&libusb_get_device_list) getDeviceList = nullptr;
    decltype(&libusb_free_device_list) freeDeviceList = nullptr;
    decltype(&libusb_unref_device) unrefDevice = nullptr;
    decltype(&libusb_get_bus_number) getBusNumber = nullptr;
    decltype(&libusb_get_device_address) getDeviceAddress = nullptr;
    decltype(&libusb_get_device_descriptor) getDeviceDescriptor = nullptr;
    decltype(&libusb_get_config_descriptor) getConfigDescriptor = nullptr;
    decltype(&libusb_free_config_descriptor) freeConfigDescriptor = nullptr;
    decltype(&libusb_open) open = nullptr;
    decltype(&libusb_close) close = nullptr;
    decltype(&libusb_set_configuration) setConfiguration = nullptr;
    decltype(&libusb_claim_interface) claimInterface = nullptr;
    decltype(&libusb_release_interface) releaseInterface = nullptr;
    decltype(&libusb_set_interface_alt_setting) setAltSetting = nullptr;
    decltype(&libusb_control_transfer) controlTransfer = nullptr;

    libusb_context *context = nullptr;
};

void addSettings(UsbDescription &description, const libusb_config_descriptor &configuration)
{
    for (int i = 0; i < configuration.bNumInterfaces; ++i) {
        for (int k = 0; k < configuration.interface[i].num_altsetting; ++k)
            description.addSetting(configuration, configuration.interface[i].altsetting[k]);
    }
}

UsbDescription describe(const Libusb1 &usb, libusb_device *device)
{
    libusb_device_descriptor descriptor{};
    usb.getDeviceDescriptor(device, &descriptor);
    UsbDescription description =
        UsbDescription::of(usb.getBusNumber(device), usb.getDeviceAddress(device), descriptor);
    for (quint8 i = 0; i < descriptor.bNumConfigurations; ++i) {
        libusb_config_descriptor *configuration = nullptr;
        if (usb.getConfigDescriptor(device, i, &configuration) != LIBUSB_SUCCESS)
            continue;
        addSettings(description, *configuration);
        usb.freeConfigDescriptor(configuration);
    }
    return description;
}

class Libusb1Device : public UsbDevice
{
public:
    /// Takes over one reference to the device.
    Libusb1Device(const std::shared_ptr<Libusb1> &usb, libusb_device *device)
        : UsbDevice(describe(*usb, device)),
          m_usb(usb),
          m_device(device)
    {}

    ~Libusb1Device() override
    {
        release();
        if (m_handle)
            m_usb->close(m_handle);
        m_usb->unrefDevice(m_device);
    }

    bool select(const UsbSetting &setting, QString *error) override
    {
        // Linux refuses to set a configuration while an interface is claimed.
        release();
        const int number = setting.bInterfaceNumber;
        if (!open(error)
            || !check(m_usb->setConfiguration(m_handle, setting.bConfigurationValue), error)
            || !check(m_usb->claimInterface(m_handle, number), error))
            return false;
        m_claimed = number;
        return check(m_usb->setAltSetting(m_handle, number, setting.bAlternateSetting), error);
    }

private:
    std::optional<int> transfer(const UsbRequest &request, QByteArray &data,
                                QString *error) override
    {
        if (!open(error))
            return std::nullopt;
        const int result = m_usb->controlTransfer(
            m_handle, request.bmRequestType, request.bRequest, request.wValue, request.wIndex,
            reinterpret_cast<uchar *>(data.data()), quint16(data.size()), request.timeoutMs);
        return check(result, error) ? std::optional(result) : std::nullopt;
    }

    bool open(QString *error) { return m_handle || check(m_usb->open(m_device, &m_handle), error); }

    void release()
    {
        if (m_claimed)
            m_usb->releaseInterface(m_handle, *m_claimed);
        m_claimed.reset();
    }

    bool check(int result, QString *error) const
    {
        return result >= 0 || falseBecause(error, m_usb->strerror(libusb_error(result)));
    }

    std::shared_ptr<Libusb1> m_usb;
    libusb_device *m_device;
    libusb_device_handle *m_handle = nullptr;
    std::optional<int> m_claimed;
};

class Libusb1Backend : public UsbBackend
{
public:
    explicit Libusb1Backend(std::shared_ptr<Libusb1> usb) : m_usb(std::move(usb)) {}

    UsbDevices devices() override
    {
        libusb_device **list = nullptr;
        if ((!m_usb->context && m_usb->init(&m_usb->context) != LIBUSB_SUCCESS)
            || m_usb->getDeviceList(m_usb->context, &list) < 0)
            return {};
        UsbDevices found;
        for (libusb_device **device = list; *device; ++device)
            found.push_back(std::make_shared<Libusb1Device>(m_usb, *device));
        m_usb->freeDeviceList(list, /*unref_devices=*/0);
        return found;
    }

private:
    std::shared_ptr<Libusb1> m_usb;
};

} // namespace

std::unique_ptr<UsbBackend> loadLibusb1()
{
    QLibrary library("libusb-1.0", 0);
    auto usb = std::make_shared<Libusb1>();
    return usb->load(library) ? std::make_unique<Libusb1Backend>(usb) : nullptr;
}

} // namespace platform
