#include "Dunfire/usr_def.h"
#include "Updater/Code.h"
#include "Updater/FileChanges.h"
#include "Updater/Names.h"
#include "platform/Files.h"
#include "support/Sandbox.h"
#include "support/Testing.h"

#include <QDir>
#include <QDirIterator>

#include <algorithm>
#include <random>

using namespace support;
using namespace updater;

namespace {

QByteArray documentWith(const QByteArray &files)
{
    return "<r><a><version>1.0</version></a><version>9</version><setupName>s&amp;t</setupName>"
           "<remoteProjectUrl> u </remoteProjectUrl><execFileName>e</execFileName>"
           + files + "</r>";
}

Description listing(const QList<QByteArray> &namesAndVersions)
{
    QByteArray files;
    for (const QByteArray &entry : namesAndVersions) {
        const QList<QByteArray> parts = entry.split('@');
        files += "<file><name>" + parts[0] + "</name>"
                 + (parts.size() > 1 ? "<ver>" + parts[1] + "</ver>" : "") + "</file>";
    }
    return parseXml(documentWith(files)).value();
}

} // namespace

TEST(Description, TakesTheFirstElementsAndEachFilesLastVersion)
{
    const Description description = listing({"b@1", "a", "b@1</ver><ver>2"});
    EXPECT_EQ(description.version, "1.0");
    EXPECT_EQ(description.setupName, "s&t");
    EXPECT_EQ(description.remoteProjectUrl, " u ");
    EXPECT_EQ(description.files, (QStringList{"b", "a"}));
    EXPECT_EQ(description.files_version["b"], "2");
}

TEST(Description, RefusesWhatIsIncompleteOrMalformed)
{
    for (const QByteArray &document :
         {QByteArray(), documentWith("").chopped(1), documentWith("") + "<r/>",
          documentWith("<file>"), documentWith("<file><ver/></file>"),
          documentWith("").replace("execFileName", "other"),
          documentWith("").replace("1.0", "1.0b"), documentWith("").replace("1.0", "1..0")})
        EXPECT_FALSE(parseXml(document)) << document.data();
}

TEST(Description, RefusesAbsurdNesting)
{
    constexpr int depth = 1'000'000;
    EXPECT_FALSE(parseXml(
        documentWith(QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth))));
}

TEST(Description, VersionsCompareNumberByNumber)
{
    const std::pair<const char *, const char *> newerAndOlder[] = {
        {"1.1.0.0", "1.0.10.0"},        {"1.0.10", "1.0.9"}, {"10", "2"}, {"1.0.1", "1"},
        {"100000000000000000000", "9"}, {"v2", "v10"},       {"b", "10"},
    };
    for (const auto &[newer, older] : newerAndOlder) {
        EXPECT_TRUE(isNewer(newer, older)) << newer;
        EXPECT_FALSE(isNewer(older, newer)) << newer;
    }
    EXPECT_FALSE(isNewer("1.00.0", "1.0"));
}

TEST(FileChanges, FollowTheVersionsAndSpareProtectedFiles)
{
    const FileChanges changes = changesBetween(
        listing({"same@1", "old@1", "ahead@2", "gone@1", "blank", R"(d\moved@1)",
                 "./Settings.JSON@1", "updater"}),
        listing({"new@1", "same@1", "old@2", "ahead@1", "blank@1", "d/moved@1", R"(.\UPDATER.EXE.)",
                 "updater.xml@2", "vq_config//config/Trusted_Signers.pem"}));
    EXPECT_EQ(changes.add_files, (QStringList{"new", "blank", "d/moved"}));
    EXPECT_EQ(changes.replace_files, QStringList{"old"});
    EXPECT_EQ(changes.del_files, QStringList{"gone"});
}

TEST(Names, MustStayInTheInstallFolderOnBothSystems)
{
    for (const QString &name : QStringList{"a", R"(.\a\b.txt)", "a..b/..c", "suite_1.0~1.deb",
                                           "COM10", "console/a.con", "nul_x", " con"})
        EXPECT_TRUE(staysInInstallFolder(name)) << name.toStdString();
    for (const char *name : {"",
                             ".",
                             "/a",
                             R"(\a)",
                             "C:a",
                             "a:b",
                             "../a",
                             R"(a\..\b)",
                             "a/.. /b",
                             "a/..",
                             "a.txt/",
                             R"(a\\b)",
                             "a//b",
                             "a/. ./b",
                             "vq_config/config/TRUSTE~1.PEM.",
                             R"(VQ_CON~1\a)",
                             "CON",
                             "con.txt",
                             "a/Nul.tar.gz",
                             "lpt9.x/b",
                             "COM¹",
                             "AUX .txt",
                             "prn.",
                             "CONOUT$",
                             "conin$",
                             "COM0.x",
                             "lpt0",
                             "temp_replace_files/serilo",
                             "Temp_Add_Files./x",
                             "a\x01",
                             "\x7F",
                             "a\u0085b"})
        EXPECT_FALSE(staysInInstallFolder(name)) << name;
    const QString nul(QChar(0));
    for (const QString &notText :
         {"a" + nul + "b", QChar(0xD880) + QString("/x"), "x" + QString(QChar(0xDC00))})
        EXPECT_FALSE(staysInInstallFolder(notText));
    EXPECT_FALSE(isPlainName(R"(a\b)"));

    // Windows compares names in upper case.
    for (const char *name : {"vq_config/config/trusted_sıgners.pem", "UPDATER.XML", "Updater.exe."})
        EXPECT_TRUE(isProtected(name, "")) << name;
    EXPECT_EQ(identityOf("ſerilo"), identityOf("SERILO"));
}

TEST(Code, IsAlsoWhatWindowsRunsOrLoadsByItsName)
{
    // Text, which only its name can make code.
    const QString text = writeFile("download", "text\n");
    for (const char *name : {"a/Open.url", "Help.CHM", "keys.reg", "x.appref-ms",
                             "Serilo.exe.manifest", "qt.conf", "Run.Bat. "})
        EXPECT_TRUE(couldRunAsCode(text, name)) << name;
    for (const char *name : {"readme.txt", "manifest", "doc/bat", "url.pdf"})
        EXPECT_FALSE(couldRunAsCode(text, name)) << name;
}

namespace {

/// Where a name from the server leads from the install folder, by the rules of Windows, which
/// drops the dots and blanks that end a part, and of Linux: the parts of the path inside the
/// folder, or nothing when it leads outside, to a device, or to no file. A part made of dots and
/// blanks counts as a step up, as it may on some system.
std::optional<QStringList> resolvedInside(const QString &name)
{
    if (!QStringView(name).isValidUtf16())
        return std::nullopt;
    static const QStringList devices = {"con", "prn", "aux", "nul", "conin$", "conout$"};
    QStringList inside;
    for (const QString &written : QString(name).replace('\\', '/').split('/')) {
        const bool isOnlyDots = std::all_of(written.begin(), written.end(),
                                            [](QChar c) { return c == '.' || c == ' '; });
        QString part = written;
        while (part.endsWith('.') || part.endsWith(' '))
            part.chop(1);
        QString stem = part.section('.', 0, 0).toLower();
        while (stem.endsWith(' '))
            stem.chop(1);
        const bool isDevice =
            devices.contains(stem)
            || (stem.size() == 4 && (stem.startsWith("com") || stem.startsWith("lpt"))
                && QString("0123456789¹²³").contains(stem.back()));
        const bool isControl = std::any_of(part.begin(), part.end(), [](QChar c) {
            return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0);
        });
        if (part.contains(':') || isDevice || isControl)
            return std::nullopt;
        if (written.isEmpty() || written == ".")
            continue;
        if (!isOnlyDots)
            inside << part;
        else if (inside.isEmpty())
            return std::nullopt;
        else
            inside.removeLast();
    }
    if (name.startsWith('/') || name.startsWith('\\') || inside.isEmpty())
        return std::nullopt;
    return inside;
}

} // namespace

TEST(Names, NoNameThatPassesLeadsOutside)
{
    const QString pieces[] = {
        "a",
        "b.txt",
        "新 文件",
        ".",
        "..",
        "...",
        ". .",
        ".. ",
        " ..",
        "/",
        "\\",
        "//",
        "C:",
        ":",
        "::$DATA",
        "CON",
        "con.txt",
        "Nul",
        "com1",
        "COM9.log",
        "lpt¹",
        "AUX .x",
        "conout$",
        "TRUSTE~1.PEM",
        "x~12",
        QString(QChar(0xD800)),
        QString(QChar(0xDC00)),
        QString(QChar(0xD880)),
        QString(QChar(0)),
        "\x01",
        "\t",
        "\x7F",
        "\u0085",
        " ",
        "~",
        QString(300, 'x'),
        "%2e%2e",
        "\u2215",
        "\uFF0F",
        "\uFF0E\uFF0E",
        "\u00A0",
    };
    std::mt19937 random(14);
    std::uniform_int_distribution<size_t> piece(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(1, 6);
    int accepted = 0;
    for (int i = 0; i < 200'000; ++i) {
        QString name;
        for (int n = length(random); n > 0; --n)
            name += pieces[piece(random)];
        if (!staysInInstallFolder(name))
            continue;
        ++accepted;
        const auto parts = resolvedInside(name);
        ASSERT_TRUE(parts) << name.toStdString();
        ASSERT_TRUE(QDir::cleanPath("/folder/" + platform::nativePath(name)).startsWith("/folder/"))
            << name.toStdString();
        if (isPlainName(name)) {
            EXPECT_EQ(parts->size(), 1) << name.toStdString();
        }
    }
    EXPECT_GT(accepted, 10'000);
}

TEST(Description, TheShippedOneListsTheInstallFolderButTheUsersSettings)
{
    // The files of the install folder that a program rewrites with what the user chose. They ship
    // for a new install, but an update that listed them would put the shipped state back.
    const QStringList settings = {QDir::cleanPath(platform::nativePath(dunfire::fileInitPath))};

    const QDir suite(suiteFolder());
    const Description shipped = parseXml(readFile(suite.filePath("Updater.xml"))).value();
    QStringList files;
    for (QDirIterator file(suite.path(), QDir::Files, QDirIterator::Subdirectories);
         file.hasNext();)
        files << suite.relativeFilePath(file.next());
    files.removeOne("Updater.xml");
    for (const QString &file : settings)
        EXPECT_TRUE(files.removeOne(file)) << file.toStdString() << " does not ship";
    EXPECT_THAT(shipped.files, testing::UnorderedElementsAreArray(files));
    EXPECT_THAT(files, testing::Contains(shipped.execFileName));
}
