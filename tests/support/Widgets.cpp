#include "support/Widgets.h"

#include "platform/Format.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolTip>

#include <filesystem>

namespace support {

namespace {

QSize textSize(const QWidget &widget, const QString &text)
{
    return widget.fontMetrics().size(Qt::TextShowMnemonic, text);
}

/// The room that a label's or a button's own text takes.
QSize neededSize(const QWidget &widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(&widget)) {
        if (label->text().isEmpty())
            return {};
        return label->wordWrap() ? QSize(0, label->heightForWidth(label->width()))
                                 : label->sizeHint();
    }
    if (const auto *button = qobject_cast<const QPushButton *>(&widget)) {
        // Its size hint holds a generous margin that fixed sizes rightly do without.
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 2;
        return textSize(*button, button->text()) + QSize(icon + 2, 0);
    }
    if (const auto *button = qobject_cast<const QAbstractButton *>(&widget))
        return button->text().isEmpty() ? QSize() : QSize(button->sizeHint().width(), 0);
    return {};
}

QString boxText(const QDialog &box)
{
    if (const auto *viewer = box.findChild<QTextEdit *>("tb_text_show"))
        return viewer->toPlainText();
    const QString text = child<QLabel>(box, "lb_msg").text();
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

} // namespace

void click(const QObject &window, const QString &name)
{
    if (auto *action = window.findChild<QAction *>(name)) {
        ASSERT_TRUE(action->isEnabled()) << name.toStdString() << " is disabled";
        action->trigger();
        return;
    }
    auto &button = child<QAbstractButton>(window, name);
    ASSERT_TRUE(button.isEnabled()) << name.toStdString() << " is disabled";
    button.click();
}

void type(const QObject &window, const QString &name, const QString &text)
{
    auto &edit = child<QLineEdit>(window, name);
    edit.clear();
    for (const QChar character : text) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(&edit, &key);
    }
}

QStringList linesOf(const QObject &window, const QString &name)
{
    return child<QTextEdit>(window, name).toPlainText().split('\n', Qt::SkipEmptyParts);
}

QString toolTipColour(QWidget &widget)
{
    QCoreApplication::processEvents();
    QToolTip::showText(widget.mapToGlobal(QPoint()), widget.toolTip(), &widget);
    QString colour;
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        if (window->inherits("QTipLabel") && window->isVisible())
            colour = window->palette().color(QPalette::WindowText).name();
    }
    QToolTip::hideText();
    return colour;
}

QStringList clippedTexts(QWidget &window)
{
    window.show();
    QApplication::processEvents();

    QStringList clipped;
    const auto check = [&](const QString &name, const QSize &needed, const QSize &room) {
        if (needed.width() > room.width() || needed.height() > room.height()) {
            clipped << platform::format("{} needs {}x{} and has {}x{}", name, needed.width(),
                                        needed.height(), room.width(), room.height());
        }
    };
    for (const QWidget *widget : window.findChildren<QWidget *>()) {
        if (!widget->isVisible())
            continue;
        check(widget->objectName(), neededSize(*widget), widget->size());
        if (const auto *tabs = qobject_cast<const QTabBar *>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                check(tabs->tabText(i), textSize(*tabs, tabs->tabText(i)), tabs->tabRect(i).size());
        }
    }
    return clipped;
}

DialogAnswers::DialogAnswers(std::initializer_list<Answer> answers) : m_answers(answers)
{
    // Queued, because a timer does not fire again while an answer opens the next dialog.
    QObject::connect(
        &m_timer, &QTimer::timeout, &m_timer, [this] { answerOpenDialog(); }, Qt::QueuedConnection);
    m_timer.start(5);
}

DialogAnswers::~DialogAnswers()
{
    EXPECT_EQ(m_answers.size(), 0U) << "dialogs that were expected did not open";
}

void DialogAnswers::answerOpenDialog()
{
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!dialog || dialog->property("beingAnswered").toBool())
        return;
    const QPointer<QDialog> alive = dialog;
    dialog->setProperty("beingAnswered", true);
    if (m_answers.empty()) {
        ADD_FAILURE() << "unexpected dialog: " << dialog->windowTitle().toStdString();
        dialog->reject();
    } else {
        const Answer answer = std::move(m_answers.front());
        m_answers.pop_front();
        answer(*dialog);
    }
    if (alive && dialog->isVisible()) {
        ADD_FAILURE() << "the answer left open: " << dialog->windowTitle().toStdString();
        dialog->reject();
    }
    if (alive)
        dialog->setProperty("beingAnswered", false);
}

DialogAnswers::Answer choosePath(const QString &path, const QString &filter)
{
    return [=](QDialog &dialog) {
        auto *files = qobject_cast<QFileDialog *>(&dialog);
        ASSERT_TRUE(files) << "not a file dialog: " << dialog.windowTitle().toStdString();
        if (!filter.isEmpty()) {
            ASSERT_THAT(files->nameFilters(), testing::Contains(filter));
            files->selectNameFilter(filter);
        }
        files->setOption(QFileDialog::DontConfirmOverwrite);
        child<QLineEdit>(dialog, "fileNameEdit").setText(QFileInfo(path).absoluteFilePath());
        dialog.accept();
    };
}

DialogAnswers::Answer cancel()
{
    return [](QDialog &dialog) { dialog.reject(); };
}

DialogAnswers::Answer expectBox(const QString &title, const QString &text)
{
    return [=](QDialog &box) {
        EXPECT_EQ(box.windowTitle(), title);
        EXPECT_THAT(boxText(box), HasText(text));
        click(box, "btn_yes");
    };
}

OpenedDocuments::OpenedDocuments()
{
    QDesktopServices::setUrlHandler("file", this, "open");
}

OpenedDocuments::~OpenedDocuments()
{
    QDesktopServices::unsetUrlHandler("file");
}

bool namesAFile(const QUrl &url)
{
    const QByteArray path =
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    return url.isLocalFile() && std::filesystem::is_regular_file(path.toStdString());
}

} // namespace support
