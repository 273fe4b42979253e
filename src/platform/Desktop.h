#pragma once

#include <QFont>
#include <QString>

// What the suite asks of the user's desktop.

namespace platform {

/// Opens a file with its associated application.
[[nodiscard]] bool openDocument(const QString &path, QString *error = nullptr);

/// Starts a program, in our working directory, that outlives this process.
[[nodiscard]] bool startProgram(const QString &path, QString *error = nullptr);

/// The English name of the language of the user's locale, such as "Chinese".
[[nodiscard]] QString localeName();

/// A font narrow enough for the fixed sizes of the forms, with Chinese characters to fall back on.
[[nodiscard]] QFont interfaceFont();

} // namespace platform
