#include "vq_ae_pkg_tolbe/TimeFun/TimeFun.h"

#include "platform/Clock.h"

#include <QCoreApplication>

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
    if (milliseconds <= 0)
        return;
    constexpr int longestPassMs = 100;
    const QDeadlineTimer deadline = platform::deadlineAfter(milliseconds);
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, longestPassMs);
    } while (!deadline.hasExpired());
}

QString getTime(const QString &format)
{
    const std::time_t now = std::time(nullptr);
    std::ostringstream text;
    text << std::put_time(std::localtime(&now), format.toUtf8().constData());
    return QString::fromStdString(text.str());
}

} // namespace TimeFun
