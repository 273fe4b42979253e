#pragma once

#include <QString>
#include <QStringList>

// Names come from the server. They are judged by the rules of Windows and Linux alike.

namespace updater {

inline constexpr char updater_config_file_name[] = "Updater.xml";
/// Held while an Updater changes the install folder, which one at a time may do.
inline constexpr char lockFile[] = "Updater.lock";
inline constexpr char trustedSignersFile[] = R"(vq_config\config\trusted_signers.pem)";
/// Where downloads wait until every one of them has arrived.
inline constexpr char temp_add_files[] = "temp_add_files";
inline constexpr char temp_replace_files[] = "temp_replace_files";

/// Whether the name is a relative path to a file inside the install folder, and to no other file
/// or device on either system, without an empty part. The folders of the downloads are not the
/// server's to name.
[[nodiscard]] bool staysInInstallFolder(const QString &name);

/// Whether it is a single such name, without a separator.
[[nodiscard]] bool isPlainName(const QString &name);

/// The same for all spellings that could name one file, on a file system that ignores the case
/// and the dots and blanks at the end of a name.
[[nodiscard]] QString identityOf(const QString &name);

/// The names in the install folder of Updater's own files: its description, its lock, its signers
/// and its program. No update changes them, under these names or any other.
[[nodiscard]] QStringList ownFileNames();

/// Whether the file update must leave this entry of a description alone.
[[nodiscard]] bool isProtected(const QString &name, const QString &version);

/// The full path of a name in the install folder, which is the working directory, as the log shows
/// it. The files themselves are reached by their names relative to it, since the folder's own path
/// need not be valid text: unpacked from an archive made on another system, it names no folder
/// once it has been decoded.
[[nodiscard]] QString installedPath(const QString &name);

} // namespace updater
