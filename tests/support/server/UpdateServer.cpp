#include "support/server/UpdateServer.h"

#include "platform/Format.h"

#include <QUrl>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

using platform::format;

namespace support {

namespace {

constexpr char project[] = "/vq32";

bool sendAll(int connection, const QByteArray &bytes)
{
    return send(connection, bytes.constData(), bytes.size(), MSG_NOSIGNAL) == bytes.size();
}

/// Empty when the client has gone.
QByteArray receiveSome(int connection)
{
    char buffer[4096];
    return {buffer, int(qMax<ssize_t>(0, recv(connection, buffer, sizeof buffer, 0)))};
}

} // namespace

UpdateServer::UpdateServer() : m_socket(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    auto *generic = reinterpret_cast<sockaddr *>(&address);
    socklen_t size = sizeof address;
    if (bind(m_socket, generic, size) != 0 || listen(m_socket, 8) != 0
        || getsockname(m_socket, generic, &size) != 0)
        qFatal("Cannot listen on loopback");
    m_port = ntohs(address.sin_port);

    // libcurl would send even loopback requests to a proxy that the environment names.
    qputenv("no_proxy", "127.0.0.1");
    m_thread = std::thread([this] {
        for (int client = 0; (client = accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
            m_connections.emplace_back([this, client] {
                answer(client);
                close(client);
            });
        }
        for (std::thread &connection : m_connections)
            connection.join();
    });
}

UpdateServer::~UpdateServer()
{
    release();
    shutdown(m_socket, SHUT_RDWR);
    m_thread.join();
    close(m_socket);
}

bool UpdateServer::isHolding()
{
    const std::lock_guard lock(m_mutex);
    return m_holding > 0;
}

void UpdateServer::release()
{
    const std::lock_guard lock(m_mutex);
    m_isReleased = true;
    m_released.notify_all();
}

QString UpdateServer::url() const
{
    return format("http://127.0.0.1:{}{}", m_port, project);
}

void UpdateServer::serve(const QString &path, const std::deque<Reply> &replies)
{
    const std::lock_guard lock(m_mutex);
    m_replies[format("{}/{}", project, path)] = replies;
}

QByteArray UpdateServer::description(const QString &version, const QVector<File> &files,
                                     const QString &execFileName, const QString &setupName) const
{
    QString list;
    for (const File &file : files) {
        const QString ver = file.version.isEmpty() ? "" : format("<ver>{}</ver>", file.version);
        list += format("<file><name>{}</name>{}</file>\n", file.name.toHtmlEscaped(), ver);
    }
    return format("<project><version>{}</version><setupName>{}</setupName>\n"
                  "<remoteProjectUrl>{}</remoteProjectUrl><execFileName>{}</execFileName>\n"
                  "<files>\n{}</files></project>\n",
                  version, setupName, url(), execFileName, list)
        .toUtf8();
}

UpdateServer::Reply UpdateServer::nextReply(const QString &path)
{
    const std::lock_guard lock(m_mutex);
    std::deque<Reply> &replies = m_replies[path];
    if (replies.empty())
        return {"<html>Not found</html>", 404};
    Reply reply = replies.front();
    if (replies.size() > 1)
        replies.pop_front();
    return reply;
}

void UpdateServer::answer(int connection)
{
    QByteArray request;
    while (!request.contains("\r\n\r\n")) {
        const QByteArray more = receiveSome(connection);
        if (more.isEmpty())
            return;
        request += more;
    }
    const Reply reply = nextReply(QUrl::fromPercentEncoding(request.split(' ').value(1)));
    if (reply.isHeld) {
        std::unique_lock lock(m_mutex);
        ++m_holding;
        m_released.wait(lock, [this] { return m_isReleased; });
        --m_holding;
    }
    if (reply.status == 0
        || !sendAll(connection, "HTTP/1.1 " + QByteArray::number(reply.status) + " -\r\n")
        || reply.endsInHeaders)
        return;

    const QByteArray length = QByteArray::number(qint64(reply.body.size()) * reply.repeats);
    bool isListening = sendAll(connection, reply.headers.value_or("Content-Length: " + length)
                                               + "\r\nConnection: close\r\n\r\n");
    for (int i = 0; isListening && i < reply.repeats; ++i)
        isListening = sendAll(connection, reply.body);
    if (reply.stalls)
        receiveSome(connection);
}

} // namespace support
