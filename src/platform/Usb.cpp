#include "platform/Usb.h"

#include "platform/Failure.h"

#include <QtEndian>

namespace platform {

namespace {

// libusb would cut a longer one down without a word.
constexpr char tooLong[] = "More data than a control transfer can carry";

} // namespace

std::optional<int> UsbDevice::send(const UsbRequest &request, QByteArray data, QString *error)
{
    if (data.size() > longestControlTransfer)
        return nothingBecause(error, tooLong);
    return transfer(request, data, error);
}

std::optional<QByteArray> UsbDevice::receive(const UsbRequest &request, int length, QString *error)
{
    if (length > longestControlTransfer)
        return nothingBecause(error, tooLong);
    QByteArray data(length, '\0');
    const auto received = transfer(request, data, error);
    if (!received)
        return std::nullopt;
    return data.left(*received);
}

std::optional<QString> UsbDevice::string(quint8 index, QString *error)
{
    if (index == 0)
        return QString();
    const auto languages = stringDescriptor(0, 0, error);
    if (!languages)
        return std::nullopt;
    if (languages->empty())
        return nothingBecause(error, "The device names no language for its strings");
    const auto text = stringDescriptor(index, languages->front(), error);
    if (!text)
        return std::nullopt;
    return QString::fromStdU16String(*text);
}

std::optional<std::u16string> UsbDevice::stringDescriptor(quint8 index, quint16 language,
                                                          QString *error)
{
    constexpr quint8 standardIn = 0x80;
    constexpr quint8 getDescriptor = 6;
    constexpr int stringType = 3;
    constexpr int headerSize = 2;

    const auto reply = receive(
        {standardIn, getDescriptor, quint16(stringType << 8 | index), language}, 255, error);
    if (!reply)
        return std::nullopt;
    if (reply->size() < headerSize || reply->at(1) != stringType
        || reply->size() < quint8(reply->at(0)))
        return nothingBecause(error, "Malformed string descriptor");

    std::u16string units;
    for (int i = headerSize; i + 1 < quint8(reply->at(0)); i += 2)
        units += char16_t(qFromLittleEndian<quint16>(reply->constData() + i));
    return units;
}

} // namespace platform
