#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QFile;
class QStringList;
class QIODevice;

// Paths and files. Every function here takes paths written with either separator, and leaves the
// system's own text in `error` when it fails. That holds for the relative paths that the programs
// write and read from their files; a path from the root, as a file dialog gives it, is this
// system's own and is used as it stands.

namespace platform {

/// The path as Qt and this system take it: the one place where backslashes are understood. A path
/// from the root is already this system's own, whose backslashes on Linux belong to names.
[[nodiscard]] QString nativePath(const QString &path);

/// A file in a folder, joined with the platform's separator.
[[nodiscard]] QString joinPath(const QString &folder, const QString &name);

/// A path below the suite's per-user folder, "AppData\VQ\VQ Config" in the home folder.
[[nodiscard]] QString userConfigPath(const QString &relativePath);

/// Whether the working directory's path, taken as text, leads back to it. It may not: a name that
/// is not valid text in the system's encoding, as from an archive made on another system, is
/// decoded into the name of another folder, and Qt reaches some files by that path even when it is
/// given a relative one.
[[nodiscard]] bool canNameWorkingDirectory();

/// The path by which the system finds exactly this place when it starts a program or loads a
/// library: a bare or relative name would be looked for along a search path. Windows gets the full
/// path. Elsewhere a relative one starts with "./" and stays relative, since the working
/// directory's own path need not be valid text, and then names another folder once decoded.
[[nodiscard]] QString explicitPath(const QString &path);

/// The program's own executable, and the folder it lies in, by paths that reach them now: the full
/// paths where they are valid text; otherwise their paths from the working directory, as from the
/// install folder, since the full ones would name another place. Where neither is text, the full
/// one all the same, in which nothing is found.
[[nodiscard]] QString programFile();
[[nodiscard]] QString programFolder();

/// Whether there is a file or a folder of that name.
[[nodiscard]] bool exists(const QString &path);

/// Creates a folder with its missing parents; true also when it was there.
[[nodiscard]] bool createFolder(const QString &path, QString *error = nullptr);

/// Creates the folder in which the file `path` is to lie.
[[nodiscard]] bool createFolderFor(const QString &path, QString *error = nullptr);

/// Removes a file, or a folder with all that it holds; a link is removed, not followed. True also
/// when there was nothing to remove.
[[nodiscard]] bool removeAll(const QString &path, QString *error = nullptr);

/// Whether replacing the file `written` would change the file `other`: links are followed, as a
/// replacement follows them, and so are the folders of both.
[[nodiscard]] bool isSameFile(const QString &written, const QString &other);

/// Whether a file or folder, which need not exist yet, is `folder` or lies inside it, however
/// either is spelled: links, case and other names of one folder included. A path that is not valid
/// text counts as inside, since where it points cannot be told.
[[nodiscard]] bool liesWithin(const QString &path, const QString &folder);

/// Whether replacing the file `path` would change a file in a folder that holds a file of one of
/// the `names`, or in a folder below one: from the file's own folder up to `top`, which is left
/// out, or to the root for a file outside `top`. Links are followed, as a replacement follows them.
[[nodiscard]] bool liesBelowFolderWith(const QString &path, const QStringList &names,
                                       const QString &top);

[[nodiscard]] bool openForReading(QFile &file, const QString &path, QString *error = nullptr);

/// More than any file that the suite has reason to hold in memory.
inline constexpr qint64 largestReadableFile = 256 << 20;

/// The whole file; nothing when it holds more than `sizeLimit` bytes.
[[nodiscard]] std::optional<QByteArray> readFile(const QString &path, QString *error = nullptr,
                                                 qint64 sizeLimit = largestReadableFile);

/// Creates or replaces a file with what `write` puts into the device, whole or not at all: when
/// `write` gives false, the disk is full or the process is killed, the old content stays. A
/// replaced file keeps its permissions.
[[nodiscard]] bool replaceFile(const QString &path, const std::function<bool(QIODevice &)> &write,
                               QString *error = nullptr);

[[nodiscard]] bool replaceFile(const QString &path, const QByteArray &content,
                               QString *error = nullptr);

} // namespace platform
