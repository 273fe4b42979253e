#include "Parvela/MotorConfig.h"
#include "Parvela/Snapshot.h"
#include "Parvela/usr_def.h"
#include "support/Widgets.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTextCodec>

using namespace parvela;
using namespace support;

namespace {

void press(MotorConfig &window, const QString &button, const QString &folder,
           const DialogAnswers::Answer &box)
{
    QDir().mkpath(folder);
    const DialogAnswers answers{choosePath(folder), box};
    click(window, button);
}

void save(MotorConfig &window, const QString &folder)
{
    press(window, "btnSaveConfig", folder,
          expectBox("Information", "Configuration saved successfully!"));
}

QStringList historyOf(const MotorConfig &window)
{
    const auto &list = child<QComboBox>(window, "cbDirList");
    QStringList folders;
    for (int i = 0; i < list.count(); ++i)
        folders << list.itemText(i);
    return folders;
}

TEST(Saving, BringsTheWholeFormBack)
{
    MotorConfig saved;
    for (QLineEdit *field : saved.findChildren<QLineEdit *>())
        field->setText(" 电机  " + field->objectName() + ' ');
    child<QLineEdit>(saved, "leMaCF_Cf").clear();
    child<QComboBox>(saved, "lePWMd_Lsds").setCurrentIndex(1);
    child<QComboBox>(saved, "cbHs_Sd").setCurrentIndex(-1);
    click(saved, "rb_speedSensorSlOC");
    save(saved, "first");
    const QByteArray snapshot = readFile("first/drive_parameters.ini");
    EXPECT_EQ(snapshot.count("\r\n"), 97);
    EXPECT_TRUE(snapshot.contains("QRadioButton rb_speedSensorSlOC True\r\n"));
    EXPECT_FALSE(QFile::exists("first/drive_parameters.h"));

    MotorConfig loaded;
    {
        writeFile("more.ini", "QSlider a\n\nQLineEdit unknown 1\n" + snapshot);
        const DialogAnswers answers{choosePath("more.ini")};
        click(loaded, "btnLoad");
    }
    save(loaded, "second");
    EXPECT_EQ(readFile("second/drive_parameters.ini"), snapshot);
}

TEST(Saving, TouchesNoFileWhenAFieldWouldNotComeBack)
{
    writeFile(headerFileName, "old");
    writeFile(snapshotFileName, "old");
    MotorConfig window;
    child<QLineEdit>(window, "leQe_ppm").setText("1\n2");
    for (const char *button : {"btnGenerat", "btnSaveConfig"})
        press(window, button, ".", expectBox("Error", "pulses per mechanical"));
    EXPECT_EQ(readFile(headerFileName), "old");
    EXPECT_EQ(readFile(snapshotFileName), "old");
}

TEST(Saving, RefusesCharactersThatTheCodePageLacks)
{
    QTextCodec *former = QTextCodec::codecForLocale();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("windows-1252"));
    QString error;
    EXPECT_TRUE(fitsSnapshot({{"field", {"25°", "T0"}}}, &error));
    EXPECT_FALSE(fitsSnapshot({{"field", {"25度", "T0"}}}, &error));
    EXPECT_THAT(error, HasText("T0"));
    QTextCodec::setCodecForLocale(former);
}

TEST(Saving, KeepsTheOldFilesOnAFullDisk)
{
    writeFile(headerFileName, "old");
    writeFile(snapshotFileName, "old");
    MotorConfig window;
    {
        const FullDisk disk(1000);
        press(window, "btnGenerat", ".", expectBox("Error", headerFileName));
        press(window, "btnSaveConfig", ".", expectBox("Error", snapshotFileName));
    }
    EXPECT_EQ(readFile(headerFileName), "old");
    EXPECT_EQ(readFile(snapshotFileName), "old");
    EXPECT_EQ(historyOf(window), QStringList{defaultFolder});
}

TEST(Saving, SaysThatTheHeaderIsNewWhenOnlyTheSnapshotFails)
{
    QDir().mkpath(snapshotFileName);
    MotorConfig window;
    press(window, "btnGenerat", ".",
          expectBox("Error", "The new drive_parameters.h has been written."));
    EXPECT_TRUE(readFile(headerFileName).endsWith("#endif /*__DRIVE_PARAMETERS_H*/\r\n"));
    EXPECT_FALSE(QFile::exists(outDirsHistoryFile()));
}

TEST(Saving, WritesNeitherFileThroughALinkOntoTheOther)
{
    for (const auto &[link, target] : {std::pair(snapshotFileName, headerFileName),
                                       std::pair(headerFileName, snapshotFileName)}) {
        SCOPED_TRACE(link);
        const QString folder = QDir().absoluteFilePath(link + QString(" project"));
        writeFile(folder + '/' + target, "another project's");
        ASSERT_TRUE(QFile::link(target, folder + '/' + link));
        MotorConfig window;
        press(window, "btnGenerat", folder, expectBox("Error", "are one file"));
        EXPECT_EQ(readFile(folder + '/' + target), "another project's");
        EXPECT_EQ(historyOf(window), QStringList{defaultFolder});
    }
}

TEST(Saving, WritesIntoTheFolderAsChosen)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "A backslash separates folders here.";
#endif
    const QString chosen = QDir().absoluteFilePath(R"(p\q)");
    QDir().mkpath(chosen);
    writeFile(QString("p/q/") + headerFileName, "another project's");
    MotorConfig window;
    press(window, "btnGenerat", chosen, expectBox("Information", "Successfully generated"));
    EXPECT_TRUE(
        readFile(chosen + '/' + headerFileName).endsWith("#endif /*__DRIVE_PARAMETERS_H*/\r\n"));
    EXPECT_TRUE(QFile::exists(chosen + '/' + snapshotFileName));
    EXPECT_EQ(readFile(QString("p/q/") + headerFileName), "another project's");
    EXPECT_EQ(historyOf(window).value(0), chosen);
}

TEST(FolderHistory, StartsFromTheExampleAndKeepsTheNewestFolderFirst)
{
    const QString a = QDir().absoluteFilePath("a");
    const QString b = QDir().absoluteFilePath("b");
    const QByteArray example = QString(a + "\n\n" + b + '\n').toUtf8();
    writeFile("Parvela/config/Example/dirsH.ini", example);
    MotorConfig window;
    EXPECT_EQ(historyOf(window), (QStringList{a, "", b}));

    save(window, a);
    EXPECT_EQ(readFile(outDirsHistoryFile()), example);
    save(window, b);
    EXPECT_EQ(historyOf(window), (QStringList{b, a, ""}));
    EXPECT_EQ(readFile(outDirsHistoryFile()), QString(b + "\r\n" + a + "\r\n\r\n").toUtf8());

    click(window, "btnDirListCls");
    EXPECT_EQ(readFile(outDirsHistoryFile()), defaultFolder);
    EXPECT_EQ(historyOf(window), QStringList{defaultFolder});
    EXPECT_EQ(historyOf(MotorConfig()), QStringList{defaultFolder});
}

TEST(FolderHistory, ReportsEveryChangeThatCannotBeWritten)
{
    QDir().mkpath(outDirsHistoryFile());
    MotorConfig window;
    for (int attempt = 0; attempt < 2; ++attempt)
        press(window, "btnSaveConfig", ".", expectBox("Error", "dirsH.ini"));
    const DialogAnswers answers{expectBox("Error", "dirsH.ini")};
    click(window, "btnDirListCls");
}

} // namespace
