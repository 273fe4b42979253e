#include "Updater/FileChanges.h"
#include "Updater/Names.h"
#include "support/Sandbox.h"
#include "support/Testing.h"

#include <QDir>
#include <QDirIterator>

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
    for (const char *name : {"a", R"(.\a\b.txt)", "a..b/..c", "suite_1.0~1.deb"})
        EXPECT_TRUE(staysInInstallFolder(name)) << name;
    for (const char *name : {"", ".", "/a", R"(\a)", "C:a", "a:b", "../a", R"(a\..\b)", "a/.. /b",
                             "a/..", "vq_config/config/TRUSTE~1.PEM.", R"(VQ_CON~1\a)"})
        EXPECT_FALSE(staysInInstallFolder(name)) << name;
    EXPECT_FALSE(isPlainName(R"(a\b)"));
}

TEST(Description, TheShippedOneListsTheInstallFolder)
{
    const QDir suite(suiteFolder());
    const Description shipped = parseXml(readFile(suite.filePath("Updater.xml"))).value();
    QStringList files;
    for (QDirIterator file(suite.path(), QDir::Files, QDirIterator::Subdirectories);
         file.hasNext();)
        files << suite.relativeFilePath(file.next());
    files.removeOne("Updater.xml");
    EXPECT_THAT(shipped.files, testing::UnorderedElementsAreArray(files));
    EXPECT_THAT(files, testing::Contains(shipped.execFileName));
}
