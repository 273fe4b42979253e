#include "vq_ae_pkg_tolbe/TimeFun/TimeFun.h"

void TimeFun::usrDelayMs(int milliseconds)
{
    delayInTimerSteps(milliseconds);
}
