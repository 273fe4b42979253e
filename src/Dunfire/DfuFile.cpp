#include "Dunfire/DfuFile.h"

#include "platform/Failure.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Text.h"
#include "vq_ae_pkg_tolbe/cbytrel/cbytrel.h"

#include <QDataStream>

using platform::format;
using platform::nothingBecause;

namespace dunfire {

namespace {

constexpr int tagSize = sizeof VendorInfo - 1;
constexpr int tailSize = 20;
constexpr int signatureOffset = 12;
constexpr quint16 bcdDFU = 0x0100;
/// The signature, and the length of the suffix.
constexpr char storedSignature[] = "UFD\x10";
constexpr char summedSignature[] = "DFU\x10";

/// The file holds the suffix's fields least significant byte first, but the CRC covers them the
/// other way round.
QByteArray tailWithoutCrc(const DfuTail &tail, QDataStream::ByteOrder order, const char *signature)
{
    QByteArray fields;
    QDataStream stream(&fields, QIODevice::WriteOnly);
    stream.setByteOrder(order);
    stream << tail.bcdDevice << tail.idProduct << tail.idVendor << bcdDFU;
    return cbytrel::u32_to_u8s_lsb(tail.startAddress) + fields + signature;
}

DfuTail parseTail(const QByteArray &bytes)
{
    QDataStream stream(bytes);
    stream.setByteOrder(QDataStream::LittleEndian);
    DfuTail tail;
    stream >> tail.startAddress >> tail.bcdDevice >> tail.idProduct >> tail.idVendor;
    return tail;
}

} // namespace

std::optional<DfuFile> readDfuFile(const QString &path, QString *error)
{
    const auto content = platform::readFile(path);
    if (!content)
        return nothingBecause(error, format("Failed to open file: {}!", path));
    const int firmwareSize = content->size() - HEAD_SUFFIX_LEN - tailSize;
    const QByteArray tail = content->right(tailSize);
    if (firmwareSize < 0 || !tail.mid(signatureOffset).startsWith(storedSignature))
        return nothingBecause(error, format("Not a DFU file, or an incomplete one: {}!", path));
    const auto comment =
        platform::decode(content->mid(tagSize, HEAD_SUFFIX_LEN - tagSize), platform::gbk);
    if (!comment)
        return nothingBecause(error,
                              format("The comment of the DFU file is not GBK text: {}!", path));
    return DfuFile{comment->trimmed(), content->mid(HEAD_SUFFIX_LEN, firmwareSize),
                   parseTail(tail)};
}

QString fittedComment(const QString &comment)
{
    QString fitted = comment.left(USR_INFO_MAX_BYTES);
    while (platform::gbkSize(fitted) > USR_INFO_MAX_BYTES
           || (!fitted.isEmpty() && fitted.at(fitted.size() - 1).isHighSurrogate()))
        fitted.chop(1);
    return fitted;
}

std::optional<QByteArray> make_head_suffix(const QString &comment)
{
    const auto encoded = platform::encode(fittedComment(comment), platform::gbk);
    if (!encoded)
        return std::nullopt;
    return (VendorInfo + *encoded).leftJustified(HEAD_SUFFIX_LEN, ' ');
}

SealedFile make_tail_suffix(const QByteArray &data_before, const DfuTail &tail, Crc32 crc_32)
{
    const QByteArray summed =
        data_before + tailWithoutCrc(tail, QDataStream::BigEndian, summedSignature);
    const auto crc = quint32(crc_32(summed.constData(), summed.size()));
    return {data_before + tailWithoutCrc(tail, QDataStream::LittleEndian, storedSignature)
                + cbytrel::u32_to_u8s_lsb(crc),
            crc};
}

} // namespace dunfire
