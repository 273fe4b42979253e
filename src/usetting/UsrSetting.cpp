#include "usetting/UsrSetting.h"

#include "platform/Console.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Text.h"
#include "platform/Xml.h"

using platform::findElement;
using platform::setAttribute;

namespace {

void err_print(const QString &text)
{
    platform::printError("UsrSetting", text + '.');
}

} // namespace

UsrSetting::UsrSetting(Form form, QObject *parent)
    : QObject(parent),
      m_settingfilePath(usrSettingFile())
{
    if (form == Form::Full && !platform::exists(m_settingfilePath)
        && platform::exists(usrSettingFileTmp_dbg))
        m_settingfilePath = usrSettingFileTmp_dbg;

    baseSoupInit();
    loadLanguage();
    if (form == Form::Full) {
        loadDevName();
        loadSerialPort();
    }
}

QString UsrSetting::usrSettingFile()
{
    return platform::userConfigPath("usrSetting.xml");
}

bool UsrSetting::changeLanguage(const QString &language)
{
    m_language = language;
    pugi::xml_node element = findElement(baseSp, "Language");
    if (!element)
        element = root().append_child("Language");
    setAttribute(element, "name", language);
    return saveSetting();
}

bool UsrSetting::changeDevName(const QString &devName)
{
    m_devName = devName;
    setAttribute(findElement(serilo(), "devName"), "name", devName);
    return saveSetting();
}

bool UsrSetting::changeSerialPort(const QString &comName, const QString &baudrate)
{
    m_comName = comName;
    m_baudrate = baudrate;
    const pugi::xml_node element = findElement(serilo(), "serialPort");
    setAttribute(element, "comName", comName);
    setAttribute(element, "baudrate", baudrate);
    return saveSetting();
}

bool UsrSetting::saveSetting()
{
    QString error = m_readError;
    const auto content = error.isEmpty() ? platform::prettyXml(baseSp) : std::nullopt;
    if (error.isEmpty() && !content)
        error = platform::format("The settings would take more than {} bytes in {}",
                                 platform::prettyXmlLimit, m_settingfilePath);
    const bool saved = error.isEmpty() && platform::createFolderFor(m_settingfilePath, &error)
                       && platform::replaceFile(m_settingfilePath, *content, &error);
    if (!saved)
        err_emit(error);
    return saved;
}

bool UsrSetting::baseSoupInit()
{
    if (!platform::exists(m_settingfilePath)) {
        err_emit(platform::format("{} does not exist!", m_settingfilePath));
        return false;
    }
    const auto content = platform::readFile(m_settingfilePath, &m_readError);
    const auto text = content ? platform::decode(*content, platform::utf8) : std::nullopt;
    if (!text) {
        if (content)
            m_readError = platform::format("{} is not UTF-8 text", m_settingfilePath);
        err_emit(m_readError);
        return false;
    }
    platform::parseXml(baseSp, *text);
    return true;
}

void UsrSetting::loadLanguage()
{
    m_language = findElement(baseSp, "Language").attribute("name").value();
}

void UsrSetting::loadDevName()
{
    if (!serilo())
        createTag_Serilo_in_Setting();
    else if (const pugi::xml_node element = findElement(serilo(), "devName"))
        m_devName = loadAttribute(element, "name");
    else
        createTag_devName_in_Serilo();
}

void UsrSetting::loadSerialPort()
{
    if (!serilo()) {
        createTag_Serilo_in_Setting();
    } else if (const pugi::xml_node element = findElement(serilo(), "serialPort")) {
        m_comName = loadAttribute(element, "comName");
        m_baudrate = loadAttribute(element, "baudrate");
    } else {
        createTag_serialPort_in_Serilo();
    }
}

/// A missing attribute is added to the file, empty.
QString UsrSetting::loadAttribute(pugi::xml_node element, const char *name)
{
    if (!element.attribute(name)) {
        element.append_attribute(name);
        saveSetting();
    }
    return element.attribute(name).value();
}

bool UsrSetting::createTag_Serilo_in_Setting()
{
    if (!root().append_child("Serilo")) {
        err_emit("Failed to create tag [Serilo]!");
        return false;
    }
    return appendDevName() && appendSerialPort() && saveSetting();
}

bool UsrSetting::createTag_devName_in_Serilo()
{
    return appendDevName() && saveSetting();
}

bool UsrSetting::createTag_serialPort_in_Serilo()
{
    return appendSerialPort() && saveSetting();
}

bool UsrSetting::appendDevName()
{
    if (serilo().append_child("devName").append_attribute("name"))
        return true;
    err_emit("Failed to create tag [devName] in [Serilo]!");
    return false;
}

bool UsrSetting::appendSerialPort()
{
    pugi::xml_node element = serilo().append_child("serialPort");
    if (element.append_attribute("baudrate") && element.append_attribute("comName"))
        return true;
    err_emit("Failed to create tag [serialPort] in [Serilo]!");
    return false;
}

pugi::xml_node UsrSetting::root()
{
    const pugi::xml_node element = baseSp.document_element();
    return element ? element : baseSp.append_child("Setting");
}

pugi::xml_node UsrSetting::serilo() const
{
    return findElement(baseSp, "Serilo");
}

void UsrSetting::err_emit(const QString &text)
{
    if (signal_en)
        emit err_out(text);
    else
        err_print(text);
}
