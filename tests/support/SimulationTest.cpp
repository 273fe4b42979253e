// The simulations of scripts/run, ended by the user as a terminal user ends them.

#include "support/Testing.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>

using namespace support;
using testing::IsEmpty;

namespace {

struct Ending
{
    const char *when;
    int signal;
    /// Stand-ins for the copying tool and for the program, which end the simulation as they run.
    QByteArray copy;
    QByteArray program;
};

void PrintTo(const Ending &ending, std::ostream *out)
{
    *out << ending.when << " by signal " << ending.signal;
}

QString executable(const QString &path, const QByteArray &script)
{
    const QString written = writeFile(path, script);
    QFile(written).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return written;
}

class SimulationEnded : public testing::TestWithParam<Ending>
{
};

TEST_P(SimulationEnded, LeavesNoTemporaryFolder)
{
    const Ending &ending = GetParam();
    QDir().mkpath("temporary");
    const QByteArray tellsTheSimulation =
        "#!/bin/sh\nkill -" + QByteArray::number(ending.signal) + " $PPID\n";
    if (!ending.copy.isEmpty())
        executable("tools/cp", tellsTheSimulation + ending.copy);
    executable("install/updater", tellsTheSimulation + ending.program);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TMPDIR", QDir().absoluteFilePath("temporary"));
    environment.insert("PATH", QDir().absoluteFilePath("tools") + ':' + environment.value("PATH"));
    QProcess simulation;
    simulation.setProcessEnvironment(environment);
    simulation.start(SIMULATE_UPDATER, {QDir().absoluteFilePath("install")});
    ASSERT_TRUE(simulation.waitForFinished(-1));

    EXPECT_EQ(simulation.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(simulation.exitCode(), 128 + ending.signal);
    EXPECT_THAT(QDir("temporary").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Updater, SimulationEnded,
    testing::Values(Ending{"while it copies the install folder", SIGINT, "exit 1\n", "exit\n"},
                    Ending{"while it copies the install folder", SIGTERM, "exit 1\n", "exit\n"},
                    Ending{"while the program runs", SIGINT, {}, "exec sleep 60\n"},
                    Ending{"while the program runs", SIGTERM, {}, "exec sleep 60\n"},
                    Ending{"while it copies the install folder", SIGHUP, "exit 1\n", "exit\n"},
                    Ending{"while the program runs", SIGHUP, {}, "exec sleep 60\n"}));

} // namespace
