#include "support/InstalledCopy.h"

#include "support/Sandbox.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace support {

namespace {

constexpr char copyVariable[] = "VQ_TEST_INSTALLED_COPY";

/// The executable by its bytes, which Qt would decode into the name of another file.
std::filesystem::path ownExecutable()
{
    return std::filesystem::read_symlink("/proc/self/exe");
}

} // namespace

bool runsInstalledInFolderNamedInGbk()
{
    if (qEnvironmentVariableIsSet(copyVariable)) {
        EXPECT_EQ(chdir(ownExecutable().parent_path().c_str()), 0);
        return true;
    }
    const FolderNamedInGbk folder;
    copyInstallFolder();
    const std::filesystem::path name = ownExecutable().filename();
    std::filesystem::copy_file(ownExecutable(), name);

    const testing::TestInfo &test = *testing::UnitTest::GetInstance()->current_test_info();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(copyVariable, "1");
    QProcess copy;
    copy.setProcessEnvironment(environment);
    copy.setProcessChannelMode(QProcess::MergedChannels);
    copy.start("./" + QFile::decodeName(name.c_str()),
               {QString("--gtest_filter=%1.%2").arg(test.test_suite_name(), test.name())});
    // As long as it takes: at the lowest priority on a busy machine that can be minutes, and the
    // test's own time-out ends a copy that hangs.
    const bool finished = copy.waitForFinished(-1);
    EXPECT_TRUE(finished && copy.exitStatus() == QProcess::NormalExit && copy.exitCode() == 0)
        << "The run from the copy failed:\n"
        << copy.readAll().toStdString();
    return false;
}

bool isCopyStartedAsProgram(int argc)
{
    if (argc != 1 || !qEnvironmentVariableIsSet(copyVariable))
        return false;
    std::ofstream(startedAsProgram) << "yes\n";
    return true;
}

} // namespace support
