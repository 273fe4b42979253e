#include "platform/Http.h"

#include "platform/Clock.h"

#include <QUrl>

#include <curl/curl.h>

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

    [[nodiscard]] HttpReply reply() const
    {
        long status = 0;
        curl_off_t size = -1;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
        return {int(status), size < 0 ? std::nullopt : std::optional<qint64>(size)};
    }
};

size_t onHeader(char *data, size_t, size_t size, Transfer *transfer)
{
    // A redirect has headers of its own, and more may follow a body.
    const QByteArray line(data, int(size));
    if (line.startsWith("HTTP/"))
        transfer->hasAllHeaders = false;
    else if (line == "\r\n" || line == "\n")
        transfer->hasAllHeaders = true;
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
    return reply;
}

} // namespace platform
