#include "platform/Http.h"

#include "support/Testing.h"
#include "support/server/UpdateServer.h"

#include <QProcess>
#include <QScopeGuard>

using namespace support;

namespace {

struct Http : testing::Test
{
    platform::HttpReply get(const QString &url)
    {
        body.clear();
        return platform::httpGet(url, [this](const auto &, std::string_view piece) {
            body.append(piece.data(), int(piece.size()));
            return true;
        });
    }

    UpdateServer server;
    QByteArray body;
};

TEST_F(Http, FollowsARedirectAndGivesOnlyTheLastBody)
{
    const QByteArray content = randomBytes(1 << 20);
    server.serve("old", {{"moved", 302, "Location: new\r\nContent-Length: 5"}});
    server.serveFile("new", content);
    const auto reply = get(server.url() + "/old");
    EXPECT_TRUE(reply.isComplete);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.announcedSize, content.size());
    EXPECT_EQ(body, content);
}

TEST_F(Http, RefusesOtherProtocolsAndEndlessRedirects)
{
    server.serve("loop", {{"", 302, "Location: loop"}});
    for (const QString &url : {"file://" + writeFile("secret", "secret"), server.url() + "/loop"}) {
        EXPECT_FALSE(get(url).isComplete) << url.toStdString();
        EXPECT_EQ(body, "");
    }
}

TEST_F(Http, RefusesACertificateThatNobodyVouchesFor)
{
    runTool("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1",
                        "-keyout", "key.pem", "-out", "own.pem"});
    QProcess tls;
    tls.start("openssl", {"s_server", "-www", "-no_dhe", "-accept", "127.0.0.1:0", "-cert",
                          "own.pem", "-key", "key.pem"});
    const auto stop = qScopeGuard([&] {
        tls.kill();
        tls.waitForFinished();
    });
    while (!tls.canReadLine())
        ASSERT_TRUE(tls.waitForReadyRead(-1));
    const QString url = "https://" + tls.readLine().trimmed().split(' ').last();

    EXPECT_EQ(get(url).status, 0);
    // The certificate is the only thing in the way.
    EXPECT_NE(runTool("curl", {"-q", "-sS", "--cacert", "own.pem", url}), "");
}

} // namespace
