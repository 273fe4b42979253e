#pragma once

#include "Dunfire/DfuFile.h"

#include <QObject>

namespace dunfire {

/// The file maker's fields, as they were typed.
struct PackageFields
{
    QString firmwarePath;
    QString outputFolder;
    QString comment;
    QString vid;
    QString pid;
    QString version;
    QString startAddress;
};

/// The work of the file maker: holds one image and wraps it into .dfu files.
class Packager : public QObject
{
    Q_OBJECT

public:
    explicit Packager(Crc32 crc_32) : m_crc32(crc_32) {}

    /// A failure leaves no image loaded, lest an old one be saved under the new name.
    bool load(const QString &path);

    /// Where a HEX file put the loaded image; nothing for a binary file.
    [[nodiscard]] std::optional<quint32> imageStart() const { return m_imageStart; }

    bool generate(const PackageFields &fields);

signals:
    void msgOut(const QString &text);
    void errOut(const QString &text);
    void crcComputed(quint32 crc);

private:
    [[nodiscard]] bool bin_valid() const { return !bin.isEmpty(); }
    bool fail(const QString &text);

    Crc32 m_crc32;
    QByteArray bin;
    std::optional<quint32> m_imageStart;
};

} // namespace dunfire
