#include "platform/Http.h"

#include "platform/Clock.h"

#include <QUrl>

#include <curl/curl.h>

#include <algorithm>
#include <memory>

namespace platform {

namespace {

constexpr qint64 longestSilenceMs = 30'000;

struct Transfer
{
    CURL *curl;
    const HttpReceiver &receive;
    QDeadlineTimer silence = deadlineAfter(longestSilenceMs);
    bool hasAllHeaders = false;
    std::optional<qint64> announcedSize = std::nullopt;

    [[nodiscard]] HttpReply reply() const
    {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        return {int(status), announcedSize};
    }
};

/// libcurl reads as much of the value as makes a number, so it takes "0x10" for 0.
std::optional<qint64> decimalOf(const QByteArray &text)
{
    bool isNumber = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
    const qint64 value = isNumber ? text.toLongLong(&isNumber) : 0;
    return isNumber ? std::optional<qint64>(value) : std::nullopt;
}

size_t onHeader(char *data, size_t, size_t size, Transfer *transfer)
{
    // A redirect has headers of its own, and more may follow a body.
    constexpr char lengthField[] = "content-length:";
    const QByteArray line(data, int(size));
    if (line.startsWith("HTTP/")) {
        transfer->hasAllHeaders = false;
        transfer->announcedSize.reset();
    } else if (line == "\r\n" || line == "\n") {
        transfer->hasAllHeaders = true;
    } else if (line.toLower().startsWith(lengthField)) {
        transfer->announcedSize = decimalOf(line.mid(int(sizeof lengthField) - 1).trimmed());
    }
    transfer->silence = deadlineAfter(longestSilenceMs);
    return size;
}

size_t onBody(char *data, size_t, size_t size, Transfer *transfer)
{
    const bool taken = transfer->receive(transfer->reply(), {data, size});
    transfer->silence = deadlineAfter(longestSilenceMs);
    return taken ? size : 0;
}

/// libcurl calls this about once a second even when nothing arrives.
int onProgress(Transfer *transfer, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return transfer->silence.hasExpired() ? 1 : 0;
}

} // namespace

HttpReply httpGet(const QString &url, const HttpReceiver &receive)
{
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(),
                                                                     curl_easy_cleanup);
    CURL *curl = handle.get();
    if (!curl || curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https") != CURLE_OK)
        return {};

    Transfer transfer{curl, receive};
    curl_easy_setopt(curl, CURLOPT_URL, QUrl(url).toEncoded().constData());
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_SSL_OPTIONS, long(CURLSSLOPT_NATIVE_CA));
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, 256L * 1024);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

    const CURLcode result = curl_easy_perform(curl);
    HttpReply reply = transfer.reply();
    // libcurl takes a reply that breaks off in its headers for a whole one with an empty body.
    reply.isComplete = result == CURLE_OK && transfer.hasAllHeaders;
    // A redirect to a server that did not answer leaves the redirect's own status behind.
    constexpr int redirects = 3;
    if (!reply.isComplete && reply.status / 100 == redirects)
        reply.status = 0;
    return reply;
}

} // namespace platform
