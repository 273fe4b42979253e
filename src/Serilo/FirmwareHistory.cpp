#include "Serilo/FirmwareHistory.h"

#include "Serilo/usr_def.h"
#include "platform/Catalog.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <QFileInfo>

using platform::translatable;
using platform::translated;

namespace serilo {

namespace {

constexpr auto updateFailure = translatable("History loading failed: {}");

QString historyFile()
{
    return platform::userConfigPath(firmwareLoadPaths);
}

std::optional<QString> existingFolderOf(const QString &path)
{
    const QString folder = QFileInfo(platform::nativePath(path)).path();
    if (path.isEmpty() || !platform::exists(folder))
        return std::nullopt;
    return folder;
}

} // namespace

bool FirmwareHistory::updateFrimwareLoadHistory(const QString &path)
{
    auto lines = readLines(updateFailure);
    if (!lines)
        return false;
    lines->removeOne(path);
    lines->prepend(path);
    return writeLines(lines->mid(0, firmwareLoadPaths_showNum));
}

bool FirmwareHistory::removeFilePathFromFirmwareLoadHistory(const QString &path)
{
    auto lines = readLines(updateFailure);
    if (!lines)
        return false;
    if (lines->removeOne(path))
        return writeLines(*lines);
    // It has left the file already, but a menu may still list it.
    emit changed();
    return true;
}

bool FirmwareHistory::clear()
{
    return writeLines({});
}

std::optional<QString> FirmwareHistory::firstFirmwareLoadHistory()
{
    for (const QString &line : readLines(updateFailure).value_or(QStringList())) {
        if (auto folder = existingFolderOf(line))
            return folder;
        removeFilePathFromFirmwareLoadHistory(line);
    }
    return std::nullopt;
}

QStringList FirmwareHistory::paths()
{
    QStringList lines =
        readLines(translatable("Failed to read the history: {}")).value_or(QStringList());
    lines.removeAll({});
    lines.removeDuplicates();
    return lines;
}

std::optional<QStringList> FirmwareHistory::readLines(const char *failure)
{
    if (!platform::exists(historyFile()))
        return QStringList();
    QString reason;
    const auto content = platform::readFile(historyFile(), &reason);
    if (!content) {
        emit errorOccurred(translated(failure, reason));
        return std::nullopt;
    }
    QStringList lines = platform::splitLines(QString::fromUtf8(*content));
    for (QString &line : lines)
        line = line.trimmed();
    return lines;
}

bool FirmwareHistory::writeLines(const QStringList &lines)
{
    QString reason;
    if (!platform::createFolderFor(historyFile(), &reason)) {
        emit errorOccurred(reason);
        return false;
    }
    const QByteArray content = platform::withPlatformLineEnds(lines.join('\n').toUtf8());
    if (!platform::replaceFile(historyFile(), content, &reason)) {
        emit errorOccurred(translated(updateFailure, reason));
        return false;
    }
    emit changed();
    return true;
}

} // namespace serilo
