#include "platform/Visa.h"

#include "platform/Symbols.h"

#include <array>
#include <optional>

#ifdef Q_OS_WIN
#define VISA_CALL __stdcall
#else
#define VISA_CALL
#endif

namespace platform {

namespace {

#ifdef Q_OS_WIN
constexpr std::array libraryNames = {"visa64", "visa32"};
#else
constexpr std::array libraryNames = {"libvisa.so", "libvisa.so.0"};
#endif

using Handle = quint32;
using Status = qint32;
using ResourceName = std::array<char, 256>;

/// A positive status is only a warning.
bool succeeded(Status status)
{
    return status >= 0;
}

struct Visa
{
    Status(VISA_CALL *viOpenDefaultRM)(Handle *manager);
    Status(VISA_CALL *viFindRsrc)(Handle manager, const char *pattern, Handle *search,
                                  quint32 *count, char *firstName);
    Status(VISA_CALL *viFindNext)(Handle search, char *name);
    Status(VISA_CALL *viClose)(Handle handle);
};

/// The library is never unloaded: it may have started threads of its own.
std::optional<Visa> loadVisa()
{
    for (const char *name : libraryNames) {
        QLibrary library(name);
        Visa visa{};
        if (resolve(library, "viOpenDefaultRM", visa.viOpenDefaultRM)
            && resolve(library, "viFindRsrc", visa.viFindRsrc)
            && resolve(library, "viFindNext", visa.viFindNext)
            && resolve(library, "viClose", visa.viClose)) {
            return visa;
        }
    }
    return std::nullopt;
}

QStringList findResources(const Visa &visa, Handle manager)
{
    Handle search = 0;
    quint32 count = 0;
    ResourceName name{};
    if (!succeeded(visa.viFindRsrc(manager, "?*", &search, &count, name.data())))
        return {};

    QStringList names;
    for (quint32 i = 0; i < count; ++i) {
        if (i > 0 && !succeeded(visa.viFindNext(search, name.data())))
            break;
        names << QString::fromLatin1(name.data(), int(qstrnlen(name.data(), name.size())));
    }
    visa.viClose(search);
    return names;
}

} // namespace

QStringList visaResources()
{
    const std::optional<Visa> visa = loadVisa();
    Handle manager = 0;
    if (!visa || !succeeded(visa->viOpenDefaultRM(&manager)))
        return {};
    const QStringList names = findResources(*visa, manager);
    visa->viClose(manager);
    return names;
}

} // namespace platform
