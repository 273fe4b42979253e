#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The notices and Help boxes of the programs. Each call returns when the user has closed the box.

namespace shell {

/// How a program dresses one of its boxes.
struct Box
{
    QString title;
    QString button;
    QIcon icon;
    QPixmap picture = {}; ///< Beside the text of a message; viewers have none.
};

/// Shows a text of our own, which may be rich text.
void showMessage(const Box &box, const QString &text);

/// Shows a text as it is, however it looks; for anything that holds a path or what a user typed.
void showPlainMessage(const Box &box, const QString &text);

void showAboutQt(const Box &box);

/// The maker's web address, which is the build setting VQ_MAKER_URL.
[[nodiscard]] QString makerUrl();

// These three leave a line for the user in `error` when they fail.

[[nodiscard]] bool showLicence(const Box &box, const QString &path, QString *error);

/// Shows the newest entries: those above the file's first rule of nine dashes.
[[nodiscard]] bool showUpdateHistory(const Box &box, const QString &path, QString *error);

[[nodiscard]] bool openManual(const QString &path, QString *error);

} // namespace shell
