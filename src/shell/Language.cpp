#include "shell/Language.h"

#include "platform/Catalog.h"
#include "platform/Desktop.h"
#include "platform/Files.h"
#include "usetting/UsrSetting.h"

#include <QCoreApplication>

namespace shell {

namespace {

// Qt adds the ending ".qm". The second path serves a program that is run from its build folder.
constexpr char qt_qm_path[] = R"(.\vq_config\translate\locale\zh_CN\LC_MESSAGES\qt_zh_CN)";
constexpr char qt_qm_path_dbg[] = R"(..\..\vq_config\translate\locale\zh_CN\LC_MESSAGES\qt_zh_CN)";

bool chooseChinese(UsrSetting &settings)
{
    if (settings.language() != english && settings.language() != chinese)
        settings.changeLanguage(platform::localeName().contains("Chinese") ? chinese : english);
    return settings.language() == chinese;
}

} // namespace

Language::Language(const QString &program, UsrSetting &settings)
    : m_isChinese(chooseChinese(settings))
{
    if (m_isChinese) {
        gettextTransTozhCN(program);
        qtTransTozhCN(program);
    } else {
        gettextTransDisable();
    }
}

Language::~Language()
{
    gettextTransDisable();
}

void Language::gettextTransTozhCN(const QString &program)
{
    const QString programFolder = platform::programFolder();
    QString folder =
        platform::joinPath(programFolder, platform::format(R"({}\translate\locale)", program));
    if (!platform::exists(folder))
        folder = platform::joinPath(programFolder,
                                    platform::format(R"(..\{}\translate\locale)", program));
    platform::installCatalog(
        platform::joinPath(folder, platform::format(R"(zh_CN\LC_MESSAGES\tr_{}.mo)", program)));
}

void Language::gettextTransDisable()
{
    platform::removeCatalog();
}

void Language::qtTransTozhCN(const QString &program)
{
    install(translater,
            platform::format(R"(.\{0}\translate\locale\zh_CN\LC_MESSAGES\tr_ui_{0})", program));
    const bool shipped = platform::exists(QString(qt_qm_path) + ".qm");
    install(translater2, shipped ? qt_qm_path : qt_qm_path_dbg);
}

void Language::install(QTranslator &translator, const QString &path)
{
    const QString file = platform::nativePath(path) + ".qm";
    if (translator.load(file))
        QCoreApplication::installTranslator(&translator);
    else
        m_errors << platform::translated("can not find {}!", file.section('/', -1));
}

} // namespace shell
