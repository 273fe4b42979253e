#pragma once

#include <QObject>
#include <QStringList>

namespace parvela {

/// The output folders that were used last, newest first, as kept in dirsH.ini. A change that cannot
/// be written is not made, so that the next attempt does not pass for a success.
class UsrSetting : public QObject
{
    Q_OBJECT

public:
    explicit UsrSetting(QObject *parent = nullptr);

    [[nodiscard]] const QStringList &outDirsList() const { return m_outDirsList; }

    /// Reads the file, creating it first when it is missing.
    QStringList loadOutDirsList();

    /// Copies the example file; true only when that has created the history file.
    bool outDirsHistoryFileCreate();

    [[nodiscard]] bool updateOutDirsList(const QStringList &folders, QString *error = nullptr);
    [[nodiscard]] bool clearOutDirsList(QString *error = nullptr);

signals:
    void err_out(const QString &text);

private:
    bool store(const QStringList &folders, const QString &text, QString *error);
    void err_emit(const QString &text);

    QStringList m_outDirsList;
};

} // namespace parvela
