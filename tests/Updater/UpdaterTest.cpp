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
#include <QLibrary>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBrowser>

#include <filesystem>
#include <set>

using namespace support;
using platform::exists;
using testing::Contains;
using testing::Not;
using Reply = UpdateServer::Reply;

namespace {

const QByteArray program = "#!/bin/sh\n: > started\nexit\n";
const QByteArray elf = QByteArray("\x7F"
                                  "ELF\2\1\1",
                                  7)
                       + QByteArray(57, '\0');

/// Where a signer's files are kept, out of the install folder.
QString signerFile(const QString &name)
{
    return QDir::home().filePath(name);
}

/// Makes a key whose certificate is NAME.pem.
void makeSigner(const QString &name)
{
    runTool("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=Publisher",
                        "-set_serial", "1", "-keyout", signerFile(name + ".key"), "-out",
                        signerFile(name + ".pem")});
}

QByteArray signedBy(const QString &name, const QByteArray &content)
{
    return content
           + runTool("openssl",
                     {"cms", "-sign", "-binary", "-in", writeFile(signerFile("unsigned"), content),
                      "-signer", signerFile(name + ".pem"), "-inkey", signerFile(name + ".key"),
                      "-outform", "PEM"});
}

void trust(const QString &name)
{
    writeFile(platform::nativePath(updater::trustedSignersFile),
              readFile(signerFile(name + ".pem")));
}

class Updater : public testing::Test
{
protected:
    /// An install folder with two files, and a release that replaces one, drops one and adds one.
    /// The publisher is trusted.
    Updater()
    {
        writeFile("serilo", "old");
        writeFile("gone.txt", "old");
        writeFile("Updater.xml", installed);
        makeSigner("publisher");
        trust("publisher");
        release = signedBy("publisher", program);
        server.serveFile("Updater.xml", published);
        server.serveFile("1.0/source/serilo", release);
        server.serveFile("1.0/source/新 dir/a#<b>.txt", "new");
    }

    /// Shows a new window and returns when it has done its work. `onLine` sees the log grow.
    void update(const std::function<void(const QString &)> &onLine = [](const QString &) {})
    {
        window.emplace();
        auto &pane = child<QTextBrowser>(*window, "tbMsg");
        waitedAtLines.clear();
        QObject::connect(&pane, &QTextBrowser::textChanged, [this, &pane, onLine] {
            waitedAtLines.push_back(platform::timeWaited());
            onLine(pane.toPlainText());
        });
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

    /// Each line of the last update's log waits a millisecond on the clock, in which the window
    /// can repaint.
    void expectEachLineToWait() const
    {
        ASSERT_EQ(waitedAtLines.size(), size_t(log().size()));
        auto ends = waitedAtLines;
        ends.push_back(platform::timeWaited());
        for (size_t i = 0; i + 1 < ends.size(); ++i)
            EXPECT_GE(ends[i + 1] - ends[i], std::chrono::milliseconds(1))
                << log()[int(i)].toStdString();
    }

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
        // Not even in the folders of downloads, where a refused program would wait for the user.
        EXPECT_FALSE(exists("temp_add_files") || exists("temp_replace_files"));
        EXPECT_THAT(log(), Not(Contains("[ msg ]: Update completed.")));
        EXPECT_EQ(offer(), "");
    }

    void expectUpdated() const
    {
        EXPECT_EQ(readFile("serilo"), release);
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
    const QString signers = platform::nativePath(updater::trustedSignersFile);
    QByteArray release;
    std::optional<updater::Updater> window;
    std::vector<std::chrono::nanoseconds> waitedAtLines; ///< When each line of the log came
};

} // namespace

TEST_F(Updater, AddsReplacesAndDeletesFilesOnce)
{
    QFile::setPermissions("serilo", QFile::permissions("serilo") | QFile::ExeOwner);
    update();
    expectEachLineToWait();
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

TEST_F(Updater, StartsAMainProgramThatItDidNotTouchOnlyWhenATrustedSignerSignedIt)
{
    // The server names the program to start, and an earlier update may have brought it.
    server.serveFile("Updater.xml", server.description("1.0", {{"serilo", "1.0.9"}}));
    update();
    writeFile("serilo", program);
    QFile::setPermissions("serilo", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    expectNoStart("not signed");
    writeFile("serilo", release);
    QFile::remove(signers);
    expectNoStart("No signer is listed");
    trust("publisher");
    expectStart();
}

TEST_F(Updater, StartsAReplacedMainProgramOnlyWhenATrustedSignerSignedIt)
{
    server.serveFile("Updater.xml", server.description("1.0", {{"serilo", "2"}}));
    server.serveFile("1.0/source/serilo", program);
    update();
    EXPECT_EQ(readFile("serilo"), "old");
    EXPECT_EQ(offer(), "");

    server.serveFile("1.0/source/serilo", release);
    update();
    // The file may change after the update, and the button checks what it starts.
    writeFile("serilo", program);
    expectNoStart("not signed");
    writeFile("serilo", release);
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
    expectEachLineToWait();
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
                testing::UnorderedElementsAre("Updater.xml", "Updater.lock", "gone.txt", "serilo",
                                              "vq_config"));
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
        EXPECT_THAT(readFile("serilo"), testing::AnyOf(QByteArray("old"), release));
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

    server.serveFile("1.0/source/serilo", release);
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
    // Nor may the server's document type make the reader build more than any memory holds.
    for (const QByteArray &blowUp : {
             "<!DOCTYPE p [<!ENTITY e '" + QByteArray(4000, 'x') + "'>]><p><remoteProjectUrl>"
                 + QByteArray("&e;").repeated(25'000) + "</remoteProjectUrl></p>",
             "<!DOCTYPE p [<!ATTLIST file d CDATA '" + QByteArray(1'000'000, 'x')
                 + "'>]><p><remoteProjectUrl>u</remoteProjectUrl>"
                 + QByteArray("<file/>").repeated(200) + "</p>",
             // An entity that the conforming reader would refuse by itself must not hide nesting
             // that would take minutes to build.
             "<!DOCTYPE p [<!ENTITY e '" + QByteArray(5000, 'x') + "'>]><p><remoteProjectUrl>&e;"
                 + QByteArray("<a>").repeated(1'000'000) + "</remoteProjectUrl></p>",
         }) {
        server.serveFile("Updater.xml", blowUp);
        const PeakMemory peak;
        expectExit("Failed to parse Updater.xml on server!");
        if (PeakMemory::isTheProgramsOwn) {
            EXPECT_LT(peak.growth(), 64 * blowUp.size() + (32 << 20));
        }
    }
    writeFile("Updater.xml", "<r/>");
    expectExit("Failed to parse local Updater.xml file!");
    QFile::remove("Updater.xml");
    expectExit("Updater.xml not found in local project directory!");
}

TEST_F(Updater, StartsAnInstallerOnlyWhenATrustedSignerSignedIt)
{
    QFile::remove(signers);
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
        // The lock stays, as it does in the install folder.
        EXPECT_THAT(QDir(downloads).entryList(QDir::Files),
                    testing::ElementsAre(updater::lockFile));
    };
    const std::pair<Reply, const char *> failures[] = {
        {{"", 0}, "Failed to connect to the server to download software package setup!"},
        {{"not found", 404}, "Failed to download package setup!"},
        {{"body", 200, "Server: silent about the size"}, "Unable to find path "},
        {{"body", 200, "Content-Length: 99"}, "setup from the server to the local location!"},
        {{"body", 200, "Content-Length: 0"}, "setup from the server to the local location!"},
        {{"body", 200, "Content-Length: 0x10"}, "Unable to find path "},
        {{"", 302, "Location: silent"},
         "Failed to connect to the server to download software package setup!"},
    };
    server.serve("1.1/app/silent", {{"", 0}});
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

TEST_F(Updater, PutsCodeInPlaceOnlyWhenATrustedSignerSignedIt)
{
    makeSigner("impostor");
    struct Fixture
    {
        const char *name;
        QByteArray content;
        bool isCode;
    };
    const Fixture fixtures[] = {
        {"libcrypto.so.3", elf, true},
        {"plugin.bin", QByteArray("MZ\x90\0\3\0", 6) + QByteArray(58, '\0'), true},
        {"tools/helper", "#!/bin/sh\n: > started\n", true},
        // A program of the suite that is not the main one, in a content that the shell runs.
        {"dunfire", ": > started\n", true},
        {"Run.CMD. ", "echo\r\n", true},
        // The manuals tell the user to copy it where a RUN+= line runs as root.
        {"Dunfire/udev/70-vq32-dfu.rules", "SUBSYSTEM==\"usb\", RUN+=\"/bin/sh -c :\"\n", true},
        {"doc/readme.txt", "text, with MZ and #! and ELF\n", false},
    };
    struct Signing
    {
        const char *signer;
        const char *trusted;
        const char *reason;
    };
    const Signing signings[] = {
        {nullptr, "publisher", "not signed"},
        {"publisher", nullptr, "No signer is listed"},
        {"impostor", "publisher", "not trusted"},
        {"publisher", "publisher", nullptr},
    };
    for (const Fixture &fixture : fixtures) {
        for (const Signing &signing : signings) {
            SCOPED_TRACE(std::string(fixture.name) + " " + (signing.signer ? signing.signer : "-"));
            const QVector<UpdateServer::File> local = {{"serilo", "1"}, {"dunfire", "1"}};
            writeFile("Updater.xml", server.description("1.0", local));
            QFile::remove(fixture.name);
            writeFile("dunfire", "old");
            QFile::setPermissions("dunfire",
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QFile::remove(signers);
            if (signing.trusted)
                trust(signing.trusted);
            const QByteArray content =
                signing.signer ? signedBy(signing.signer, fixture.content) : fixture.content;
            server.serveFile(QString("1.0/source/") + fixture.name, content);
            server.serveFile("Updater.xml",
                             server.description(
                                 "1.0", local + QVector<UpdateServer::File>{{fixture.name, "2"}}));
            update();
            const bool isRefused = fixture.isCode && signing.reason;
            if (isRefused) {
                EXPECT_THAT(log(),
                            Contains(testing::AllOf(HasText("[ err ]: "), HasText(fixture.name),
                                                    HasText(signing.reason))));
                EXPECT_EQ(readFile("dunfire"), "old");
                if (QString(fixture.name) != "dunfire") {
                    EXPECT_FALSE(exists(fixture.name));
                }
                EXPECT_FALSE(exists("temp_add_files") || exists("temp_replace_files"));
                EXPECT_THAT(log(), Not(Contains("[ msg ]: Update completed.")));
                EXPECT_EQ(offer(), "");
            } else {
                EXPECT_EQ(readFile(fixture.name), content);
                EXPECT_THAT(log(), Contains("[ msg ]: Update completed."));
            }
        }
    }
}

TEST_F(Updater, PutsASignedLibraryInPlaceThatTheProgramsStillLoad)
{
    const QByteArray library = readFile(suiteFolder() + "/libbytrel.so");
    const QVector<UpdateServer::File> local = {{"serilo", "1"}, {"libbytrel.so", "1"}};
    writeFile("libbytrel.so", "old");
    writeFile("Updater.xml", server.description("1.0", local));
    server.serveFile("Updater.xml",
                     server.description("1.0", {{"serilo", "1"}, {"libbytrel.so", "2"}}));
    server.serveFile("1.0/source/libbytrel.so", library);
    update();
    EXPECT_EQ(readFile("libbytrel.so"), "old");
    EXPECT_THAT(log(), Contains(testing::AllOf(HasText("[ err ]: "), HasText("libbytrel.so"),
                                               HasText("not signed"))));
    EXPECT_EQ(offer(), "");

    const QByteArray signedLibrary = signedBy("publisher", library);
    server.serveFile("1.0/source/libbytrel.so", signedLibrary);
    update();
    EXPECT_EQ(readFile("libbytrel.so"), signedLibrary);
    EXPECT_EQ(offer(), "OK");
    QLibrary placed(QDir::current().filePath("libbytrel.so"));
    EXPECT_TRUE(placed.load()) << placed.errorString().toStdString();
}

TEST_F(Updater, ReportsADeletionOnlyWhenTheFileIsGone)
{
    writeFile("keep.txt", "mine");
    writeFile("dir/keep.txt", "mine");
    for (const char *name : {"keep.txt/", R"(dir\\keep.txt)", "keep.txt/."}) {
        SCOPED_TRACE(name);
        writeFile("Updater.xml", server.description("1.0", {{"serilo", "1"}, {name, "1"}}));
        server.serveFile("Updater.xml", server.description("1.0", {{"serilo", "1"}}));
        update();
        EXPECT_THAT(log(), Contains(HasText("[ err ]: Failed to delete local resource file ")));
        EXPECT_THAT(log(), Not(Contains(HasText("Successfully deleted"))));
        EXPECT_EQ(readFile("keep.txt"), "mine");
        EXPECT_EQ(readFile("dir/keep.txt"), "mine");
    }
}

TEST_F(Updater, BeginsWithDownloadFoldersOfItsOwn)
{
    // What a run that was cut off may leave: a folder where a download must go, a file where a
    // folder must be, and a link that the user made to a folder of their own.
    writeFile(R"(temp_add_files/新 dir/a#<b>.txt/part)", "left");
    writeFile("../elsewhere/mine", "mine");
    ASSERT_TRUE(QFile::link(QDir::current().filePath("../elsewhere"), "temp_replace_files"));
    update();
    expectUpdated();
    EXPECT_EQ(readFile("../elsewhere/mine"), "mine");
    EXPECT_FALSE(exists("temp_add_files") || exists("temp_replace_files"));

    writeFile("serilo", "old");
    writeFile("Updater.xml", installed);
    writeFile("temp_replace_files", "left");
    update();
    expectUpdated();
}

TEST_F(Updater, NeverWritesTheInstallerIntoTheInstallFolder)
{
    writeFile("updater", "mine");
    QDir().mkpath("sub");
    const QString home = QDir::homePath();
    const auto expectRefused = [&] {
        publishInstaller({program}, "updater");
        update();
        // No request was made, so the first line alone would point to the network.
        EXPECT_THAT(log().mid(log().size() - 2),
                    testing::ElementsAre("[ err ]: Failed to download package updater!",
                                         HasText("would be written into the install folder")));
        EXPECT_EQ(readFile("updater"), "mine");
        EXPECT_EQ(offer(), "");
        EXPECT_THAT(QDir("sub").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                    testing::IsEmpty());
    };
    QDir().mkpath(home + "/Downloads");
    ASSERT_TRUE(QFile::link(QDir::currentPath(), downloads));
    expectRefused();

    ASSERT_TRUE(QFile::remove(downloads) && QDir(home + "/Downloads").removeRecursively());
    ASSERT_TRUE(QFile::link(QDir::current().filePath("sub"), home + "/Downloads"));
    expectRefused();

    // The suite unpacked in Downloads, under the project's name.
    ASSERT_TRUE(QFile::remove(home + "/Downloads"));
    QDir().mkpath(downloads + "/sub");
    for (const char *name : {"updater", "Updater.xml"})
        writeFile(downloads + "/" + name, readFile(name));
    ASSERT_TRUE(QDir::setCurrent(downloads));
    expectRefused();
}

TEST_F(Updater, ASecondRunWhileOneIsUnderwayChangesNothing)
{
    // The first run has checked the publisher's library and waits for its next file when the
    // second starts, which would get an unsigned one under the same name.
    const QByteArray library = signedBy("publisher", elf);
    const QByteArray listed =
        server.description("1.0", {{"serilo", "1"}, {"lib/crc32.so", "1"}, {"later.txt", "1"}});
    writeFile("Updater.xml", server.description("1.0", {{"serilo", "1"}}));
    server.serveFile("Updater.xml", listed);
    server.serve("1.0/source/lib/crc32.so", {{library}, {elf}});
    Reply held{"later"};
    held.isHeld = true;
    server.serve("1.0/source/later.txt", {held, {"later"}});

    QProcess first;
    first.start(suiteFolder() + "/updater", QStringList());
    ASSERT_TRUE(platform::waitUntil([&] { return server.isHolding(); }, 60'000));
    update();
    EXPECT_EQ(log().last(),
              "[ err ]: Another Updater is changing this install folder, so this one changes "
              "nothing!");
    EXPECT_EQ(readFile("temp_add_files/lib/crc32.so"), library);

    server.release();
    EXPECT_TRUE(platform::waitUntil(
        [&] { return exists("later.txt") && readFile("Updater.xml") == listed; }, 60'000));
    EXPECT_EQ(readFile("lib/crc32.so"), library);
    first.kill();
    first.waitForFinished();

    // A run that was killed holds nothing.
    update();
    EXPECT_EQ(log().last(), "[ msg ]: No files found that need to be updated.");
}

TEST_F(Updater, ASecondRunFetchesNoInstallerOverOneThatIsOffered)
{
    // Another install folder of the same project shares the installer's folder in Downloads, and
    // its server may answer with an unsigned installer of the same name while this one is offered.
    // Named as the lock, the installer would take its place, and the second run would lock a file
    // that nobody holds. A suite installed in the home folder holds Downloads, and a file update
    // there would put another signed program in the installer's place.
    const QByteArray genuine = signedBy("publisher", program);
    const QString first = QDir::currentPath();
    const QString home = QDir::homePath();
    writeFile("../second/Updater.xml", installed);
    writeFile(home + "/Updater.xml", server.description("1.1"));
    writeFile(home + "/" + signers, readFile(signerFile("publisher.pem")));
    server.serveFile("1.1/source/Downloads/vq32/setup",
                     signedBy("publisher", "#!/bin/sh\n: > other\nexit\n"));
    struct Second
    {
        QString setupName;
        QString folder;
        const char *refusal;
    };
    const Second seconds[] = {
        {"setup", "../second", "[ err ]: Another Updater is fetching an installer into "},
        {updater::lockFile, "../second", "would replace a file of Updater's own!"},
        {"setup", home, "setup lies in the folder of another Updater, so it is left as it is!"},
    };
    for (const auto &[setupName, folder, refusal] : seconds) {
        SCOPED_TRACE(folder.toStdString() + " " + setupName.toStdString());
        const bool isOffered = setupName == "setup";
        QFile::remove("started");
        publishInstaller({genuine}, setupName);
        server.serveFile("Updater.xml", server.description("1.1", {{"Downloads/vq32/setup", "1"}},
                                                           "serilo", setupName));
        update();
        EXPECT_EQ(offer(), isOffered ? "Install" : "");
        server.serve("1.1/app/" + setupName, {{program}});
        ASSERT_TRUE(QDir::setCurrent(folder));
        {
            updater::Updater second;
            second.show();
            ASSERT_TRUE(platform::waitUntil([&] { return !linesOf(second, "tbMsg").isEmpty(); },
                                            3'600'000));
            EXPECT_THAT(linesOf(second, "tbMsg"), Contains(HasText(refusal)));
        }
        ASSERT_TRUE(QDir::setCurrent(first));
        EXPECT_EQ(readFile(downloads + "/" + updater::lockFile), "");
        if (isOffered) {
            EXPECT_EQ(readFile(downloads + "/setup"), genuine);
            expectStart();
        }
    }
}

TEST_F(Updater, AFileUpdateLeavesTheFolderOfAnInstallerThatCameWhileItDownloaded)
{
    // The suite in the home folder checks its list before any installer has been fetched into
    // Downloads, and another install folder fetches the first while a download from the first
    // suite's server is held. Then the file update would add a signed program in the installer's
    // place, or delete it.
    const QString home = QDir::homePath();
    writeFile(home + "/" + signers, readFile(signerFile("publisher.pem")));
    const QByteArray genuine = signedBy("publisher", program);
    publishInstaller({genuine});
    const QString setup = "Downloads/vq32/setup";
    const QVector<UpdateServer::File> listings[][2] = {
        {{}, {{setup, "1"}, {"held.txt", "1"}}},
        {{{setup, "1"}, {"held.txt", "1"}}, {{"held.txt", "2"}}},
    };
    for (const auto &[local, published] : listings) {
        UpdateServer theirs;
        SCOPED_TRACE(theirs.description("1.1", published).toStdString());
        QDir(downloads).removeRecursively();
        QFile::remove("started");
        QFile::remove(home + "/held.txt");
        writeFile(home + "/Updater.xml", theirs.description("1.1", local));
        theirs.serveFile("Updater.xml", theirs.description("1.1", published));
        theirs.serveFile("1.1/source/" + setup,
                         signedBy("publisher", "#!/bin/sh\n: > other\nexit\n"));
        Reply held{"held"};
        held.isHeld = true;
        theirs.serve("1.1/source/held.txt", {held});
        QProcess second;
        second.setWorkingDirectory(home);
        second.start(suiteFolder() + "/updater", QStringList());
        ASSERT_TRUE(platform::waitUntil([&] { return theirs.isHolding(); }, 60'000));

        update();
        ASSERT_EQ(offer(), "Install");
        theirs.release();
        EXPECT_TRUE(platform::waitUntil(
            [&] {
                return exists(home + "/held.txt")
                       || !(exists(home + "/temp_add_files")
                            || exists(home + "/temp_replace_files"));
            },
            60'000));
        second.kill();
        second.waitForFinished();
        EXPECT_EQ(readFile(downloads + "/setup"), genuine);
        expectStart();
    }
}

TEST_F(Updater, ChangesNoFileWithoutTheLockButStillFetchesAnInstaller)
{
    // Root may write to a read-only folder, but nobody opens a folder as the lock's file.
    ASSERT_TRUE(QDir().mkdir(updater::lockFile));
    update();
    expectNothingChanged();
    EXPECT_THAT(log().last(), HasText("[ err ]: Failed to lock the install folder with "));

    publishInstaller({program});
    update();
    EXPECT_EQ(readFile(downloads + "/setup"), program);
    EXPECT_EQ(offer(), "Install");
}

TEST_F(Updater, LeavesItsOwnFilesInPlaceUnderAnyName)
{
    writeFile("libbytrel.so", readFile(suiteFolder() + "/libbytrel.so"));
    QLibrary loaded(QDir::current().filePath("libbytrel.so"));
    ASSERT_TRUE(loaded.load()) << loaded.errorString().toStdString();
    // Links that a user made, which a replacement would follow.
    writeFile("updater", program);
    QFile::setPermissions("updater", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(QFile::link(QDir::current().filePath("updater"), "upd"));
    ASSERT_TRUE(QFile::link(QDir::current().filePath(signers), "signers.pem"));
    // The replacement takes ".." in the target of a link from the link's path as written, and not
    // from the folder that "d" leads to.
    ASSERT_TRUE(QDir().mkpath("a/b") && QFile::link("a/b", "d"));
    ASSERT_TRUE(QFile::link("../" + signers, "a/b/lnk"));
    // An install folder inside this one, whose Updater trusts its own signers.
    const QString othersSigners = "other/" + signers;
    writeFile("other/Updater.xml", installed);
    writeFile(othersSigners, readFile(signers));
    makeSigner("impostor");
    struct Kept
    {
        const char *name;
        QString file;
        QByteArray published;
        const char *line;
    };
    const Kept kept[] = {
        {"libbytrel.so", "libbytrel.so", signedBy("publisher", elf),
         "libbytrel.so is a library that Updater runs on, so it is left as it is"},
        {"upd", "updater", signedBy("publisher", elf),
         "upd is one of Updater's own files, so it is left as it is"},
        {"signers.pem", signers, readFile(signerFile("impostor.pem")),
         "signers.pem is one of Updater's own files, so it is left as it is"},
        {"d/lnk", signers, readFile(signerFile("impostor.pem")),
         "d/lnk is one of Updater's own files, so it is left as it is"},
        {"other/vq_config/config/trusted_signers.pem", othersSigners,
         readFile(signerFile("impostor.pem")),
         "trusted_signers.pem lies in the folder of another Updater, so it is left as it is"},
    };
    server.serveFile("1.0/source/new.txt", "new");
    for (const Kept &own : kept) {
        const QByteArray before = readFile(own.file);
        server.serveFile(QString("1.0/source/") + own.name, own.published);
        // A replacement, an addition and a deletion.
        const QVector<UpdateServer::File> listings[][2] = {
            {{{"serilo", "1"}, {own.name, "1"}},
             {{"serilo", "1"}, {own.name, "2"}, {"new.txt", "1"}}},
            {{{"serilo", "1"}}, {{"serilo", "1"}, {own.name, "1"}, {"new.txt", "1"}}},
            {{{"serilo", "1"}, {own.name, "1"}}, {{"serilo", "1"}, {"new.txt", "1"}}},
        };
        for (const auto &[local, published] : listings) {
            SCOPED_TRACE(server.description("1.0", published).toStdString());
            writeFile("Updater.xml", server.description("1.0", local));
            QFile::remove("new.txt");
            server.serveFile("Updater.xml", server.description("1.0", published));
            update();
            EXPECT_TRUE(readFile(own.file) == before);
            EXPECT_TRUE(QFileInfo(own.name).isSymLink() || exists(own.name));
            EXPECT_THAT(log(), Contains(HasText(own.line)));
            EXPECT_EQ(readFile("new.txt"), "new");
            EXPECT_THAT(log(), Contains("[ msg ]: Update completed."));
        }
    }
}

TEST_F(Updater, StillStartsAfterAnUpdateThatNoLongerListsItsLibrary)
{
    for (const char *mine : {"serilo", "Updater.xml"})
        QFile::remove(mine);
    copyInstallFolder(Executables::Copy);
    writeFile("Updater.xml", server.description("1.0", {{"serilo", "1"}, {"libbytrel.so", "1"}}));
    const auto runUntil = [](const std::function<bool()> &done) {
        QProcess run;
        run.start("./updater", QStringList());
        EXPECT_TRUE(platform::waitUntil(done, 60'000));
        run.kill();
        run.waitForFinished();
    };
    server.serveFile("1.0/source/new.txt", "new");
    const QByteArray withdrawn = server.description("1.0", {{"serilo", "1"}, {"new.txt", "1"}});
    server.serveFile("Updater.xml", withdrawn);
    runUntil([&] { return readFile("Updater.xml") == withdrawn; });
    EXPECT_TRUE(exists("libbytrel.so"));

    server.serveFile("Updater.xml", server.description("1.0", {{"serilo", "1"}, {"new.txt", "2"}}));
    server.serveFile("1.0/source/new.txt", "newer");
    runUntil([] { return exists("new.txt") && readFile("new.txt") == "newer"; });
}

TEST_F(Updater, ChangesNothingInAnInstallFolderWhoseNameIsNotText)
{
    const FolderNamedInGbk folder;
    const auto namesIn = [](const char *place) {
        std::set<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(place))
            names.insert(entry.path().filename().string());
        return names;
    };
    writeFile("serilo", "old");
    writeFile("gone.txt", "old");
    writeFile("Updater.xml", installed);
    trust("publisher");
    const auto siblings = namesIn("..");
    const auto files = namesIn(".");

    update();
    EXPECT_THAT(log().last(), HasText("[ err ]: The path of the install folder "));
    EXPECT_THAT(log().last(), HasText("is not valid text, so nothing is changed"));
    expectNothingChanged();
    EXPECT_EQ(namesIn(".."), siblings);
    EXPECT_EQ(namesIn("."), files);
}
