// Before Qt, whose "signals" macro breaks GLib's headers.
#include <umockdev.h>

#include "support/dfu/UsbTestbed.h"

#include "platform/Format.h"

#include <QDataStream>
#include <QDir>

#include <cstddef>
#include <linux/usb/ch9.h>
#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>

namespace support {

namespace {

struct Unref
{
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using Owned = std::unique_ptr<T, Unref>;

/// A copy of the client's memory that a pointer in `data` leads to; changes go back to the client.
Owned<UMockdevIoctlData> follow(UMockdevIoctlData *data, size_t offset, size_t size)
{
    return Owned<UMockdevIoctlData>(umockdev_ioctl_data_resolve(data, offset, size, nullptr));
}

template <typename T>
T &as(const Owned<UMockdevIoctlData> &data)
{
    return *reinterpret_cast<T *>(data->data);
}

/// The device descriptor and the one configuration, as the kernel hands them out.
QByteArray descriptorsOf(const platform::UsbDescription &device)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    const auto put = [&](std::initializer_list<quint8> fields) {
        for (const quint8 field : fields)
            out << field;
    };
    put({USB_DT_DEVICE_SIZE, USB_DT_DEVICE, 0x00, 0x02, 0, 0, 0, 64});
    out << device.idVendor << device.idProduct << device.bcdDevice;
    put({1, device.iProduct, 0, 1});

    put({USB_DT_CONFIG_SIZE, USB_DT_CONFIG});
    out << quint16(USB_DT_CONFIG_SIZE + device.settings.size() * USB_DT_INTERFACE_SIZE);
    put({1, 1, 0, USB_CONFIG_ATT_ONE, 50});
    for (const platform::UsbSetting &setting : device.settings) {
        put({USB_DT_INTERFACE_SIZE, USB_DT_INTERFACE, setting.bInterfaceNumber,
             setting.bAlternateSetting, 0, setting.usbClass.code, setting.usbClass.subclass,
             setting.usbClass.protocol, setting.iInterface});
    }
    return bytes;
}

constexpr char sysfsPath[] = "/sys/devices/simulated/1-1";

constexpr char deviceRecord[] = R"(P: /devices/simulated/1-1
N: {node}={descriptors}
E: DEVNAME=/dev/{node}
E: DEVTYPE=usb_device
E: SUBSYSTEM=usb
A: bConfigurationValue=1\n
A: busnum={bus}\n
A: dev=189:4\n
A: devnum={address}\n
A: speed=12\n
H: descriptors={descriptors}
)";

} // namespace

/// What Linux's usbfs does between libusb and a device.
class UsbTestbed::Kernel
{
public:
    explicit Kernel(SimulatedDfuDevice &device) : m_device(device)
    {
        using namespace fmt::literals;
        const platform::UsbDescription &description = device.description;
        const std::string node =
            fmt::format("bus/usb/{:03}/{:03}", description.bus, description.address);
        const std::string record = fmt::format(
            deviceRecord, "node"_a = node, "bus"_a = description.bus,
            "address"_a = description.address,
            "descriptors"_a = descriptorsOf(description).toHex().toUpper().toStdString());
        m_node = "/dev/" + node;

        g_signal_connect(m_handler.get(), "handle-ioctl", G_CALLBACK(handle), this);
        if (!umockdev_testbed_add_from_string(m_testbed.get(), record.c_str(), nullptr)
            || !umockdev_testbed_attach_ioctl(m_testbed.get(), m_node.c_str(), m_handler.get(),
                                              nullptr))
            qFatal("Cannot set up the simulated USB device");
    }

    ~Kernel() { umockdev_testbed_detach_ioctl(m_testbed.get(), m_node.c_str(), nullptr); }
    Q_DISABLE_COPY_MOVE(Kernel)

private:
    static gboolean handle(UMockdevIoctlBase *, UMockdevIoctlClient *client, Kernel *kernel)
    {
        const int result = kernel->ioctl(client);
        umockdev_ioctl_client_complete(client, std::max(result, -1), std::max(-result, 0));
        return TRUE;
    }

    /// Gives the call's result, or its error number negated.
    int ioctl(UMockdevIoctlClient *client)
    {
        const gulong request = umockdev_ioctl_client_get_request(client);
        UMockdevIoctlData *argument = umockdev_ioctl_client_get_arg(client);
        if (request == USBDEVFS_REAPURBNDELAY && m_finishedUrb) {
            umockdev_ioctl_data_set_ptr(follow(argument, 0, sizeof(void *)).get(), 0,
                                        m_finishedUrb.get());
            m_finishedUrb.reset();
            return 0;
        }
        if (!m_device.isAttached)
            return -ENODEV;

        switch (request) {
        case USBDEVFS_REAPURBNDELAY:
            return -EAGAIN;
        case USBDEVFS_SUBMITURB:
            return submit(follow(argument, 0, sizeof(usbdevfs_urb)));
        case USBDEVFS_CONTROL:
            return control(follow(argument, 0, sizeof(usbdevfs_ctrltransfer)));
        case USBDEVFS_GET_CAPABILITIES:
            as<quint32>(follow(argument, 0, sizeof(quint32))) = USBDEVFS_CAP_REAP_AFTER_DISCONNECT;
            return 0;
        case USBDEVFS_CONNECTINFO:
            as<usbdevfs_connectinfo>(follow(argument, 0, sizeof(usbdevfs_connectinfo))).devnum =
                m_device.description.address;
            return 0;
        case USBDEVFS_SETCONFIGURATION:
            return g_object_get_data(G_OBJECT(client), "claim") ? -EBUSY : 0;
        case USBDEVFS_CLAIMINTERFACE:
        case USBDEVFS_RELEASEINTERFACE:
            // A claim belongs to the open file, and ends with it.
            g_object_set_data(G_OBJECT(client), "claim",
                              request == USBDEVFS_CLAIMINTERFACE ? this : nullptr);
            return 0;
        case USBDEVFS_SETINTERFACE: {
            const auto choice = follow(argument, 0, sizeof(usbdevfs_setinterface));
            return m_device.selectSetting(int(as<usbdevfs_setinterface>(choice).altsetting))
                       ? 0
                       : -EINVAL;
        }
        default:
            return -ENOTTY;
        }
    }

    /// libusb 1.0 submits a request, with the setup packet ahead of its data, and reaps it later.
    int submit(Owned<UMockdevIoctlData> urbData)
    {
        auto &urb = as<usbdevfs_urb>(urbData);
        const auto buffer =
            follow(urbData.get(), offsetof(usbdevfs_urb, buffer), urb.buffer_length);
        const auto &setup = as<usb_ctrlrequest>(buffer);
        const int result =
            transfer({setup.bRequestType, setup.bRequest, setup.wValue, setup.wIndex},
                     buffer->data + sizeof setup, setup.wLength);
        urb.status = std::min(result, 0);
        urb.actual_length = std::max(result, 0);
        m_finishedUrb = std::move(urbData);
        return 0;
    }

    /// libusb 0.1 waits for the answer.
    int control(const Owned<UMockdevIoctlData> &setupData)
    {
        const auto &setup = as<usbdevfs_ctrltransfer>(setupData);
        const auto buffer =
            setup.wLength
                ? follow(setupData.get(), offsetof(usbdevfs_ctrltransfer, data), setup.wLength)
                : nullptr;
        return transfer({setup.bRequestType, setup.bRequest, setup.wValue, setup.wIndex},
                        buffer ? buffer->data : nullptr, setup.wLength);
    }

    int transfer(const platform::UsbRequest &request, guint8 *buffer, int length)
    {
        QByteArray data(reinterpret_cast<const char *>(buffer), length);
        const auto moved = m_device.control(request, data);
        if (!m_device.isAttached)
            unplug();
        if (!moved)
            return m_device.isAttached ? -EPIPE : -ENODEV;
        if (request.bmRequestType & USB_DIR_IN)
            std::copy_n(data.constData(), *moved, buffer);
        return *moved;
    }

    /// A real bus outlasts its devices, and libusb 0.1 leaks those of a bus that does not.
    void unplug()
    {
        umockdev_testbed_remove_device(m_testbed.get(), sysfsPath);
        QFileInfo(qEnvironmentVariable("UMOCKDEV_DIR") + m_node.c_str()).dir().mkpath(".");
    }

    SimulatedDfuDevice &m_device;
    std::string m_node;
    Owned<UMockdevIoctlData> m_finishedUrb;
    Owned<UMockdevIoctlBase> m_handler{umockdev_ioctl_base_new()};
    Owned<UMockdevTestbed> m_testbed{umockdev_testbed_new()};
};

UsbTestbed::UsbTestbed(SimulatedDfuDevice &device) : m_kernel(std::make_unique<Kernel>(device)) {}

UsbTestbed::~UsbTestbed() = default;

} // namespace support
