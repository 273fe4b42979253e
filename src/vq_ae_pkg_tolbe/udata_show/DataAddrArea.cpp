#include "vq_ae_pkg_tolbe/udata_show/DataAddrArea.h"

#include <QPaintEvent>
#include <QPainter>

void DataAddrArea::setShowPars(const ShowPars &pars)
{
    m_pars = pars;
}

QString DataAddrArea::labelOfRow(int row) const
{
    const qint64 address = m_pars.startAddress + qint64(row) * m_pars.bytesPerRow;
    const QString digits = QString::number(address, 16).toUpper();
    return digits.size() < 8 ? '0' + digits : digits;
}

void DataAddrArea::paintEvent(QPaintEvent *event)
{
    QFont labelFont = font();
    labelFont.setPointSize(10);
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor(0x333333));
    painter.setPen(QColor(0xcccccc));
    painter.setFont(labelFont);

    qreal y = m_pars.firstVisibleTop;
    for (int row = m_pars.firstVisibleRow; row < m_pars.rowCount && y <= event->rect().bottom();
         ++row, y += m_pars.rowHeight) {
        if (y + m_pars.rowHeight >= event->rect().top()) {
            painter.drawText(QRectF(2, y, columnWidth - 2, painter.fontMetrics().height()),
                             Qt::AlignHCenter, labelOfRow(row));
        }
    }
}
