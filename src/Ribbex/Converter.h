#pragma once

#include "Ribbex/WordText.h"

#include <QObject>
#include <QString>

#include <optional>

namespace ribbex {

/// The user's choices for one conversion.
struct Options
{
    WordShape shape;
    Punctuation punctuation;
    QString binaryExtension = ".bin";
    bool writeFormattedText = true;
    bool writeFpgaText = true;
};

/// Turns an Intel HEX file into a binary image and up to two text files, which lie beside it.
class Converter : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /// Stops at the first failure. Each output is replaced whole or not at all, and those written
    /// before the failure stay.
    bool convert(const QString &file_name, const Options &options);

signals:
    void msgOut(const QString &text);
    void errOut(const QString &text);

private:
    void get_out_file_name(const QString &file_name, const Options &options);
    [[nodiscard]] bool canOpen(const QString &file_name);
    [[nodiscard]] bool outputsStandApart(const QString &file_name, const Options &options);
    [[nodiscard]] std::optional<QByteArray> readImage(const QString &file_name);
    [[nodiscard]] bool writeBinary(const QByteArray &image);
    [[nodiscard]] bool writeTexts(const QByteArray &image, const Options &options);
    [[nodiscard]] bool make_assic_file(const QByteArray &hex_data, const Options &options);
    [[nodiscard]] bool writeText(const QString &path, const QByteArray &text);
    bool fail(const QString &reason);

    QString file_name_out;   ///< The binary image.
    QString file_name_assic; ///< The formatted text.
    QString file_name_fpga;
};

} // namespace ribbex
