#include "Ribbex/Converter.h"

#include "bytrel/bytrel.h"
#include "platform/Catalog.h"
#include "platform/Files.h"
#include "vq_ae_pkg_tolbe/cbytrel/hex386v.h"

#include <QFile>
#include <QFileInfo>

using platform::translated;

namespace ribbex {

namespace {

QString nameWithoutFolder(const QString &path)
{
    return QFileInfo(platform::nativePath(path)).fileName();
}

QString withoutExtension(const QString &path)
{
    const QString name = nameWithoutFolder(path);
    const int dot = name.lastIndexOf('.');
    return dot < 0 ? path : path.chopped(name.size() - dot);
}

} // namespace

bool Converter::convert(const QString &file_name, const Options &options)
{
    if (!canOpen(file_name))
        return false;
    get_out_file_name(file_name, options);
    if (!outputsStandApart(file_name, options))
        return false;
    const auto image = readImage(file_name);
    return image && writeBinary(*image) && writeTexts(*image, options);
}

bool Converter::outputsStandApart(const QString &file_name, const Options &options)
{
    // The extension is taken as typed, and a link may bear an output's name.
    QStringList written{file_name, file_name_out};
    if (options.writeFormattedText)
        written << file_name_assic;
    if (options.writeFpgaText)
        written << file_name_fpga;
    for (int output = 1; output < written.size(); ++output) {
        for (int earlier = 0; earlier < output; ++earlier) {
            if (platform::isSameFile(written[output], written[earlier]))
                return fail(
                    translated("The output file {} is the input file or another output file!",
                               written[output]));
        }
    }
    return true;
}

void Converter::get_out_file_name(const QString &file_name, const Options &options)
{
    const QString base = withoutExtension(file_name);
    const QString ending =
        platform::format("{}_{}bits.txt", options.shape.endianName(), options.shape.bits());
    file_name_out = base + "_data" + options.binaryExtension;
    file_name_assic = base + "_assic_" + ending;
    file_name_fpga = base + "_fpga_" + ending;
}

bool Converter::canOpen(const QString &file_name)
{
    if (file_name.isEmpty())
        return fail(translated("Please load hex file first!"));
    QFile file;
    QString reason;
    return platform::openForReading(file, file_name, &reason)
           || fail(translated("Failed to open hex file: {}!", reason));
}

std::optional<QByteArray> Converter::readImage(const QString &file_name)
{
    const auto image = hex386v::hex386file_prase(file_name);
    if (!image) {
        fail(translated("Failed to parse the file!"));
        return std::nullopt;
    }
    if (image->content.size() % 2 != 0) {
        fail(translated(
            "The length of the character string obtained after HEX conversion is not a multiple of 2!"));
        return std::nullopt;
    }
    return image->content;
}

bool Converter::writeBinary(const QByteArray &image)
{
    QString reason;
    if (platform::replaceFile(file_name_out, image, &reason))
        return true;
    emit errOut(translated("Failed to generate binary file: {0}.", reason));
    return fail(translated("File name: {}.", file_name_out));
}

bool Converter::writeTexts(const QByteArray &image, const Options &options)
{
    QByteArray hex(2 * image.size(), Qt::Uninitialized);
    if (bins2PureHexStr(image.constData(), image.size(), hex.data()) != 1)
        return fail(translated("Failed to generate unformatted HEX string file!"));
    return make_assic_file(hex, options);
}

bool Converter::make_assic_file(const QByteArray &hex_data, const Options &options)
{
    // An odd number of bytes has been refused, so only 32-bit words can fail to come out even.
    if (hex_data.size() % options.shape.digits() != 0)
        return fail(translated("Error: HEX character count is not an integer multiple of 8!"));
    if (options.writeFormattedText
        && !writeText(file_name_assic, formattedText(hex_data, options.shape, options.punctuation)))
        return false;
    return !options.writeFpgaText || writeText(file_name_fpga, fpgaText(hex_data, options.shape));
}

bool Converter::writeText(const QString &path, const QByteArray &text)
{
    if (!platform::replaceFile(path, text))
        return fail(translated("Failed to create or open file:\r\n {}!", path));
    emit msgOut(translated("{} generated successfully!", nameWithoutFolder(path)));
    return true;
}

bool Converter::fail(const QString &reason)
{
    emit errOut(reason);
    return false;
}

} // namespace ribbex
