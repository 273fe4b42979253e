#include "support/dfu/SimulatedDfuDevice.h"

#include "platform/Clock.h"
#include "platform/Failure.h"
#include "platform/Format.h"
#include "support/Testing.h"

#include <QtEndian>

using platform::format;
using platform::UsbRequest;

namespace support {

namespace {

enum Request { Dnload = 1, Upload, GetStatus, ClrStatus, Abort = 6, GetDescriptor = 6 };
enum Command { SetAddress = 0x21, Erase = 0x41 };
enum Status { Ok = 0, ErrAddress = 8, ErrStalledPkt = 15 };

constexpr quint8 standardIn = 0x80;
constexpr quint8 classOut = 0x21;
constexpr quint8 classIn = 0xA1;

bool isCommand(int block, const QByteArray &data)
{
    return block == 0 && data.size() == 5 && (data[0] == SetAddress || data[0] == Erase);
}

quint32 addressIn(const QByteArray &command)
{
    return qFromLittleEndian<quint32>(command.constData() + 1);
}

QString textOf(const UsbRequest &request, const QByteArray &data)
{
    switch (request.bRequest) {
    case Dnload:
        if (isCommand(request.wValue, data))
            return format("{} {:x}", data[0] == Erase ? "ERASE" : "ADDRESS", addressIn(data));
        return format("DNLOAD {} {}", request.wValue, data.size());
    case Upload:
        return format("UPLOAD {} {}", request.wValue, data.size());
    case GetStatus:
        return "GETSTATUS";
    case ClrStatus:
        return "CLRSTATUS";
    default:
        return request.bRequest == Abort ? "ABORT" : "UNKNOWN";
    }
}

int answer(QByteArray &data, const QByteArray &reply)
{
    const int size = std::min(data.size(), reply.size());
    data.replace(0, size, reply.left(size));
    return size;
}

class DirectDevice : public platform::UsbDevice
{
public:
    explicit DirectDevice(SimulatedDfuDevice &device)
        : UsbDevice(device.description),
          m_device(device)
    {}

    bool select(const platform::UsbSetting &setting, QString *error) override
    {
        return m_device.selectSetting(setting.bAlternateSetting)
               || platform::falseBecause(error, reason());
    }

private:
    std::optional<int> transfer(const UsbRequest &request, QByteArray &data,
                                QString *error) override
    {
        const auto moved = m_device.control(request, data);
        return moved ? moved : platform::nothingBecause(error, reason());
    }

    [[nodiscard]] QString reason() const
    {
        if (m_device.hasTimedOut)
            return "Operation timed out";
        return m_device.isAttached ? "Pipe error" : "No such device";
    }

    SimulatedDfuDevice &m_device;
};

class DirectBus : public platform::UsbBackend
{
public:
    explicit DirectBus(std::vector<SimulatedDfuDevice *> devices) : m_devices(std::move(devices)) {}

    platform::UsbDevices devices() override
    {
        platform::UsbDevices attached;
        for (SimulatedDfuDevice *device : m_devices) {
            if (device->isAttached)
                attached.push_back(std::make_shared<DirectDevice>(*device));
        }
        return attached;
    }

private:
    std::vector<SimulatedDfuDevice *> m_devices;
};

} // namespace

SimulatedDfuDevice::SimulatedDfuDevice()
    : description{1,      5, 0x5E7A, 0x0003,
                  0x0110, 2, {},     {{1, 0, 0, 3, {0xFE, 1, 2}}, {1, 0, 1, 4, {0xFE, 1, 2}}}},
      strings{"VQ", "VQ32 DFU Bootloader", "@Internal Flash  /0x08000000/12*001Kg,116*001Kg",
              "@Option Bytes  /0x1FFFF800/01*001 e"},
      memories{{flashStart, randomBytes(flashBlocks * blockSize, 77)},
               {0x1FFFF800, randomBytes(blockSize, 78)}}
{}

bool SimulatedDfuDevice::selectSetting(int alternateSetting)
{
    if (!isAttached || size_t(alternateSetting) >= memories.size())
        return false;
    m_selected = size_t(alternateSetting);
    return true;
}

std::optional<int> SimulatedDfuDevice::control(const UsbRequest &request, QByteArray &data)
{
    if (!isAttached)
        return std::nullopt;
    if (request.bmRequestType == standardIn && request.bRequest == GetDescriptor)
        return request.wValue >> 8 == 3 ? describeString(request.wValue & 0xFF, data)
                                        : std::nullopt;

    requests << textOf(request, data);
    const Fault fault = faultFor ? faultFor(requests.last()) : Fault::None;
    isAttached = fault != Fault::Vanish;
    hasTimedOut = fault == Fault::Late;
    if (hasTimedOut) {
        // The host waits for as long as the request allows, and then gives up.
        platform::wait(request.timeoutMs);
        return std::nullopt;
    }
    if (fault == Fault::Vanish || fault == Fault::Lose)
        return std::nullopt;
    if (fault == Fault::Stall)
        return stall();
    if (fault == Fault::Short)
        data.chop(1);

    const auto corrupt = [&](quint8 direction) {
        if (fault == Fault::Corrupt && request.bmRequestType == direction && !data.isEmpty())
            data[data.size() / 2] = char(data.at(data.size() / 2) ^ 0x04);
    };
    corrupt(classOut);
    const auto moved = classRequest(request, data);
    corrupt(classIn);
    return moved;
}

std::optional<int> SimulatedDfuDevice::describeString(int index, QByteArray &data) const
{
    if (index > strings.size())
        return std::nullopt;
    const QString text = index == 0 ? QString(QChar(0x0409)) : strings[index - 1];
    QByteArray units(2 * text.size(), '\0');
    qToLittleEndian<quint16>(text.utf16(), text.size(), units.data());
    return answer(data, char(units.size() + 2) + ('\3' + units));
}

std::optional<int> SimulatedDfuDevice::classRequest(const UsbRequest &request, QByteArray &data)
{
    const bool isIn = request.bRequest == Upload || request.bRequest == GetStatus;
    const bool isAboutStatus = request.bRequest == GetStatus || request.bRequest == ClrStatus;
    const int index = isAboutStatus ? 0 : description.settings[m_selected].bInterfaceNumber;
    if (request.bmRequestType != (isIn ? classIn : classOut) || request.wIndex != index)
        return stall();

    if (request.bRequest == GetStatus)
        return getStatus(data);
    if (request.bRequest == Dnload && (state == Idle || state == DnloadIdle))
        return download(request.wValue, data);
    if (request.bRequest == Upload && (state == Idle || state == UploadIdle))
        return upload(request.wValue, data);
    if ((request.bRequest == ClrStatus && state == Error)
        || (request.bRequest == Abort
            && (state == Idle || state == DnloadIdle || state == UploadIdle))) {
        state = Idle;
        status = Ok;
        return 0;
    }
    return stall();
}

std::optional<int> SimulatedDfuDevice::download(int block, const QByteArray &data)
{
    // An empty download asks the bootloader to start the application.
    if (data.isEmpty() && block == 0) {
        isAttached = false;
        return 0;
    }
    if (!isCommand(block, data) && (block < 2 || data.size() > blockSize))
        return stall();
    m_pendingBlock = block;
    m_pendingData = data;
    state = DnloadSync;
    return data.size();
}

std::optional<int> SimulatedDfuDevice::upload(int block, QByteArray &data)
{
    const auto offset = offsetOf(m_pointer + qint64(block - 2) * blockSize, data.size());
    if (block < 2 || !offset)
        return stall();
    state = UploadIdle;
    return answer(data, memories[m_selected].bytes.mid(*offset, data.size()));
}

/// The first poll after a download starts the work, and the second tells how it went.
int SimulatedDfuDevice::getStatus(QByteArray &data)
{
    if (state == DnloadSync) {
        state = DnBusy;
    } else if (state == DnBusy) {
        status = carryOutDownload() ? Ok : ErrAddress;
        state = status == Ok ? DnloadIdle : Error;
    }
    const char reply[] = {char(status), 5, 0, 0, char(state), 0};
    return answer(data, QByteArray(reply, sizeof reply));
}

bool SimulatedDfuDevice::carryOutDownload()
{
    QByteArray &bytes = memories[m_selected].bytes;
    if (isCommand(m_pendingBlock, m_pendingData)) {
        const auto offset = offsetOf(addressIn(m_pendingData), 1);
        if (offset && m_pendingData.at(0) == Erase)
            std::fill_n(bytes.begin() + *offset / blockSize * blockSize, blockSize, '\xFF');
        else if (offset)
            m_pointer = addressIn(m_pendingData);
        return offset.has_value();
    }
    const auto offset =
        offsetOf(m_pointer + qint64(m_pendingBlock - 2) * blockSize, m_pendingData.size());
    for (int i = 0; offset && i < m_pendingData.size(); ++i)
        bytes.data()[*offset + i] &= m_pendingData.at(i);
    return offset.has_value();
}

std::nullopt_t SimulatedDfuDevice::stall()
{
    // Only a reset gets a device out of this state.
    if (state != ManifestWaitReset) {
        state = Error;
        status = ErrStalledPkt;
    }
    return std::nullopt;
}

std::optional<int> SimulatedDfuDevice::offsetOf(qint64 address, int size) const
{
    const qint64 offset = address - memories[m_selected].start;
    if (offset < 0 || offset + size > memories[m_selected].bytes.size())
        return std::nullopt;
    return int(offset);
}

std::function<std::unique_ptr<platform::UsbBackend>()>
directBus(std::vector<SimulatedDfuDevice *> devices)
{
    return [devices = std::move(devices)] { return std::make_unique<DirectBus>(devices); };
}

} // namespace support
