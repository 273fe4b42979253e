#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <string_view>

namespace platform {

struct HttpReply
{
    int status = 0;                      ///< 0 when no server answered, also where a redirect led.
    std::optional<qint64> announcedSize; ///< The Content-Length, when it is a decimal number.
    bool isComplete = false;             ///< Whether the whole body arrived and was taken.
};

/// Takes the next piece of a body; false ends the request.
using HttpReceiver = std::function<bool(const HttpReply &reply, std::string_view piece)>;

/// A GET over http or https, with redirects followed and certificates verified. It blocks until the
/// body has ended or the server has been silent for 30 s.
[[nodiscard]] HttpReply httpGet(const QString &url, const HttpReceiver &receive);

} // namespace platform
