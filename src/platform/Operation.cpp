#include "platform/Operation.h"

namespace platform {

void OperationState::setRunning(bool running)
{
    m_running = running;
    m_cancelled = false;
    emit runningChanged(running);
}

OperationGuard::OperationGuard(OperationState &state)
    : m_state(state.isRunning() ? nullptr : &state)
{
    if (m_state)
        m_state->setRunning(true);
}

OperationGuard::~OperationGuard()
{
    if (m_state)
        m_state->setRunning(false);
}

} // namespace platform
