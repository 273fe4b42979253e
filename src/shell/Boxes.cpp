#include "shell/Boxes.h"

#include "platform/Catalog.h"
#include "platform/Desktop.h"
#include "platform/Failure.h"
#include "platform/Files.h"
#include "vq_ae_pkg_tolbe/umsg_box/UInfo.h"
#include "vq_ae_pkg_tolbe/utext_show_box/UTextShow.h"

using platform::translated;

namespace shell {

namespace {

constexpr int pictureSize = 80;

std::optional<QString> readHelpText(const QString &path, QString *error)
{
    if (!platform::exists(path))
        return platform::nothingBecause(error, translated("{} not found!", path));
    QString reason;
    const auto content = platform::readFile(path, &reason);
    if (!content)
        return platform::nothingBecause(error,
                                        translated("Failed to open {}.", path + ": " + reason));
    return QString::fromUtf8(*content);
}

void showInViewer(const Box &box, const QString &text)
{
    UTextShow viewer(box.button);
    viewer.setWindowIcon(box.icon);
    viewer.ushow(box.title, text);
}

} // namespace

void showMessage(const Box &box, const QString &text)
{
    UInfo info(false, box.button);
    info.setWindowIcon(box.icon);
    if (!box.picture.isNull())
        info.set_img(box.picture, pictureSize, pictureSize);
    info.ushow(box.title, text);
}

void showPlainMessage(const Box &box, const QString &text)
{
    showMessage(box, "<p style='white-space:pre'>" + text.toHtmlEscaped() + "</p>");
}

void showAboutQt(const Box &box)
{
    showMessage(
        box,
        translated(
            "Qt version: {}.<br>Qt is a collection of application development tools.<br>url: {}",
            qVersion(), "https://www.qt.io"));
}

QString makerUrl()
{
    return VQ_MAKER_URL;
}

bool showLicence(const Box &box, const QString &path, QString *error)
{
    const auto text = readHelpText(path, error);
    if (text)
        showInViewer(box, *text);
    return text.has_value();
}

bool showUpdateHistory(const Box &box, const QString &path, QString *error)
{
    const auto text = readHelpText(path, error);
    if (text)
        showInViewer(box, text->section("---------", 0, 0));
    return text.has_value();
}

bool openManual(const QString &path, QString *error)
{
    QString reason;
    return platform::openDocument(path, &reason)
           || platform::falseBecause(error, translated("Failed to open {}.", reason));
}

} // namespace shell
