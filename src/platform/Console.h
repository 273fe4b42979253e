#pragma once

#include <QString>

// Reports of the modules that have no window to report to.

namespace platform {

void printLine(const QString &line);

/// Prints "[ msg ] module: text".
void printMessage(const char *module, const QString &text);

/// Prints "[ err ] module: text".
void printError(const char *module, const QString &text);

} // namespace platform
