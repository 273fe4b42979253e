#pragma once

#include <QByteArray>
#include <QStringList>

#include <optional>

// Numbers as Serilo shows them and as its user types them. The readers leave a line for the log in
// `error` when they refuse a text.

namespace serilo {

/// Such as 0x800a000.
[[nodiscard]] QString lowerHex(quint32 value);

/// Such as 0X800A000, and -0X1.
[[nodiscard]] QString upperHex(qint64 value);

[[nodiscard]] std::optional<quint32> readHexNumber(const QString &text, QString *error);

/// Bytes from an address on, or pages from a page on.
struct Range
{
    quint32 first = 0;
    quint32 count = 0;
};

struct ReadRequest
{
    Range bytes;
    QString typedAddress;
};

/// "0x8000000, 10"
[[nodiscard]] std::optional<ReadRequest> readAddressAndLength(const QString &text, QString *error);

/// "0, 1"
[[nodiscard]] std::optional<Range> readPageRange(const QString &text, QString *error);

struct SectorList
{
    QByteArray numbers;
    QString shown; ///< Such as ['3', '4'].
};

/// "1, [3, 4]", where the first number is the count less one.
[[nodiscard]] std::optional<SectorList> readSectorList(const QString &text, QString *error);

} // namespace serilo
