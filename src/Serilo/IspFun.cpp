#include "Serilo/IspFun.h"

#include "bytrel/bytrel.h"

namespace serilo::IspFun {

namespace {

QByteArray withChecksum(const QByteArray &bytes)
{
    return bytes + char(uint8s_xor(bytes.constData(), bytes.size()));
}

QByteArray twoBytes(quint32 value)
{
    QByteArray bytes(2, 0);
    uint16_to_uint8s_msb(int(value), bytes.data());
    return bytes;
}

} // namespace

QByteArray complementedFrame(quint8 value)
{
    return QByteArray(1, char(value)) + char(invert_from_uint8(value, nullptr));
}

QByteArray addressFrame(quint32 address)
{
    QByteArray bytes(4, 0);
    uint32_to_uint8s_msb(int(address), bytes.data());
    return withChecksum(bytes);
}

QByteArray listFrame(const QByteArray &items)
{
    return withChecksum(char(items.size() - 1) + items);
}

QByteArray eraseFrame(quint32 count, quint32 firstPage)
{
    QByteArray pages;
    for (quint32 i = 0; i < count; ++i)
        pages += char(firstPage + i);
    return listFrame(pages);
}

QByteArray extendedEraseFrame(quint32 count, quint32 firstPage)
{
    QByteArray list = twoBytes(count - 1);
    for (quint32 i = 0; i < count; ++i)
        list += twoBytes(firstPage + i);
    return withChecksum(list);
}

QByteArray eraseCodeFrame(quint32 code)
{
    return withChecksum(twoBytes(code));
}

} // namespace serilo::IspFun
