#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

/// What the library's modal dialogs have in common: the dark look, a Yes button that ends the
/// dialog with 1, and a No button that, like Escape and closing, ends it with 0.
class DialogFrame : public QDialog
{
    Q_OBJECT

public slots:
    virtual void btn_yes_slot();
    void btn_no_slot();

protected:
    static constexpr Qt::Alignment defaultAlignment = Qt::AlignVCenter | Qt::AlignLeft;

    explicit DialogFrame(QWidget *parent = nullptr) : QDialog(parent) {}

    /// Gives the frame's look to the form that has just been set up. The rules of the form's own
    /// style sheet hold over the frame's.
    void dress();

    /// Dresses the form and wires its buttons.
    void initFrame(QPushButton *btn_yes, QPushButton *btn_no = nullptr);

    static void showPicture(QLabel *lb_img, const QPixmap &picture, const QSize &size);

    /// Shows the message, fits the dialog to it and runs the dialog.
    int runMessage(QLabel *lb_msg, const QString &title, const QString &text,
                   Qt::Alignment alignment);

    /// Widens a short message to the width that the form's minimum size leaves it.
    void fillMinimumWidth(QLabel *lb_msg, int reservedWidth = 10) const;

    /// Fits the dialog to its contents, within `limit`, and keeps the user from resizing it.
    void fixSizeWithin(const QSize &limit);

private:
    void auto_resize(QLabel *lb_msg);
};
