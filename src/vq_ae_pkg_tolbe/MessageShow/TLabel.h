#pragma once

#include <QLabel>

/// A label for a short note that clears itself.
class TLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

    /// Shows the text for `interval` milliseconds; until the next text when that is 0 or less.
    void ushow_text(const QString &m_text, int interval);

    /// False, and changes nothing, when the timer is running.
    bool ustart_timer(int interval);
    void ukill_timer();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    bool time_state = false;
    int time_id = 0;
};
