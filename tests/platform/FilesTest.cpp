#include "platform/Files.h"

#include "support/Sandbox.h"
#include "support/Testing.h"

#include <QDir>

#include <filesystem>

using namespace support;

TEST(Files, BackslashesNameTheSamePlace)
{
    ASSERT_TRUE(platform::createFolderFor(R"(.\a b\文档\file.txt)"));
    ASSERT_TRUE(platform::replaceFile(R"(.\a b\文档\file.txt)", "text"));
    EXPECT_EQ(readFile("a b/文档/file.txt"), "text");
    EXPECT_EQ(platform::readFile(R"(a b\文档\file.txt)"), QByteArray("text"));
    EXPECT_EQ(platform::userConfigPath(R"(Serilo\x.ini)"),
              QDir::homePath() + "/AppData/VQ/VQ Config/Serilo/x.ini");
}

TEST(Files, APathFromTheRootIsTakenAsThisSystemWritesIt)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "A backslash separates folders here.";
#endif
    // As a file dialog gives the path of a folder named "p\q".
    const QString chosen = QDir::currentPath() + R"(/p\q)";
    ASSERT_TRUE(platform::createFolder(chosen));
    const QString file = platform::joinPath(chosen, R"(sub\file.txt)");
    ASSERT_TRUE(platform::createFolderFor(file));
    ASSERT_TRUE(platform::replaceFile(file, "text"));
    EXPECT_EQ(readFile(R"(p\q/sub/file.txt)"), "text");
    EXPECT_TRUE(platform::exists(file));
    EXPECT_FALSE(QDir("p").exists());
}

TEST(Files, FollowsALinkIntoAFolderWhoseNameIsNotText)
{
    const QString work = QDir::currentPath();
    const FolderNamedInGbk folder;
    std::filesystem::create_directory_symlink(std::filesystem::current_path(),
                                              QFile::encodeName(work + "/docs").toStdString());
    ASSERT_TRUE(QDir::setCurrent(work));
    EXPECT_TRUE(platform::isSameFile("docs/x", "docs/./x"));
    EXPECT_FALSE(platform::isSameFile("docs/x", "docs/y"));
}

TEST(Files, AFullDiskLeavesTheOldContentAndNoLitter)
{
    writeFile("file", "old");
    // The small one fails only when Qt's buffer is flushed, the large one in the write itself.
    for (const int size : {100, 1 << 20}) {
        QString error;
        {
            const FullDisk disk(10);
            EXPECT_FALSE(platform::replaceFile("file", randomBytes(size), &error));
        }
        EXPECT_EQ(error, "File too large");
        EXPECT_EQ(readFile("file"), "old");
        EXPECT_EQ(QDir().entryList(QDir::Files | QDir::Hidden), QStringList{"file"});
    }
}

TEST(Files, AWriterThatGivesUpLeavesTheOldContent)
{
    writeFile("file", "old");
    EXPECT_FALSE(
        platform::replaceFile("file", [](QIODevice &file) { return file.write("n") < 0; }));
    EXPECT_EQ(readFile("file"), "old");
}

TEST(Files, FailuresComeWithTheirReason)
{
    writeFile("five", "12345");
    QString error;
    EXPECT_FALSE(platform::readFile("missing", &error));
    EXPECT_EQ(error, "No such file or directory");
    EXPECT_FALSE(platform::createFolder("five/below", &error));
    EXPECT_EQ(error, "Not a directory");
    EXPECT_FALSE(platform::readFile(".", &error));
    EXPECT_FALSE(platform::createFolder(QString("a") + QChar(0xD800), &error));
    EXPECT_EQ(error, "Invalid or incomplete multibyte or wide character");

    EXPECT_TRUE(platform::readFile("five", &error, 5));
    EXPECT_FALSE(platform::readFile("five", &error, 4));
    EXPECT_EQ(error, "File too large");
    EXPECT_FALSE(platform::readFile("/dev/zero", &error, 1000));
}
