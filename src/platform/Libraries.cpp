#include "platform/Libraries.h"

#include "platform/Files.h"

#ifdef Q_OS_WIN
#include <windows.h>

#include <psapi.h>

#include <vector>
#else
#include <QFile>

#include <filesystem>
#include <link.h>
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
        std::filesystem::path file;
        bool isFound;
    } search{QFile::encodeName(nativePath(path)).toStdString(), false};
    dl_iterate_phdr(
        [](dl_phdr_info *library, size_t, void *data) {
            auto &search = *static_cast<Search *>(data);
            std::error_code failure;
            search.isFound =
                library->dlpi_name && *library->dlpi_name
                && std::filesystem::equivalent(library->dlpi_name, search.file, failure);
            return int(search.isFound);
        },
        &search);
    return search.isFound;
}

#endif

} // namespace platform
