#include "vq_ae_pkg_tolbe/umsg_box/DialogFrame.h"

#include <QLabel>
#include <QPushButton>

namespace {

constexpr char frameStyle[] = R"(
QWidget#%1 {
    background: qlineargradient(spread:pad, x1:0, y1:0, x2:1, y2:0,
                                stop:0 rgba(20, 33, 61, 255), stop:1 rgba(0, 0, 0, 255));
    border-bottom: 1px solid #00CC00;
    border-left: 1px solid %2;
    border-right: 1px solid %2;
}
QLabel { color: #FFFFFF; }
QPushButton { border-radius: 2px; background: #FFFFFF; color: #000000; }
QPushButton:hover { border: 2px solid #339933; }
QPushButton:pressed { font-size: 8pt; }
)";

constexpr char sideBorder[] = "qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, "
                              "stop:0 rgba(255, 255, 255, 255), stop:1 rgba(0, 204, 0, 255))";

} // namespace

void DialogFrame::btn_yes_slot()
{
    accept();
}

void DialogFrame::btn_no_slot()
{
    reject();
}

void DialogFrame::dress()
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setStyleSheet(QString(frameStyle).arg(objectName(), sideBorder) + styleSheet());
}

void DialogFrame::initFrame(QPushButton *btn_yes, QPushButton *btn_no)
{
    dress();
    // Qt keeps the form's own sheet cached until the dialog is polished, and a label that is
    // measured before then would stay black.
    ensurePolished();
    connect(btn_yes, &QPushButton::clicked, this, &DialogFrame::btn_yes_slot);
    if (btn_no)
        connect(btn_no, &QPushButton::clicked, this, &DialogFrame::btn_no_slot);
}

void DialogFrame::showPicture(QLabel *lb_img, const QPixmap &picture, const QSize &size)
{
    lb_img->setPixmap(picture);
    lb_img->setFixedSize(size);
    lb_img->setScaledContents(true);
    lb_img->show();
}

int DialogFrame::runMessage(QLabel *lb_msg, const QString &title, const QString &text,
                            Qt::Alignment alignment)
{
    lb_msg->setAlignment(alignment);
    setWindowTitle(title);
    lb_msg->setText(text);
    auto_resize(lb_msg);
    return exec();
}

void DialogFrame::fillMinimumWidth(QLabel *lb_msg, int reservedWidth) const
{
    lb_msg->setFixedWidth(qMax(lb_msg->width(), minimumWidth() - reservedWidth));
}

void DialogFrame::fixSizeWithin(const QSize &limit)
{
    setMaximumSize(limit);
    adjustSize();
    setFixedSize(size());
}

void DialogFrame::auto_resize(QLabel *lb_msg)
{
    lb_msg->setMaximumSize(1000, 300);
    lb_msg->adjustSize();
    fillMinimumWidth(lb_msg);
    lb_msg->setFixedSize(lb_msg->size());
    setMinimumSize(300, 100);
    fixSizeWithin({1000, 800});
}
