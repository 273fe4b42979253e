// The Language and Help menus.

#include "Serilo/Serilo.h"

#include "Serilo/usr_def.h"
#include "platform/Desktop.h"
#include "platform/Files.h"
#include "shell/Boxes.h"

#include <QCoreApplication>
#include <QTimer>

using platform::translated;

namespace serilo {

namespace {

struct Documents
{
    const char *manual;
    const char *updateHistory;
};

constexpr Documents englishDocuments{
    R"(.\Serilo\doc\Serilo software of VQ 32-bit MCU user manual.pdf)",
    R"(.\Serilo\doc\Update history.txt)"};
constexpr Documents chineseDocuments{R"(.\Serilo\doc\Serilo用户手册.pdf)",
                                     R"(.\Serilo\doc\更新说明.txt)"};
constexpr char licenceFile[] = R"(.\LICENSE.LGPLv3)";

constexpr int restartDelayMs = 1000;

const Documents &documentsIn(const shell::Language &language)
{
    return language.isChineseLanguage() ? chineseDocuments : englishDocuments;
}

shell::Box aboutBox(const QString &title, const QString &button)
{
    return {title, button, QIcon(":/img/img/Info_0.png"), QPixmap(":/img/img/提示.png")};
}

} // namespace

void Serilo::setLanguageToZhCn()
{
    setLanguage(shell::chinese);
}

void Serilo::setLanguageToEn()
{
    setLanguage(shell::english);
}

void Serilo::setLanguage(const QString &language)
{
    if (!uSetting.changeLanguage(language)) {
        err_show(translated("Language setting failed!"));
        return;
    }
    shell::showMessage(
        {translated("Language"), translated("Yes"), windowIcon()},
        translated("Language setting succeeded, click [Yes] to restart this software!"));
    msg_show(translated("restart {}.", QCoreApplication::applicationFilePath()));
    QTimer::singleShot(restartDelayMs, this, &Serilo::restartSerilo);
}

void Serilo::restartSerilo()
{
    // A chip is not left half programmed for the sake of a language.
    if (isp.operation().isRunning()) {
        QTimer::singleShot(restartDelayMs, this, &Serilo::restartSerilo);
        return;
    }
    QString reason;
    if (platform::startProgram(platform::programFile(), &reason))
        QCoreApplication::exit(0);
    else
        err_show(translated("Failed to open {}.", reason));
}

void Serilo::openUsrManual()
{
    reported(shell::openManual, documentsIn(m_language).manual);
}

void Serilo::show_ver_update_history()
{
    const shell::Box box{translated("Update history"), translated("OK"),
                         QIcon(":/img/img/时钟1.png")};
    reported(shell::showUpdateHistory, box, documentsIn(m_language).updateHistory);
}

void Serilo::show_lgpl_v3()
{
    const shell::Box box{"LGPL v3", translated("Yes"), QIcon(":/img/img/许可标志.png")};
    reported(shell::showLicence, box, licenceFile);
}

void Serilo::showAboutSoftware()
{
    shell::showMessage(aboutBox(translated("About Serilo"), translated("OK")),
                       translated("version: {}.<br>url: ", SoftWareVersion) + shell::makerUrl());
}

void Serilo::show_about_qt()
{
    shell::showAboutQt(aboutBox(translated("About Qt"), translated("Yes")));
}

} // namespace serilo
