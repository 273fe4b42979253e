#pragma once

// Working a real window as its user would, by the object names of its controls.

#include "support/Testing.h"

#include <QDialog>
#include <QTimer>
#include <QUrl>

#include <deque>
#include <stdexcept>

namespace support {

/// Ends the test when there is no such child.
template <typename T>
T &child(const QObject &parent, const QString &name)
{
    if (auto *found = parent.findChild<T *>(name))
        return *found;
    throw std::runtime_error("no child named " + name.toStdString());
}

/// Clicks a button or triggers an action, which must be enabled, and returns when its slot has.
void click(const QObject &window, const QString &name);

/// Replaces the text of a line edit key by key, so that its validator has a say.
void type(const QObject &window, const QString &name, const QString &text);

/// The lines of a log pane or of any other text view.
QStringList linesOf(const QObject &window, const QString &name);

/// The visible labels, buttons and tabs whose text does not fit, each with the sizes that show it.
QStringList clippedTexts(QWidget &window);

/// The colour of the text of the tool tip that the widget shows, by the style sheets that reach the
/// tip through the widget; empty when it shows none.
QString toolTipColour(QWidget &widget);

/// Answers the modal dialogs that open while it lives, in order. A dialog too many is closed and
/// fails the test, as does an answer that is left over.
class DialogAnswers
{
public:
    using Answer = std::function<void(QDialog &)>;

    DialogAnswers(std::initializer_list<Answer> answers = {});
    ~DialogAnswers();
    Q_DISABLE_COPY_MOVE(DialogAnswers)

private:
    void answerOpenDialog();

    std::deque<Answer> m_answers;
    QTimer m_timer;
};

/// Picks a file or folder in a file dialog, and one of its filters when `filter` is given.
DialogAnswers::Answer choosePath(const QString &path, const QString &filter = {});

DialogAnswers::Answer cancel();

/// Expects a UInfo or UTextShow with that title and a text that holds `text`, and presses Yes.
DialogAnswers::Answer expectBox(const QString &title, const QString &text = {});

/// While it lives, the files that the desktop is asked to open are noted here instead.
class OpenedDocuments : public QObject
{
    Q_OBJECT

public:
    OpenedDocuments();
    ~OpenedDocuments() override;

    QStringList paths;
    QList<QUrl> urls;

private slots:
    void open(const QUrl &url)
    {
        paths << url.toLocalFile();
        urls << url;
    }
};

/// Whether a file lies where the address says, by the bytes that it carries, as a desktop reads it.
[[nodiscard]] bool namesAFile(const QUrl &url);

} // namespace support
