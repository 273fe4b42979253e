#pragma once

#include <QHash>
#include <QStringList>

#include <optional>

namespace updater {

inline constexpr qint64 largestDescription = 16 << 20;

/// What an Updater.xml says about one state of the install folder.
struct Description
{
    QString version;
    QString setupName;
    QString remoteProjectUrl;
    QString execFileName;
    QStringList files;                     ///< In the document's order, each once.
    QHash<QString, QString> files_version; ///< By the file's name.
    QByteArray document;                   ///< The bytes that all this was read from.
};

/// Nothing when the document is not UTF-8 text, is not well-formed, is absurdly nested or lacks an
/// element or a text, or when the suite's version is not a dotted number.
[[nodiscard]] std::optional<Description> parseXml(const QByteArray &document);

/// Dotted numbers compare number by number, any other versions as text.
[[nodiscard]] bool isNewer(const QString &version, const QString &than);

} // namespace updater
