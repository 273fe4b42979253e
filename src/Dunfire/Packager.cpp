#include "Dunfire/Packager.h"

#include "Dunfire/intel_hex_file.h"
#include "platform/Failure.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Text.h"

#include <QFileInfo>

using platform::format;
using platform::nothingBecause;

namespace dunfire {

namespace {

std::optional<QByteArray> readImage(const QString &path, std::optional<quint32> &start,
                                    QString *error)
{
    std::optional<QByteArray> image;
    start.reset();
    if (path.endsWith("hex")) {
        const intel_hex_file::HexFile file = intel_hex_file::hex2bin(path);
        if (file.flag == intel_hex_file::Flag::Refused)
            return nothingBecause(error,
                                  format("Failed to parse HEX file: {} ({})!", path, file.reason));
        image = file.bin;
        start = file.imageStart;
    } else if (path.endsWith("bin")) {
        image = platform::readFile(path);
    } else {
        return nothingBecause(error, "Illegal file type!");
    }
    if (!image)
        return nothingBecause(error, format("Failed to open file: {}!", path));
    if (image->isEmpty())
        return nothingBecause(error, "The bin data length is 0!");
    return image;
}

/// A field's validator lets "0" through as the beginning of a number.
std::optional<quint32> prefixedHex(const QString &text)
{
    return text.startsWith("0x") ? platform::parseHex(text) : std::nullopt;
}

std::optional<DfuTail> tailOf(const PackageFields &fields, QString *error)
{
    constexpr quint32 largestId = 0xFFFF;
    const auto vid = prefixedHex(fields.vid);
    if (!vid || *vid > largestId)
        return nothingBecause(error, "Please enter the correct [VID] first (Example: 0x5E7A)!");
    const auto pid = prefixedHex(fields.pid);
    if (!pid || *pid > largestId)
        return nothingBecause(error, "Please enter the correct [PID] first (Example: 0x0003)!");
    const auto version = platform::parseHex(fields.version);
    if (!version || fields.version.size() != 4)
        return nothingBecause(error, "Please enter the correct [Ver(BCD)] first (Example: 0110)!");
    const auto address = prefixedHex(fields.startAddress);
    if (!address)
        return nothingBecause(
            error, "Please enter the correct [Start Address] first (Example: 0x8003000)!");
    return DfuTail{*address, quint16(*version), quint16(*pid), quint16(*vid)};
}

} // namespace

bool Packager::load(const QString &path)
{
    QString error;
    bin = readImage(path, m_imageStart, &error).value_or(QByteArray());
    return bin_valid() || fail(error);
}

bool Packager::generate(const PackageFields &fields)
{
    if (!bin_valid())
        return fail("Please load valid firmware first!");
    QString name = QFileInfo(platform::nativePath(fields.firmwarePath)).fileName();
    if (name.isEmpty())
        return fail("Please enter the firmware's path first, the DFU file is named after it!");
    if (fields.outputFolder.isEmpty())
        return fail("Please select the output directory first!");
    const auto header = make_head_suffix(fields.comment);
    if (!header)
        return fail("The comment holds a character that GBK cannot encode!");
    QString error;
    const auto tail = tailOf(fields, &error);
    if (!tail)
        return fail(error);

    const SealedFile file = make_tail_suffix(*header + bin, *tail, m_crc32);
    emit crcComputed(file.crc);
    name.chop(3);
    const QString path = fields.outputFolder + '/' + name + "dfu";
    // A link of that name would take the bytes to what it names.
    if (platform::isSameFile(path, fields.firmwarePath))
        return fail(format("The DFU file {} is the firmware file!", path));
    if (!platform::replaceFile(path, file.content, &error))
        return fail(format("File save failed: {}", error));
    emit msgOut(format("Successfully generated DFU file: {}.", path));
    return true;
}

bool Packager::fail(const QString &text)
{
    emit errOut(text);
    return false;
}

} // namespace dunfire
