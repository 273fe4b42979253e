#include "Updater/Download.h"

#include "Updater/Description.h"
#include "Updater/Names.h"
#include "platform/Files.h"
#include "platform/Http.h"
#include "platform/Text.h"

#include <QIODevice>
#include <QUrl>

using platform::HttpReply;

namespace updater {

namespace {

constexpr int statusOk = 200;

bool store(QIODevice &file, std::string_view piece)
{
    return file.write(piece.data(), qint64(piece.size())) == qint64(piece.size());
}

InstallerResult judge(const HttpReply &reply)
{
    if (reply.status == 0)
        return InstallerResult::NoAnswer;
    if (reply.status != statusOk)
        return InstallerResult::Refused;
    if (!reply.announcedSize)
        return InstallerResult::NoSize;
    return *reply.announcedSize > 0 ? InstallerResult::Stored : InstallerResult::NotStored;
}

} // namespace

QString addressOf(const QString &base, const QString &name)
{
    return platform::nativePath(base) + '/'
           + QUrl::toPercentEncoding(platform::nativePath(name), "/");
}

std::optional<QByteArray> fetchDescription(const QString &base)
{
    QByteArray body;
    const auto keep = [&](const HttpReply &, std::string_view piece) {
        return body.append(piece.data(), int(piece.size())).size() <= largestDescription;
    };
    const HttpReply reply = platform::httpGet(addressOf(base, updater_config_file_name), keep);
    if (!reply.isComplete || !platform::decode(body, platform::utf8))
        return std::nullopt;
    return body;
}

bool downloadFile(const QString &url, const QString &path)
{
    return platform::createFolderFor(path) && platform::replaceFile(path, [&](QIODevice &file) {
               const HttpReply reply =
                   platform::httpGet(url, [&](const HttpReply &head, auto piece) {
                       return head.status == statusOk && store(file, piece);
                   });
               return reply.status == statusOk && reply.isComplete;
           });
}

InstallerResult downloadInstaller(const QString &url, const QString &path,
                                  const std::function<void(int)> &showPercent)
{
    auto verdict = InstallerResult::NotStored;
    const bool stored = platform::replaceFile(path, [&](QIODevice &file) {
        const HttpReply reply = platform::httpGet(url, [&](const HttpReply &head, auto piece) {
            if (judge(head) != InstallerResult::Stored || !store(file, piece))
                return false;
            showPercent(int(qMin<qint64>(100, file.pos() * 100 / head.announcedSize.value_or(1))));
            return true;
        });
        verdict = judge(reply);
        return verdict == InstallerResult::Stored && reply.isComplete;
    });
    return stored || verdict != InstallerResult::Stored ? verdict : InstallerResult::NotStored;
}

} // namespace updater
