#include "Serilo/Firmware.h"

#include "platform/Catalog.h"
#include "platform/Failure.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "vq_ae_pkg_tolbe/cbytrel/hex386v.h"

#include <QFileInfo>

using platform::falseBecause;
using platform::nothingBecause;
using platform::translated;

namespace serilo {

namespace {

QString unreadable(const QString &path)
{
    return translated("Load {} failed: file format error!", path);
}

QString tooLarge(const QString &path)
{
    return translated("Load {} failed: the firmware is larger than 16 MiB!", path);
}

} // namespace

bool fitsAddressSpace(quint32 start, qint64 size, QString *error)
{
    return start + size <= qint64(1) << 32
           || falseBecause(error, translated("The data would run past address 0xFFFFFFFF!"));
}

std::optional<FileFormat> formatOf(const QString &path)
{
    if (path.endsWith("hex"))
        return FileFormat::IntelHex;
    if (path.endsWith("bin"))
        return FileFormat::Binary;
    return std::nullopt;
}

std::optional<Firmware> readHexFile(const QString &path, QString *error)
{
    const auto image = hex386v::hex386file_prase(path);
    if (!image)
        return nothingBecause(error, unreadable(path));
    if (image->content.size() > largestFirmware)
        return nothingBecause(error, tooLarge(path));
    return Firmware{image->start_addr, image->content};
}

std::optional<Firmware> readBinaryFile(const QString &path, quint32 start, QString *error)
{
    if (QFileInfo(platform::nativePath(path)).size() > largestFirmware)
        return nothingBecause(error, tooLarge(path));
    const auto bytes = platform::readFile(path, nullptr, largestFirmware);
    if (!bytes)
        return nothingBecause(error, unreadable(path));
    return Firmware{start, *bytes};
}

bool writeFirmwareFile(const QString &path, const Firmware &firmware, FileFormat format,
                       QString *error)
{
    QByteArray content = firmware.bytes;
    if (format == FileFormat::IntelHex) {
        if (!fitsAddressSpace(firmware.start, firmware.bytes.size(), error))
            return false;
        content = platform::withPlatformLineEnds(
            hex386v::binDataToHex386FormatStr(firmware.bytes, firmware.start));
    }
    return platform::replaceFile(path, content)
           || falseBecause(error, translated("File creation failed!"));
}

} // namespace serilo
