#pragma once

#include "Updater/FileChanges.h"
#include "platform/Lock.h"
#include "platform/Operation.h"

#include <QObject>

namespace updater {

/// Brings the install folder, which is the working directory, to the state on the update server:
/// by fetching a new installer, or file by file.
class Update : public QObject
{
    Q_OBJECT

public:
    enum UpdateType { UType_Data, UType_Install };

    /// Runs the whole check and update.
    void startApp();

    /// Ends a running update before its next step.
    void cancel() { m_operation.cancel(); }

    /// Starts the installer or the suite's main program once ready() has been emitted. Either must
    /// be signed, since the server names them. False when the user has an error line to read.
    [[nodiscard]] bool startResult();

signals:
    void msgOut(const QString &text);
    void errOut(const QString &text);
    void progress(int percent);

    /// There is nothing to compare, so the program must end.
    void fatalError(const QString &text);
    void ready(updater::Update::UpdateType type);

private:
    /// What differs between adding and replacing a file.
    struct Transfer
    {
        QStringList FileChanges::*names;
        const char *folder;
        const char *downloaded;
        const char *notDownloaded;
        const char *placed;
        const char *notPlaced;
    };
    static const Transfer transfers[2];

    bool lockInstallFolder();
    bool lockInstallerFolder(const QString &folder);
    bool parseLocalXml();
    bool parseRemoteXml();
    bool giveUp(const QString &reason);
    void compared_version();
    bool updateVersion();
    /// Downloads\<project> in the home folder; empty when the project's name is not a plain one.
    [[nodiscard]] QString installerFolder() const;
    /// Whether changing or removing the file at `path` would change one of Updater's own files, or
    /// the lock of the installer's folder, whatever name it has there.
    [[nodiscard]] bool isOwnFile(const QString &path) const;
    [[nodiscard]] QString releaseAddress(const char *folder) const;
    void finish(UpdateType type);

    bool getFilesDiff();
    void keepOwnFilesInPlace();
    bool updateSourceFiles();
    bool updateFiles(const QString &remote_source_dir);
    bool checkBreakConnet();
    bool download(const Transfer &transfer, const QString &source, const QString &name);
    bool mayBePutInPlace(const QString &download, const QString &name);
    void deleteFile(const QString &name);
    bool updateAllFiles();
    void update_local_xml_file();
    void delTempFiles();

    [[nodiscard]] bool maySafelyRun(const QString &path, const QString &shownPath);

    /// Logs a line, which is when the window can be closed, and says whether to go on.
    bool say(const QString &text);
    bool fail(const QString &reason);

    platform::OperationState m_operation;
    /// Held from the start of the work until the window goes, so that a second Updater cannot
    /// change what this one has checked before it is put in place or started.
    platform::FileLock m_lock;
    QString m_lockFailure; ///< Why the lock could not be taken, which leaves the files alone.
    /// Held from before the installer is fetched until the window goes, for the same reason.
    platform::FileLock m_installerLock;
    Description local_xml_data;
    Description remote_xml_data;
    FileChanges m_changes;
    bool break_update_xml = false;
    bool updateDone = false;
    UpdateType updateType = UType_Data;
    QString updateInstallPackagePath;
    QString execFileName;
};

} // namespace updater
