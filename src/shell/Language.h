#pragma once

#include <QString>
#include <QStringList>
#include <QTranslator>

class UsrSetting;

namespace shell {

/// The values of the language setting.
inline constexpr char english[] = "en";
inline constexpr char chinese[] = "zh_cn";

/// The interface language of a program that has two. It is chosen once for the whole run and is in
/// force as long as this object lives.
class Language
{
public:
    /// Takes the language from the settings; when they name none, from the user's locale, and
    /// saves that. `program` names the folder and the files of the translations.
    Language(const QString &program, UsrSetting &settings);
    ~Language();
    Q_DISABLE_COPY_MOVE(Language)

    [[nodiscard]] bool isChineseLanguage() const { return m_isChinese; }

    /// A line for the log about each of Qt's translation files that could not be loaded.
    [[nodiscard]] const QStringList &errors() const { return m_errors; }

private:
    static void gettextTransTozhCN(const QString &program);
    static void gettextTransDisable();
    void qtTransTozhCN(const QString &program);
    void install(QTranslator &translator, const QString &path);

    QTranslator translater;  ///< The form's texts.
    QTranslator translater2; ///< Qt's own.
    QStringList m_errors;
    bool m_isChinese;
};

} // namespace shell
