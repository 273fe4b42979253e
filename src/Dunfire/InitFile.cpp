#include "Dunfire/InitFile.h"

#include "Dunfire/usr_def.h"
#include "platform/Failure.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <QFile>

using platform::nothingBecause;

namespace dunfire {

namespace {

/// Far more than two paths take.
constexpr qint64 largestFile = 1 << 20;

QString existingPath(const QString &line)
{
    const QString path = line.trimmed();
    return !path.isEmpty() && platform::exists(path) ? path : ".\\";
}

} // namespace

std::optional<InitFile> InitFile::load(QString *error)
{
    // Opened for writing too, so that the user hears at the start that nothing can be saved.
    QFile file(platform::nativePath(fileInitPath));
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return nothingBecause(error, file.errorString());
    const auto text = platform::decode(file.read(largestFile), platform::ansiEncoding());
    if (!text)
        return nothingBecause(error, "The file is not in the system's encoding");

    const QStringList lines = platform::splitLines(*text);
    bool isNumber = false;
    const int verify = lines.value(2).toInt(&isNumber);
    if (!isNumber)
        return nothingBecause(error, "The third line is missing or not a number");
    return InitFile{existingPath(lines[0]), existingPath(lines[1]), verify == 1};
}

bool InitFile::save(QString *error) const
{
    const QString text = dfuFilePath + '\n' + binOutPath + '\n' + (verify ? '1' : '0');
    const auto content = platform::encode(text, platform::ansiEncoding());
    if (!content)
        return platform::falseBecause(error, "The system's encoding cannot hold the path");
    return platform::replaceFile(fileInitPath, platform::withPlatformLineEnds(*content), error);
}

} // namespace dunfire
