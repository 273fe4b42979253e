#include "platform/Console.h"

#include "platform/Format.h"

#include <cstdio>

namespace platform {

void printLine(const QString &line)
{
    std::puts(line.toLocal8Bit().constData());
    std::fflush(stdout);
}

void printMessage(const char *module, const QString &text)
{
    printLine(format("[ msg ] {}: {}", module, text));
}

void printError(const char *module, const QString &text)
{
    printLine(format("[ err ] {}: {}", module, text));
}

} // namespace platform
