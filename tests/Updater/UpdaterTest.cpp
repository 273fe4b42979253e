#include "Updater/Updater.h"

#include "Updater/Names.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "support/Sandbox.h"
#include "support/Widgets.h"
#include "support/server/UpdateServer.h"

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBrowser>

using namespace support;
using platform::exists;
using testing::Contains;
using testing::Not;
using Reply = UpdateServer::Reply;

namespace {

const QByteArray program = "#!/bin/sh\n: > started\nexit\n";

/// Makes a key whose certificate is NAME.pem.
void makeSigner(const QString &name)
{
    runTool("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=Publisher",
                        "-set_serial", "1", "-keyout", name + ".key", "-out", name + ".pem"});
}

QByteArray signedBy(const QString &name, const QByteArray &content)
{
    return content
           + runTool("openssl",
                     {"cms", "-sign", "-binary", "-in", writeFile("unsigned", content), "-signer",
                      name + ".pem", "-inkey", name + ".key", "-outform", "PEM"});
}

void trust(const QString &name)
{
    writeFile(platform::nativePath(updater::trustedSignersFile), readFile(name + ".pem"));
}

class Updater : public testing::Test
{
protected:
    /// An install folder with two files, and a release that replaces one, drops one and adds one.
    Updater()
    {
        writeFile("serilo", "old");
        writeFile("gone.txt", "old");
        writeFile("Updater.xml", installed);
        server.serveFile("Updater.xml", published);
        server.serveFile("1.0/source/serilo", program);
        server.serveFile("1.0/source/新 dir/a#<b>.txt", "new");
    }

    /// Shows a new window and returns when it has done its work. `onLine` sees the log grow.
    void update(const std::function<void(const QString &)> &onLine = [](const QString &) {})
    {
        window.emplace();
        auto &pane = child<QTextBrowser>(*window, "tbMsg");
        QObject::connect(&pane, &QTextBrowser::textChanged,
                         [&pane, onLine] { onLine(pane.toPlainText()); });
        window->show();
        // The work runs within one slot, so this wait cannot end in the middle of it.
        ASSERT_TRUE(platform::waitUntil([&] { return !pane.document()->isEmpty(); }, 3'600'000));
    }

    void publishInstaller(const Reply &reply, const QString &setupName = "setup")
    {
        server.serveFile("Updater.xml", server.description("1.1", {}, "serilo", setupName));
        server.serve("1.1/app/" + setupName, {reply});
    }

    [[nodiscard]] QStringList log() const { return linesOf(*window, "tbMsg"); }

    /// The button's text; empty while it is hidden.
    [[nodiscard]] QString offer() const
    {
        const auto &button = child<QPushButton>(*window, "btnInstall");
        return button.isHidden() ? QString() : button.text();
    }

    void expectStart()
    {
        click(*window, "btnInstall");
        EXPECT_FALSE(window->isVisible());
        EXPECT_TRUE(platform::waitUntil([] { return exists("started"); }, 60'000));
    }

    void expectNoStart(const QString &reason)
    {
        click(*window, "btnInstall");
        EXPECT_TRUE(window->isVisible());
        EXPECT_THAT(log().last(), HasText(reason));
    }

    void expectNothingChanged() const
    {
        EXPECT_EQ(readFile("serilo"), "old");
        EXPECT_EQ(readFile("gone.txt"), "old");
        EXPECT_EQ(readFile("Updater.xml"), installed);
        EXPECT_FALSE(exists("新 dir"));
        EXPECT_THAT(log(), Not(Contains("[ msg ]: Update completed.")));
        EXPECT_EQ(offer(), "");
    }

    void expectUpdated() const
    {
        EXPECT_EQ(readFile("serilo"), program);
        EXPECT_EQ(readFile("新 dir/a#<b>.txt"), "new");
        EXPECT_EQ(readFile("Updater.xml"), published);
        EXPECT_FALSE(exists("gone.txt"));
    }

    UpdateServer server;
    const QByteArray installed =
        server.description("1.0", {{"serilo", "1.0.9"}, {"gone.txt", "1"}});
    const QByteArray published =
        server.description("1.0", {{"serilo", "1.0.10"}, {R"(新 dir\a#<b>.txt)", "1"}}, "./SERILO");
    const QString downloads = QDir::homePath() + "/Downloads/vq32";
    std::optional<updater::Updater> window;
};

} // namespace

TEST_F(Updater, AddsReplacesAndDeletesFilesOnce)
{
    QFile::setPermissions("serilo", QFile::permissions("serilo") | QFile::ExeOwner);
    update();
    expectUpdated();
    EXPECT_TRUE(QFileInfo("serilo").isExecutable());
    EXPECT_FALSE(exists("temp_add_files") || exists("temp_replace_files"));
    EXPECT_THAT(log(), Contains("[ msg ]: Successfully added resource file a#<b>.txt."));
    EXPECT_THAT(log(), Contains("[ msg ]: Update completed."));
    EXPECT_THAT(log(), Not(Contains(HasText("[ err ]"))));
    EXPECT_EQ(child<QProgressBar>(*window, "pgb").value(), 100);
    EXPECT_EQ(offer(), "OK");
    expectNoStart("no valid signature");

    update();
    EXPECT_EQ(log().last(), "[ msg ]: No files found that need to be updated.");
    EXPECT_EQ(offer(), "");
}

TEST_F(Updater, StartsAMainProgramThatItDidNotTouch)
{
    server.serveFile("Updater.xml", server.description("1.0", {{"serilo", "1.0.9"}}));
    update();
    expectNoStart("Failed to start");
    writeFile("serilo", program);
    QFile::setPermissions("serilo", QFile::ReadOwner | QFile::ExeOwner);
    expectStart();
}

TEST_F(Updater, StartsAReplacedMainProgramOnlyWhenATrustedSignerSignedIt)
{
    makeSigner("publisher");
    trust("publisher");
    server.serveFile("Updater.xml", server.description("1.0", {{"serilo", "2"}}));
    update();
    expectNoStart("not signed");

    server.serveFile("Updater.xml", server.description("1.0", {{"serilo", "3"}}));
    server.serveFile("1.0/source/serilo", signedBy("publisher", program));
    update();
    expectStart();
}

TEST_F(Updater, CountsAMissingFileAsDeletedAndReportsOneThatStays)
{
    const auto failedDeletion = Contains(HasText("[ err ]: Failed to delete local resource file"));
    QFile::remove("gone.txt");
    update();
    EXPECT_THAT(log(), Not(failedDeletion));

    writeFile("Updater.xml", installed);
    writeFile("gone.txt/mine", "mine");
    update();
    EXPECT_THAT(log(), failedDeletion);
    EXPECT_EQ(readFile("gone.txt/mine"), "mine");
    EXPECT_EQ(offer(), "OK");
}

TEST_F(Updater, ChangesNothingWhenADownloadFails)
{
    const ClockSpeed speed(30);
    Reply cutInHeaders{program};
    cutInHeaders.endsInHeaders = true;
    server.serve("1.0/source/moved", {cutInHeaders});
    const Reply failures[] = {
        {"not found", 404},
        {"", 0},
        cutInHeaders,
        {"", 302, "Location: moved"},
        {"short", 200, "Content-Length: 99"},
        {"stalls", 200, "Content-Length: 99", true},
        {"", 302,
         "Location: file://"
             + QDir::current().filePath("gone.txt").toUtf8().toPercentEncoding("/")},
    };
    for (const Reply &failure : failures) {
        server.serve("1.0/source/serilo", {failure});
        update();
        EXPECT_THAT(log(), Contains(HasText("[ err ]: Failed to update local file ")));
        expectNothingChanged();
    }
}

TEST_F(Updater, ChangesNothingWhenTheConnectionIsLostOrTheServerListsNoFile)
{
    server.serve("Updater.xml", {{published}, {published}, {"", 0}});
    update();
    EXPECT_EQ(log().last(), "[ err ]: Connection exception, please try again later!");
    expectNothingChanged();

    server.serveFile("Updater.xml", server.description("1.0"));
    update();
    EXPECT_EQ(log().last(),
              "[ err ]: An error occurred during the comparison of file information!");
    expectNothingChanged();
}

TEST_F(Updater, DoesNotCompleteWhenAFileCannotBePutInPlace)
{
    writeFile("新 dir", "a file in the folder's place");
    update();
    EXPECT_EQ(log().last(), "[ err ]: Failed to add resource file a#<b>.txt!");
    EXPECT_EQ(readFile("Updater.xml"), installed);
    EXPECT_EQ(offer(), "");
}

TEST_F(Updater, NeverLeavesTheInstallFolder)
{
    writeFile("../outside", "mine");
    server.serveFile("1.0/outside", "theirs");
    server.serveFile("1.0/source/a/CON.txt", "theirs");
    server.serveFile("Updater.xml",
                     server.description("1.0", {{R"(..\outside)", "1"}, {"a/CON.txt", "1"}}));
    update();
    expectNothingChanged();
    for (const char *refused : {"temp_add_files/../outside!", "a/CON.txt!"}) {
        EXPECT_THAT(log(), Contains(testing::AllOf(HasText("[ err ]: Failed to download resource"),
                                                   HasText(refused))));
    }

    // A download's folder is not the server's to name, lest one entry's bytes become another's.
    server.serveFile(
        "Updater.xml",
        server.description("1.0", {{"serilo", "1.0.10"}, {"temp_replace_files/serilo", "1"}}));
    update();
    expectNothingChanged();
    EXPECT_FALSE(exists("temp_replace_files"));

    writeFile("Updater.xml", server.description("1.0", {{"serilo", "1"}, {"../outside", "1"}}));
    server.serveFile("Updater.xml", server.description("1.0", {{"serilo", "1"}}, "../outside"));
    update();
    EXPECT_THAT(log(), Contains(HasText("Failed to delete local resource file")));
    EXPECT_EQ(readFile("../outside"), "mine");
    EXPECT_THAT(log(),
                Contains(HasText("[ err ]: ../outside is no program of the install folder")));
    click(*window, "btnInstall");
    EXPECT_FALSE(window->isVisible());
}

TEST_F(Updater, ReadsTheServersDescriptionAsUtf8WhateverItDeclares)
{
    // In UTF-16 without a byte-order mark, ASCII and the lone surrogate D880 are valid UTF-8 too,
    // and a comment can carry the word that a quick look for a description finds.
    const auto utf16be = [](const QString &text) {
        QByteArray bytes;
        for (const QChar unit : text)
            bytes.append(char(unit.unicode() >> 8)).append(char(unit.unicode() & 0xFF));
        return bytes;
    };
    QString comment;
    for (const char *pair = "remoteProjectUrl"; *pair != '\0'; pair += 2)
        comment += QChar(ushort(pair[0] << 8 | pair[1]));
    const QString lone = QString(QChar(0xD880));
    const QByteArray document = utf16be(
        R"(<?xml version="1.0" encoding="UTF-16BE"?><p><!--)" + comment
        + "--><version>1.0</version><setupName>setup</setupName><remoteProjectUrl>" + server.url()
        + "</remoteProjectUrl><execFileName>serilo</execFileName><file><name>" + lone
        + "/x</name><ver>1</ver></file><file><name>" + lone
        + "/../../outside</name><ver>1</ver></file></p>");
    ASSERT_TRUE(document.contains("remoteProjectUrl"));
    ASSERT_TRUE(platform::decode(document, platform::utf8));

    writeFile("../outside", "mine");
    server.serveFile("Updater.xml", document);
    server.serveFile("1.0/outside", "theirs");
    server.serveFile("1.0/source/\uFFFD/x", "harmless");
    server.serveFile("1.0/source/?/x", "harmless");
    const DialogAnswers answers{expectBox("Error", "Failed to parse Updater.xml on server!")};
    update();
    EXPECT_EQ(readFile("../outside"), "mine");
    expectNothingChanged();
    EXPECT_THAT(QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                testing::UnorderedElementsAre("Updater.xml", "gone.txt", "serilo"));
    EXPECT_THAT(log(), Contains("[ err ]: Failed to parse Updater.xml on server!"));
}

TEST_F(Updater, TheNextRunFinishesAnUpdateThatWasClosedAtAnyLine)
{
    const ClockSpeed speed(10);
    bool closed = true;
    for (int lines = 0; closed; ++lines) {
        SCOPED_TRACE(lines);
        writeFile("serilo", "old");
        writeFile("gone.txt", "old");
        writeFile("Updater.xml", installed);
        QDir("新 dir").removeRecursively();
        closed = false;
        update(
            [&](const QString &text) { closed |= text.count('\n') == lines && window->close(); });
        EXPECT_THAT(readFile("serilo"), testing::AnyOf(QByteArray("old"), program));
        update();
        expectUpdated();
    }
}

TEST_F(Updater, TheNextRunFinishesAnUpdateThatWasKilledInADownload)
{
    server.serve("1.0/source/serilo", {{"half", 200, "Content-Length: 99", true}});
    QProcess process;
    process.start(suiteFolder() + "/updater", QStringList());
    EXPECT_TRUE(platform::waitUntil([] { return exists("temp_replace_files"); }, 60'000));
    process.kill();
    process.waitForFinished();
    EXPECT_EQ(readFile("serilo"), "old");
    EXPECT_EQ(readFile("Updater.xml"), installed);

    server.serveFile("1.0/source/serilo", program);
    update();
    expectUpdated();
}

TEST_F(Updater, AFileKeepsTheTimeOfItsDownload)
{
    const QDateTime then = QDateTime::fromSecsSinceEpoch(1'000'000'000);
    update([&](const QString &) {
        if (QFile file("temp_replace_files/serilo"); file.open(QIODevice::ReadOnly))
            file.setFileTime(then, QFile::FileModificationTime);
    });
    EXPECT_EQ(QFileInfo("serilo").lastModified().toSecsSinceEpoch(), then.toSecsSinceEpoch());
}

TEST_F(Updater, RecordsOnlyWhatItInstalled)
{
    for (const QByteArray &refreshed :
         {server.description("1.0", {{"serilo", "2"}}), QByteArray("<html>")}) {
        writeFile("Updater.xml", installed);
        // One fetch to compare, and one before each of the three files.
        server.serve("Updater.xml",
                     {{published}, {published}, {published}, {published}, {refreshed}});
        update();
        expectUpdated();
    }
}

TEST_F(Updater, EndsWithABoxWhenThereIsNothingToCompare)
{
    const auto expectExit = [&](const char *text) {
        const DialogAnswers answers{expectBox("Error", text)};
        update();
        EXPECT_FALSE(window->isVisible());
    };
    for (const Reply &reply : {Reply{"<html>Gone</html>", 404}, Reply{published + "\xFF"},
                               Reply{published + QByteArray(16 << 20, ' ')}}) {
        server.serve("Updater.xml", {reply});
        expectExit("Failed to get Updater.xml from the server!");
    }
    server.serveFile("Updater.xml", published.chopped(5));
    expectExit("Failed to parse Updater.xml on server!");
    writeFile("Updater.xml", "<r/>");
    expectExit("Failed to parse local Updater.xml file!");
    QFile::remove("Updater.xml");
    expectExit("Updater.xml not found in local project directory!");
}

TEST_F(Updater, StartsAnInstallerOnlyWhenATrustedSignerSignedIt)
{
    makeSigner("publisher");
    makeSigner("impostor");
    const QByteArray genuine = signedBy("publisher", program);
    publishInstaller({genuine});
    update();
    EXPECT_EQ(readFile(downloads + "/setup"), genuine);
    EXPECT_EQ(offer(), "Install");
    expectNoStart("No signer is listed");

    trust("publisher");
    const std::pair<QByteArray, const char *> forgeries[] = {
        {program, "not signed"},
        {genuine + "echo more\n", "not signed"},
        {QByteArray(genuine).replace("started", "altered"), "altered"},
        {signedBy("impostor", program), "not trusted"},
    };
    for (const auto &[forgery, reason] : forgeries) {
        writeFile(downloads + "/setup", forgery);
        expectNoStart(reason);
    }
    writeFile(downloads + "/setup", genuine);
    expectStart();
}

TEST_F(Updater, LeavesNoInstallerBehindThatDidNotArriveWhole)
{
    const auto expectFailure = [&](const char *line) {
        update();
        EXPECT_THAT(log().last(), HasText(line));
        EXPECT_EQ(offer(), "");
        EXPECT_THAT(QDir(downloads).entryList(QDir::Files), testing::IsEmpty());
    };
    const std::pair<Reply, const char *> failures[] = {
        {{"", 0}, "Failed to connect to the server to download software package setup!"},
        {{"not found", 404}, "Failed to download package setup!"},
        {{"body", 200, "Server: silent about the size"}, "Unable to find path "},
        {{"body", 200, "Content-Length: 99"}, "setup from the server to the local location!"},
        {{"body", 200, "Content-Length: 0"}, "setup from the server to the local location!"},
    };
    for (const auto &[reply, line] : failures) {
        publishInstaller(reply);
        expectFailure(line);
    }
    publishInstaller({"body"}, R"(..\setup)");
    expectFailure(R"(Failed to download package ..\setup!)");

    publishInstaller({randomBytes(100'000)});
    const FullDisk disk(50'000);
    expectFailure("setup from the server to the local location!");
}
