#pragma once

#include <QApplication>
#include <QTemporaryDir>

#include <filesystem>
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

/// While it lives, the working directory is a new folder in the former one whose name is not valid
/// text: 中文 in GBK, as an archive made on Chinese Windows names it, unpacked where names are
/// UTF-8. Qt decodes its path into the name of another folder, and cannot remove it; this does.
class FolderNamedInGbk
{
public:
    FolderNamedInGbk();
    ~FolderNamedInGbk();
    Q_DISABLE_COPY_MOVE(FolderNamedInGbk)

private:
    std::filesystem::path m_folder;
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
