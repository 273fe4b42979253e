#include "vq_ae_pkg_tolbe/TimeFun/TimeFun.h"

#include "platform/Clock.h"

#include <QDateTime>

#include <ctime>
#include <iomanip>
#include <sstream>

namespace TimeFun {

void delayInTimerSteps(int milliseconds)
{
    for (; milliseconds > 0; --milliseconds)
        platform::wait(1);
}

void delayUntilDeadline(int milliseconds)
{
    if (milliseconds > 0)
        platform::wait(milliseconds, platform::Pass::Spin);
}

QString getTime(const QString &format)
{
    // The clock of Qt's own times: std::time reads a coarser one, which can still show the second
    // before.
    const std::time_t now = QDateTime::currentSecsSinceEpoch();
    std::ostringstream text;
    text << std::put_time(std::localtime(&now), format.toUtf8().constData());
    return QString::fromStdString(text.str());
}

} // namespace TimeFun
