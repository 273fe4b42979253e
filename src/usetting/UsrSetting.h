#pragma once

#include <QObject>
#include <QString>

#include <pugixml.hpp>

/// What Serilo and Ribbex carry from one run to the next, in the per-user file usrSetting.xml.
///
/// The file is read once, at construction, and replaced whole at every change. What this class does
/// not know of it is written back. A file that is there but cannot be read is never overwritten.
class UsrSetting : public QObject
{
    Q_OBJECT

public:
    enum class Form {
        Full,    ///< Serilo's: also keeps the last part and port, and adds their elements.
        Reduced, ///< Ribbex's: keeps the language only.
    };

    explicit UsrSetting(Form form, QObject *parent = nullptr);

    /// The per-user file.
    [[nodiscard]] static QString usrSettingFile();

    /// Used by the full form in place of a missing per-user file, when it exists.
    static constexpr char usrSettingFileTmp_dbg[] = R"(..\..\vq_config\config\setting.xml)";

    [[nodiscard]] const QString &settingfilePath() const { return m_settingfilePath; }
    [[nodiscard]] const QString &language() const { return m_language; }
    [[nodiscard]] const QString &devName() const { return m_devName; }
    [[nodiscard]] const QString &comName() const { return m_comName; }
    [[nodiscard]] const QString &baudrate() const { return m_baudrate; }

    // Each says whether the file was written. The value is kept either way, for the next save.
    bool changeLanguage(const QString &language = "en");
    bool changeDevName(const QString &devName = {});
    bool changeSerialPort(const QString &comName = {}, const QString &baudrate = {});
    bool saveSetting();

    /// Whether errors go out on err_out rather than to the console.
    bool signal_en = true;

signals:
    void err_out(const QString &text);

private:
    bool baseSoupInit();
    void loadLanguage();
    void loadDevName();
    void loadSerialPort();
    QString loadAttribute(pugi::xml_node element, const char *name);

    bool createTag_Serilo_in_Setting();
    bool createTag_devName_in_Serilo();
    bool createTag_serialPort_in_Serilo();
    bool appendDevName();
    bool appendSerialPort();

    pugi::xml_node root();
    [[nodiscard]] pugi::xml_node serilo() const;

    void err_emit(const QString &text);

    pugi::xml_document baseSp;
    QString m_settingfilePath;
    QString m_readError;
    QString m_language;
    QString m_devName;
    QString m_comName;
    QString m_baudrate;
};
