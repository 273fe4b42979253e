#include "Serilo/FirmwareHistory.h"
#include "Serilo/usr_def.h"
#include "platform/Files.h"
#include "support/Testing.h"

#include <QDir>
#include <QSignalSpy>

using namespace serilo;
using namespace support;
using testing::ElementsAre;

namespace {

TEST(FirmwareHistory, KeepsTheNewestTwentyPathsOnceEach)
{
    FirmwareHistory history;
    for (const int number :
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 7}) {
        EXPECT_TRUE(history.updateFrimwareLoadHistory(QString("/固件 %1.bin").arg(number)));
    }
    const QStringList paths = FirmwareHistory().paths();
    ASSERT_EQ(paths.size(), 20);
    EXPECT_THAT(paths.mid(0, 2), ElementsAre("/固件 7.bin", "/固件 20.bin"));
    EXPECT_EQ(paths.last(), "/固件 1.bin");

    const QSignalSpy errors(&history, &FirmwareHistory::errorOccurred);
    const FullDisk full;
    EXPECT_FALSE(history.updateFrimwareLoadHistory("/new.bin"));
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(history.paths(), paths);
}

TEST(FirmwareHistory, OffersTheNewestFolderThatStillExists)
{
    const QString kept = QDir::current().filePath("a.hex");
    writeFile(platform::userConfigPath(firmwareLoadPaths),
              "/gone/b.bin\r\n\r\n" + kept.toUtf8() + "\r\n/gone/c.bin\r\n");
    FirmwareHistory history;
    EXPECT_EQ(history.firstFirmwareLoadHistory(), QDir::currentPath());
    EXPECT_THAT(history.paths(), ElementsAre(kept, "/gone/c.bin"));
#ifndef Q_OS_WIN
    // A folder chosen in a dialog whose name holds a backslash, beside none of the name before it.
    const QString chosen = QDir::current().filePath(R"(p\q)");
    QDir().mkpath(chosen);
    ASSERT_TRUE(history.updateFrimwareLoadHistory(chosen + "/a.hex"));
    EXPECT_EQ(history.firstFirmwareLoadHistory(), chosen);
#endif
}

} // namespace
