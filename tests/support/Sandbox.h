#pragma once

#include <QApplication>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace support {

/// While it lives, the home folder and the working directory are new, empty folders, whose paths
/// hold a blank and Chinese characters. Every test runs in one.
class Sandbox
{
public:
    Sandbox();
    ~Sandbox();

private:
    QTemporaryDir m_folder;
    QString m_formerDirectory;
    QByteArray m_formerHome;
};

/// The programs' own application object, but without a display, the user's locale or their home.
class HeadlessApplication
{
public:
    HeadlessApplication(int &argc, char **argv);

private:
    Sandbox m_sandbox;
    std::unique_ptr<QApplication> m_application;
};

/// The install folder of this build. Tests only read it; a test executable that does so depends on
/// the target "suite".
QString suiteFolder();

enum class Executables { Omit, Copy };

/// Makes the working directory a copy of the install folder.
void copyInstallFolder(Executables executables = Executables::Omit);

} // namespace support
