#include "support/Sandbox.h"

#include "shell/Application.h"

#include <QDir>
#include <QDirIterator>
#include <QTextCodec>

#include <gtest/gtest.h>
#include <sanitizer/lsan_interface.h>
#include <unistd.h>

namespace support {

Sandbox::Sandbox() : m_formerDirectory(QDir::currentPath()), m_formerHome(qgetenv("HOME"))
{
    // File names are UTF-8 whatever locale the tests were started in.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    const QString home = m_folder.filePath("home 用户");
    const QString work = m_folder.filePath("install 安装/VQ tools/suite");
    if (!m_folder.isValid() || !QDir().mkpath(home) || !QDir().mkpath(work)
        || !QDir::setCurrent(work))
        qFatal("Cannot make a sandbox in %s", qPrintable(QDir::tempPath()));
    qputenv("HOME", home.toUtf8());
}

Sandbox::~Sandbox()
{
    QDir::setCurrent(m_formerDirectory);
    qputenv("HOME", m_formerHome);
}

FolderNamedInGbk::FolderNamedInGbk()
    : m_folder(std::filesystem::absolute(std::string("\xD6\xD0\xCE\xC4 suite")))
{
    std::error_code failure;
    if (!std::filesystem::create_directory(m_folder, failure) || chdir(m_folder.c_str()) != 0)
        qFatal("Cannot make a folder whose name is not text in %s",
               qPrintable(QDir::currentPath()));
}

FolderNamedInGbk::~FolderNamedInGbk()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

HeadlessApplication::HeadlessApplication(int &argc, char **argv)
{
    for (const char *name : {"LANGUAGE", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                             "QT_QPA_PLATFORMTHEME", "QT_SCALE_FACTOR"})
        qunsetenv(name);
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("XDG_RUNTIME_DIR", QDir::home().filePath("runtime").toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef __SANITIZE_ADDRESS__
    // Qt's offscreen platform never frees its screen.
    const __lsan::ScopedDisabler notOurs;
#endif
    m_application = shell::createApplication(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
}

QString suiteFolder()
{
    return VQ_SUITE_DIR;
}

void copyInstallFolder(Executables executables)
{
    const QDir suite(suiteFolder());
    for (QDirIterator files(suite.path(), QDir::Files, QDirIterator::Subdirectories);
         files.hasNext();) {
        const QString path = suite.relativeFilePath(files.next());
        const bool isProgram = files.fileInfo().isExecutable() && !path.contains('.');
        if (isProgram && executables == Executables::Omit)
            continue;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()) && QFile::copy(files.filePath(), path))
            << path.toStdString();
    }
}

} // namespace support
