#pragma once

#include <QObject>

namespace platform {

/// Whether an operation is running. Waits handle events, so any slot can run in the middle of an
/// operation; this state keeps a second one from starting and tells the window what to disable.
class OperationState : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    [[nodiscard]] bool isRunning() const { return m_running; }

    /// Asks the running operation, if any, to end at its next step, as when its window closes.
    void cancel() { m_cancelled = m_running; }
    [[nodiscard]] bool isCancelled() const { return m_cancelled; }

signals:
    void runningChanged(bool running);

private:
    friend class OperationGuard;
    void setRunning(bool running);

    bool m_running = false;
    bool m_cancelled = false;
};

/// Marks an operation as running until it goes out of scope. It is false, and marks nothing, when
/// another one is running:
///
///     const OperationGuard guard(m_operation);
///     return guard && erase() && write();
class OperationGuard
{
public:
    explicit OperationGuard(OperationState &state);
    ~OperationGuard();
    Q_DISABLE_COPY_MOVE(OperationGuard)

    explicit operator bool() const { return m_state != nullptr; }

private:
    OperationState *m_state;
};

} // namespace platform
