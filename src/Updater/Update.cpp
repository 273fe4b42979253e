// The check, the installer, and the start of what has been fetched.

#include "Updater/Update.h"

#include "Updater/Download.h"
#include "Updater/Names.h"
#include "platform/Desktop.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Signature.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>

using platform::format;
using platform::joinPath;

namespace updater {

void Update::startApp()
{
    const platform::OperationGuard guard(m_operation);
    if (guard && parseLocalXml() && parseRemoteXml())
        compared_version();
}

bool Update::parseLocalXml()
{
    if (!say("Parsing local Updater.xml..."))
        return false;
    if (!QFileInfo(updater_config_file_name).isFile())
        return giveUp("Updater.xml not found in local project directory!");
    if (!platform::canNameWorkingDirectory())
        return fail(format("The path of the install folder {} is not valid text, so nothing is "
                           "changed: rename the folder!",
                           QDir::currentPath()));
    // Only now is this known to be an install folder, which the lock file may join.
    if (!lockInstallFolder())
        return false;
    const auto document = platform::readFile(updater_config_file_name, nullptr, largestDescription);
    const auto description = document ? parseXml(*document) : std::nullopt;
    if (!description)
        return giveUp("Failed to parse local Updater.xml file!");
    local_xml_data = *description;
    return say("The parsing of the local Updater.xml has been completed.");
}

bool Update::lockInstallFolder()
{
    QString reason;
    switch (m_lock.tryLock(lockFile, &reason)) {
    case platform::FileLock::Result::Taken:
        return true;
    case platform::FileLock::Result::HeldByAnother:
        return fail(
            "Another Updater is changing this install folder, so this one changes nothing!");
    case platform::FileLock::Result::Failed:
        break;
    }
    // A folder that this user may not change can still get its installer, which goes to Downloads.
    m_lockFailure =
        format("Failed to lock the install folder with {}: {}!", installedPath(lockFile), reason);
    return true;
}

bool Update::lockInstallerFolder(const QString &folder)
{
    // Every install folder of the project fetches its installer into this folder.
    const QString path = joinPath(folder, lockFile);
    QString reason;
    switch (m_installerLock.tryLock(path, &reason)) {
    case platform::FileLock::Result::Taken:
        return true;
    case platform::FileLock::Result::HeldByAnother:
        return fail(format("Another Updater is fetching an installer into {}, so this one fetches "
                           "none!",
                           folder));
    case platform::FileLock::Result::Failed:
        break;
    }
    return fail(format("Failed to lock the folder of the installer with {}: {}!", path, reason));
}

bool Update::parseRemoteXml()
{
    if (!say("Getting Updater.xml on the server side..."))
        return false;
    const auto document = fetchDescription(local_xml_data.remoteProjectUrl);
    if (!document || !document->contains("remoteProjectUrl"))
        return giveUp("Failed to get Updater.xml from the server!");
    if (!say("Parsing Updater.xml on the server side..."))
        return false;
    const auto description = parseXml(*document);
    if (!description)
        return giveUp("Failed to parse Updater.xml on server!");
    remote_xml_data = *description;
    return say("Parsing Updater.xml on the server side completed.");
}

void Update::compared_version()
{
    if (!say("Compare the data used for updates..."))
        return;
    if (isNewer(remote_xml_data.version, local_xml_data.version)) {
        updateVersion();
    } else if (!getFilesDiff()) {
        fail("An error occurred during the comparison of file information!");
    } else if (m_changes.size() == 0) {
        say("No files found that need to be updated.");
    } else if (!m_lockFailure.isEmpty()) {
        fail(m_lockFailure);
    } else if (updateSourceFiles()) {
        update_local_xml_file();
        say("Data update completed, please click [OK] to restart the software.");
    }
}

bool Update::updateVersion()
{
    say("Start downloading software installation package...");
    const QString &setupName = remote_xml_data.setupName;
    const QString folder = installerFolder();
    const QString path = joinPath(folder, setupName);
    if (!isPlainName(setupName) || folder.isEmpty())
        return fail(format("Failed to download package {}!", setupName));
    // The suite may have been unpacked in Downloads, where an installer would replace its files.
    // No request is made, so the user must hear that the network is not to blame.
    if (platform::liesWithin(path, ".")) {
        fail(format("Failed to download package {}!", setupName));
        return fail(format("The installer {} would be written into the install folder!", path));
    }
    // In the place of the folder's lock, it would leave the lock that this run holds on a file
    // without a name, and a second run would lock the installer and fetch its own over it.
    if (identityOf(setupName) == identityOf(lockFile) || isOwnFile(path)) {
        fail(format("Failed to download package {}!", setupName));
        return fail(format("The installer {} would replace a file of Updater's own!", path));
    }

    if (QString reason; !platform::createFolder(folder, &reason))
        return fail(format("Failed to create folder {}: {}!", folder, reason));
    if (!lockInstallerFolder(folder) || !say("Start downloading installation package..."))
        return false;

    const auto showPercent = [this](int percent) { emit progress(percent); };
    switch (downloadInstaller(addressOf(releaseAddress("app"), setupName), path, showPercent)) {
    case InstallerResult::NoAnswer:
        return fail(
            format("Failed to connect to the server to download software package {}!", setupName));
    case InstallerResult::Refused:
        return fail(format("Failed to download package {}!", setupName));
    case InstallerResult::NoSize:
        return fail(format("Unable to find path {} on the server!", path));
    case InstallerResult::NotStored:
        return fail(format("Failed to download package {} from the server to the local location!",
                           setupName));
    case InstallerResult::Stored:
        break;
    }
    updateInstallPackagePath = path;
    finish(UType_Install);
    say(format("The installation package has been downloaded to {}.", folder));
    say("Please click the [Install] button to start installing the new version of the software!");
    return true;
}

QString Update::installerFolder() const
{
    const QString project =
        remote_xml_data.remoteProjectUrl.section('/', -1, -1, QString::SectionSkipEmpty);
    return isPlainName(project) ? joinPath(QDir::homePath(), R"(Downloads\)" + project) : QString();
}

bool Update::isOwnFile(const QString &path) const
{
    QStringList files = ownFileNames() << QCoreApplication::applicationFilePath();
    if (const QString folder = installerFolder(); !folder.isEmpty())
        files << joinPath(folder, lockFile);
    return std::any_of(files.begin(), files.end(),
                       [&](const QString &file) { return platform::isSameFile(path, file); });
}

QString Update::releaseAddress(const char *folder) const
{
    return format("{}/{}/{}", remote_xml_data.remoteProjectUrl, remote_xml_data.version, folder);
}

void Update::finish(UpdateType type)
{
    updateDone = true;
    updateType = type;
    emit ready(type);
}

bool Update::startResult()
{
    if (!updateDone || m_operation.isRunning())
        return false;
    const bool isInstaller = updateType == UType_Install;
    if (!isInstaller && !staysInInstallFolder(execFileName))
        return true;

    // A program that this update did not touch may have come with an earlier one, or be a file
    // that the system runs by its name; the server names it either way.
    const QString path = isInstaller ? updateInstallPackagePath : execFileName;
    const QString shownPath = isInstaller ? path : installedPath(execFileName);
    if (!maySafelyRun(path, shownPath))
        return false;
    QString reason;
    return platform::startProgram(path, &reason)
           || fail(format("Failed to start {}: {}!", shownPath, reason));
}

bool Update::maySafelyRun(const QString &path, const QString &shownPath)
{
    if (QString reason; !platform::hasTrustedSignature(path, trustedSignersFile, &reason))
        return fail(
            format("{} has no valid signature and was not started: {}!", shownPath, reason));
    // A download carries no permission to run. Should this fail, starting it says so.
    QFile file(platform::nativePath(path));
    file.setPermissions(file.permissions() | QFile::ExeOwner);
    return true;
}

bool Update::say(const QString &text)
{
    if (!m_operation.isCancelled())
        emit msgOut(text);
    return !m_operation.isCancelled();
}

bool Update::fail(const QString &reason)
{
    emit errOut(reason);
    return false;
}

bool Update::giveUp(const QString &reason)
{
    emit fatalError(reason);
    return false;
}

} // namespace updater
