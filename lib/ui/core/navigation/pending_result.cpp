#include "ui/core/navigation/pending_result.h"

#include <QCoreApplication>
#include <QTimer>

#include <utility>

void PendingResult::settle(std::optional<QVariant> value)
{
    if (m_settled)
        return;
    m_settled = true;
    m_value = std::move(value);
    const std::coroutine_handle<> waiter = std::exchange(m_waiter, {});
    if (!waiter)
        return;
    // The awaiter's frame holds this result; keep it until the frame has run.
    QTimer::singleShot(0, QCoreApplication::instance(), [waiter, keep = shared_from_this()]() { waiter.resume(); });
}
