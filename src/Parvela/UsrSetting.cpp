#include "Parvela/UsrSetting.h"

#include "Parvela/TextFile.h"
#include "Parvela/usr_def.h"
#include "platform/Failure.h"
#include "platform/Format.h"
#include "platform/Text.h"

using platform::format;

namespace parvela {

UsrSetting::UsrSetting(QObject *parent) : QObject(parent)
{
    loadOutDirsList();
}

QStringList UsrSetting::loadOutDirsList()
{
    m_outDirsList = QStringList{defaultFolder};
    if (!platform::exists(outDirsHistoryFile()) && !outDirsHistoryFileCreate())
        return m_outDirsList;

    // Decoded leniently: one folder in another encoding must not cost the others.
    QString reason;
    if (const auto content = platform::readFile(outDirsHistoryFile(), &reason))
        m_outDirsList = platform::splitLines(QString::fromLocal8Bit(*content));
    else
        err_emit(format("Failed to read {}: {}!", outDirsHistoryFile(), reason));
    return m_outDirsList;
}

bool UsrSetting::outDirsHistoryFileCreate()
{
    if (platform::exists(outDirsHistoryFile()))
        return false;

    QString reason;
    if (!platform::createFolder(tmpFirmwareDir(), &reason))
        err_emit(format("Failed to create {}: {}!", tmpFirmwareDir(), reason));

    const auto example = platform::readFile(outDirsHFileExample, &reason);
    const bool copied = example && platform::replaceFile(outDirsHistoryFile(), *example, &reason);
    if (!copied)
        err_emit(format("Failed to copy {}: {}!", outDirsHFileExample, reason));
    return copied;
}

bool UsrSetting::updateOutDirsList(const QStringList &folders, QString *error)
{
    QString lines;
    for (const QString &folder : folders)
        lines += folder + h_file_enter;
    return store(folders, lines, error);
}

bool UsrSetting::clearOutDirsList(QString *error)
{
    return store({defaultFolder}, defaultFolder, error);
}

bool UsrSetting::store(const QStringList &folders, const QString &text, QString *error)
{
    QString failure;
    if (!writeTextFile(outDirsHistoryFile(), text, platform::ansiEncoding(), &failure)) {
        err_emit(failure);
        return platform::falseBecause(error, failure);
    }
    m_outDirsList = folders;
    return true;
}

void UsrSetting::err_emit(const QString &text)
{
    emit err_out(text);
}

} // namespace parvela
