#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

#include <condition_variable>
#include <deque>
#include <list>
#include <mutex>
#include <optional>
#include <thread>

namespace support {

/// A real HTTP server on loopback. It answers each connection on a thread of its own, since
/// Updater's requests block, and a reply that is held must not keep other clients waiting.
class UpdateServer
{
public:
    struct Reply
    {
        QByteArray body;
        int status = 200;                       ///< 0 closes the connection without a word.
        std::optional<QByteArray> headers = {}; ///< In place of the true Content-Length.
        bool stalls = false;                    ///< Keeps the connection open after the body.
        int repeats = 1;                        ///< For a body too large to hold.
        bool endsInHeaders = false;             ///< Closes the connection after the status line.
        bool isHeld = false;                    ///< Waits for release() before it answers.
    };

    struct File
    {
        QString name;
        QString version;
    };

    UpdateServer();
    ~UpdateServer();
    Q_DISABLE_COPY_MOVE(UpdateServer)

    /// The project's address. Paths are relative to it, and one that is not served gets a 404.
    [[nodiscard]] QString url() const;

    /// Gives these replies in turn, and the last one from then on.
    void serve(const QString &path, const std::deque<Reply> &replies);
    void serveFile(const QString &path, const QByteArray &body) { serve(path, {Reply{body}}); }

    /// Whether a client waits for a reply that is held.
    [[nodiscard]] bool isHolding();

    /// Lets every held reply go, those to come included.
    void release();

    /// An Updater.xml that points to this server.
    [[nodiscard]] QByteArray description(const QString &version, const QVector<File> &files = {},
                                         const QString &execFileName = "serilo",
                                         const QString &setupName = "setup") const;

private:
    void answer(int connection);
    Reply nextReply(const QString &path);

    int m_socket;
    quint16 m_port = 0;
    std::mutex m_mutex;
    QHash<QString, std::deque<Reply>> m_replies;
    std::condition_variable m_released;
    bool m_isReleased = false;
    int m_holding = 0;
    std::list<std::thread> m_connections; ///< Only the accepting thread touches it.
    std::thread m_thread;
};

} // namespace support
