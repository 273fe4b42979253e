#include "platform/Libraries.h"

#include "platform/Files.h"

#ifdef Q_OS_WIN
#include <windows.h>

#include <psapi.h>

#include <vector>
#else
#include <QFile>

#include <link.h>
#include <sys/stat.h>
#endif

namespace platform {

#ifdef Q_OS_WIN

bool isLoadedLibrary(const QString &path)
{
    std::vector<HMODULE> modules(1024);
    DWORD needed = 0;
    if (!EnumProcessModules(GetCurrentProcess(), modules.data(),
                            DWORD(modules.size() * sizeof(HMODULE)), &needed))
        return false;
    modules.resize(qMin<size_t>(modules.size(), needed / sizeof(HMODULE)));
    for (const HMODULE module : modules) {
        wchar_t name[MAX_PATH * 8];
        const DWORD length = GetModuleFileNameW(module, name, DWORD(std::size(name)));
        if (length > 0 && length < std::size(name)
            && isSameFile(path, QString::fromWCharArray(name, int(length))))
            return true;
    }
    return false;
}

#else

bool isLoadedLibrary(const QString &path)
{
    // By identity, and by the bytes of the names, which need not be valid text.
    struct Search
    {
        struct stat file;
        bool isFound;
    } search{};
    if (stat(QFile::encodeName(nativePath(path)).constData(), &search.file) != 0)
        return false;
    dl_iterate_phdr(
        [](dl_phdr_info *library, size_t, void *data) {
            auto &search = *static_cast<Search *>(data);
            struct stat loaded;
            search.isFound =
                library->dlpi_name && *library->dlpi_name && stat(library->dlpi_name, &loaded) == 0
                && loaded.st_dev == search.file.st_dev && loaded.st_ino == search.file.st_ino;
            return int(search.isFound);
        },
        &search);
    return search.isFound;
}

#endif

} // namespace platform
