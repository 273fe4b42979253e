#include "vq_ae_pkg_tolbe/MessageShow/TLabel.h"

#include <QTimerEvent>

#include <utility>

void TLabel::ushow_text(const QString &m_text, int interval)
{
    ukill_timer();
    setText(m_text);
    if (interval > 0)
        ustart_timer(interval);
}

bool TLabel::ustart_timer(int interval)
{
    if (time_state)
        return false;
    time_id = startTimer(interval);
    time_state = true;
    return true;
}

void TLabel::ukill_timer()
{
    if (std::exchange(time_state, false))
        killTimer(time_id);
}

void TLabel::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != time_id)
        return QLabel::timerEvent(event);
    ukill_timer();
    clear();
}
