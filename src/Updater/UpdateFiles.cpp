// The update file by file. Nothing in the install folder changes before every download has
// succeeded, and Updater.xml changes last, so the next run finishes an update that was cut off.

#include "Updater/Update.h"

#include "Updater/Code.h"
#include "Updater/Download.h"
#include "Updater/Names.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Libraries.h"
#include "platform/Signature.h"

#include <QDateTime>
#include <QDir>

#include <algorithm>

using platform::format;
using platform::nativePath;

namespace updater {

namespace {

/// Relative, as every path of the update is: see installedPath().
QString temporaryPath(const char *folder, const QString &name)
{
    return format("{}/{}", folder, name);
}

/// Not every file system keeps times, and a file is whole without them.
void copyTimes(const QFile &source, const QString &path)
{
    QFile target(nativePath(path));
    if (!target.open(QIODevice::Append))
        return;
    for (const auto time : {QFile::FileAccessTime, QFile::FileModificationTime})
        target.setFileTime(source.fileTime(time), time);
}

/// Another install folder, or the installer's folder in Downloads, inside this one or reached by a
/// link. The Updater there trusts its own files and starts the installer that it checked.
bool liesInAnotherUpdatersFolder(const QString &name)
{
    return platform::liesBelowFolderWith(name, {lockFile, updater_config_file_name}, ".");
}

bool copyIntoPlace(const QString &from, const QString &to)
{
    constexpr qint64 pieceSize = 1 << 20;
    QFile source;
    const auto copy = [&](QIODevice &target) {
        while (!source.atEnd()) {
            const QByteArray piece = source.read(pieceSize);
            if (piece.isEmpty() || target.write(piece) != piece.size())
                return false;
        }
        // Another Updater may have fetched the first installer into a folder of Downloads since
        // the list was checked.
        return !liesInAnotherUpdatersFolder(to);
    };
    const bool copied = platform::openForReading(source, from) && platform::createFolderFor(to)
                        && platform::replaceFile(to, copy);
    if (copied)
        copyTimes(source, to);
    return copied;
}

/// Whether the file is gone. A file that was missing is, and "a.txt/." names no file to remove
/// while a.txt is still there.
bool removeFile(const QString &path)
{
    QFile::remove(nativePath(path));
    return !platform::exists(QDir::cleanPath(nativePath(path)));
}

} // namespace

const Update::Transfer Update::transfers[] = {
    {&FileChanges::add_files, temp_add_files, "Successfully downloaded resource file {}.",
     "Failed to download resource file {}!", "Successfully added resource file {}.",
     "Failed to add resource file {}!"},
    {&FileChanges::replace_files, temp_replace_files, "Successfully updated local file {}.",
     "Failed to update local file {}.", "Successfully replaced resource file {}.",
     "Failed to replace resource file {}!"},
};

bool Update::getFilesDiff()
{
    say("Checking for data differences...");
    const bool listsLocalFiles = !updatableFiles(local_xml_data).isEmpty();
    if (listsLocalFiles && updatableFiles(remote_xml_data).isEmpty())
        return fail("No sub tags found for the [files] tag in Updater.xml on the server!");
    m_changes = changesBetween(local_xml_data, remote_xml_data);
    keepOwnFilesInPlace();
    if (listsLocalFiles)
        say("File discrepancy information completed.");
    return true;
}

void Update::keepOwnFilesInPlace()
{
    // Without them Updater would not start again, and could mend nothing; Windows would refuse to
    // change a library anyway. A link of the install folder may lead to one under another name,
    // and a replacement would follow it: the server would then choose whom Updater trusts.
    const auto isKept = [this](const QString &name) {
        if (!staysInInstallFolder(name))
            return false;
        const char *why = platform::isLoadedLibrary(name)
                              ? "{} is a library that Updater runs on, so it is left as it is!"
                          : isOwnFile(name)
                              ? "{} is one of Updater's own files, so it is left as it is!"
                          : liesInAnotherUpdatersFolder(name)
                              ? "{} lies in the folder of another Updater, so it is left as it is!"
                              : nullptr;
        if (why)
            fail(format(why, installedPath(name)));
        return why != nullptr;
    };
    for (QStringList *names :
         {&m_changes.add_files, &m_changes.replace_files, &m_changes.del_files})
        names->erase(std::remove_if(names->begin(), names->end(), isKept), names->end());
}

bool Update::updateSourceFiles()
{
    say("Updating source files...");
    emit progress(18);
    // A run that was cut off leaves its downloads, which may stand where this run's must go.
    delTempFiles();
    const bool isPlaced = updateFiles(releaseAddress("source")) && updateAllFiles();
    // A download that was refused is code without a trusted signature, and is not left in the
    // install folder either.
    delTempFiles();
    if (!isPlaced)
        return break_update_xml && fail("Connection exception, please try again later!");
    update_local_xml_file();

    emit progress(100);
    execFileName = remote_xml_data.execFileName;
    if (!say("Update completed."))
        return false;
    if (!staysInInstallFolder(execFileName))
        fail(format("{} is no program of the install folder and will not be started!",
                    execFileName));
    finish(UType_Data);
    return true;
}

bool Update::updateFiles(const QString &remote_source_dir)
{
    int done = 0;
    const auto mayGoOn = [this] { return !m_operation.isCancelled() && !checkBreakConnet(); };
    const auto countEntry = [&] { emit progress(done++ * 100 / m_changes.size()); };

    const QString notAll =
        "Not every file could be downloaded and trusted, so nothing has been changed!";
    // A name that is refused fails like its download, before any file is fetched.
    bool hasAll = true;
    for (const Transfer &transfer : transfers) {
        for (const QString &name : qAsConst(m_changes.*transfer.names)) {
            if (!staysInInstallFolder(name))
                hasAll = fail(format(transfer.notDownloaded,
                                     installedPath(temporaryPath(transfer.folder, name))));
        }
    }
    if (!hasAll)
        return fail(notAll);

    for (const Transfer &transfer : transfers) {
        for (const QString &name : qAsConst(m_changes.*transfer.names)) {
            if (!mayGoOn())
                return false;
            hasAll &= download(transfer, remote_source_dir, name);
            countEntry();
        }
    }
    if (!hasAll)
        return fail(notAll);

    for (const QString &name : qAsConst(m_changes.del_files)) {
        if (!mayGoOn())
            return false;
        deleteFile(name);
        countEntry();
    }
    return !m_operation.isCancelled();
}

bool Update::checkBreakConnet()
{
    const auto document = fetchDescription(local_xml_data.remoteProjectUrl);
    break_update_xml = !document || !document->contains("remoteProjectUrl");
    return break_update_xml;
}

bool Update::download(const Transfer &transfer, const QString &source, const QString &name)
{
    const QString path = temporaryPath(transfer.folder, name);
    if (!downloadFile(addressOf(source, name), path))
        return fail(format(transfer.notDownloaded, installedPath(path)));
    say(format(transfer.downloaded, installedPath(path)));
    return mayBePutInPlace(path, name);
}

bool Update::mayBePutInPlace(const QString &download, const QString &name)
{
    QString reason;
    return !couldRunAsCode(download, name)
           || platform::hasTrustedSignature(download, trustedSignersFile, &reason)
           || fail(format("{} could run as code, but it has no valid signature and is not put in "
                          "place: {}!",
                          installedPath(name), reason));
}

void Update::deleteFile(const QString &name)
{
    const QString path = installedPath(name);
    if (!say(format("Delete local resource file {}...",
                    QFileInfo(nativePath(name)).completeBaseName())))
        return;
    if (staysInInstallFolder(name) && !liesInAnotherUpdatersFolder(name) && removeFile(name))
        say(format("Successfully deleted local resource file {}.", path));
    else
        fail(format("Failed to delete local resource file {}!", path));
}

bool Update::updateAllFiles()
{
    for (const Transfer &transfer : transfers) {
        for (const QString &name : qAsConst(m_changes.*transfer.names)) {
            const QString fileName = QFileInfo(nativePath(name)).fileName();
            if (!copyIntoPlace(temporaryPath(transfer.folder, name), name))
                return fail(format(transfer.notPlaced, fileName));
            if (!say(format(transfer.placed, fileName)))
                return false;
        }
    }
    return true;
}

void Update::update_local_xml_file()
{
    if (!say("Start downloading Updater.xml."))
        return;
    const auto document = fetchDescription(remote_xml_data.remoteProjectUrl);
    if (!document) {
        fail("Failed to download Updater.xml!");
        return;
    }
    say("Successfully downloaded Updater.xml.");
    say("Update local Updater.xml...");

    // The server may have published something else since the files were chosen.
    const auto refreshed = parseXml(*document);
    const bool isWhatWasApplied = refreshed && refreshed->version == remote_xml_data.version
                                  && refreshed->files_version == remote_xml_data.files_version;
    if (platform::replaceFile(updater_config_file_name,
                              isWhatWasApplied ? *document : remote_xml_data.document))
        say("Successfully updated the local Updater.xml.");
    else
        fail("Failed to update local Updater.xml!");
}

void Update::delTempFiles()
{
    for (const Transfer &transfer : transfers) {
        // A link goes, and not the files of the folder that it leads to.
        if (!platform::removeAll(transfer.folder))
            fail(format("Failed to delete temporary file {}!", installedPath(transfer.folder)));
    }
}

} // namespace updater
