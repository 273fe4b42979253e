#include "Parvela/TextFile.h"

#include "Parvela/usr_def.h"
#include "platform/Failure.h"
#include "platform/Format.h"
#include "platform/Text.h"

namespace parvela {

bool writeTextFile(const QString &path, const QString &text, const QByteArray &encoding,
                   QString *error)
{
    const auto content = platform::encode(QString(text).replace(h_file_enter, "\r\n"), encoding);
    QString reason = "The text has characters that the file's encoding cannot hold";
    return (content && platform::replaceFile(path, *content, &reason))
           || platform::falseBecause(error,
                                     platform::format("Failed to write {}:\n{}!", path, reason));
}

} // namespace parvela
