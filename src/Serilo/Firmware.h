#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Firmware images and their files. `error` gets a line for the log.

namespace serilo {

struct Firmware
{
    quint32 start = 0;
    QByteArray bytes;
};

/// The data browser holds an image as text, which takes many times its size.
inline constexpr qint64 largestFirmware = 16 << 20;

/// Whether that many bytes from `start` on all have a 32-bit address.
[[nodiscard]] bool fitsAddressSpace(quint32 start, qint64 size, QString *error);

enum class FileFormat { Binary, IntelHex };

/// By the last three characters of the path.
[[nodiscard]] std::optional<FileFormat> formatOf(const QString &path);

[[nodiscard]] std::optional<Firmware> readHexFile(const QString &path, QString *error);
[[nodiscard]] std::optional<Firmware> readBinaryFile(const QString &path, quint32 start,
                                                     QString *error);

[[nodiscard]] bool writeFirmwareFile(const QString &path, const Firmware &firmware,
                                     FileFormat format, QString *error);

} // namespace serilo
