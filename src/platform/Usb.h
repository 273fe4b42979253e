#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// USB devices as far as endpoint 0 goes. libusb is loaded at run time, so that a program opens on a
// computer that has none.

namespace platform {

struct UsbClass
{
    quint8 code = 0;
    quint8 subclass = 0;
    quint8 protocol = 0;

    bool operator==(const UsbClass &other) const
    {
        return code == other.code && subclass == other.subclass && protocol == other.protocol;
    }
};

/// One alternate setting of an interface.
struct UsbSetting
{
    quint8 bConfigurationValue = 0;
    quint8 bInterfaceNumber = 0;
    quint8 bAlternateSetting = 0;
    quint8 iInterface = 0;
    UsbClass usbClass = {};
};

/// What the system knows of a device without opening it.
struct UsbDescription
{
    int bus = 0;
    int address = 0;
    quint16 idVendor = 0;
    quint16 idProduct = 0;
    quint16 bcdDevice = 0;
    quint8 iProduct = 0;
    UsbClass usbClass = {};
    std::vector<UsbSetting> settings = {}; ///< Of all configurations, in descriptor order.

    // Both libraries name the fields of their descriptors as the USB standard does.

    template <typename Device>
    [[nodiscard]] static UsbDescription of(int bus, int address, const Device &device)
    {
        const UsbClass usbClass{device.bDeviceClass, device.bDeviceSubClass,
                                device.bDeviceProtocol};
        return {
            bus,     address, device.idVendor, device.idProduct, device.bcdDevice, device.iProduct,
            usbClass};
    }

    template <typename Configuration, typename Setting>
    void addSetting(const Configuration &configuration, const Setting &setting)
    {
        const UsbClass kind{setting.bInterfaceClass, setting.bInterfaceSubClass,
                            setting.bInterfaceProtocol};
        settings.push_back({configuration.bConfigurationValue, setting.bInterfaceNumber,
                            setting.bAlternateSetting, setting.iInterface, kind});
    }
};

struct UsbRequest
{
    quint8 bmRequestType = 0;
    quint8 bRequest = 0;
    quint16 wValue = 0;
    quint16 wIndex = 0;
    int timeoutMs = 1000; ///< libusb's own default, for the requests that it makes itself.
};

/// The most data bytes of one control transfer, since wLength has 16 bits.
inline constexpr int longestControlTransfer = 0xFFFF;

/// A device, which is opened at its first use and stays open while this object lives.
class UsbDevice
{
public:
    explicit UsbDevice(UsbDescription description) : m_description(std::move(description)) {}
    virtual ~UsbDevice() = default;
    Q_DISABLE_COPY_MOVE(UsbDevice)

    [[nodiscard]] const UsbDescription &description() const { return m_description; }

    /// Sets the configuration, claims the interface and selects its alternate setting.
    [[nodiscard]] virtual bool select(const UsbSetting &setting, QString *error) = 0;

    /// Gives the number of bytes that the device took.
    [[nodiscard]] std::optional<int> send(const UsbRequest &request, QByteArray data,
                                          QString *error);

    /// The device may answer with less than `length` bytes.
    [[nodiscard]] std::optional<QByteArray> receive(const UsbRequest &request, int length,
                                                    QString *error);

    /// A string descriptor in the device's first language. Index 0 stands for an empty string.
    [[nodiscard]] std::optional<QString> string(quint8 index, QString *error);

private:
    /// A control transfer that sends or fills `data`; gives the number of bytes moved.
    virtual std::optional<int> transfer(const UsbRequest &request, QByteArray &data,
                                        QString *error) = 0;

    std::optional<std::u16string> stringDescriptor(quint8 index, quint16 language, QString *error);

    UsbDescription m_description;
};

using UsbDevices = std::vector<std::shared_ptr<UsbDevice>>;

class UsbBackend
{
public:
    virtual ~UsbBackend() = default;

    /// The attached devices; none when the system cannot list them. They may outlive the back end,
    /// but must be given up before the next search.
    [[nodiscard]] virtual UsbDevices devices() = 0;
};

// Null when that library cannot be loaded.
[[nodiscard]] std::unique_ptr<UsbBackend> loadLibusb1();
[[nodiscard]] std::unique_ptr<UsbBackend> loadLibusb0();

} // namespace platform
