#include "utils/async_lock.h"

#include <QCoreApplication>
#include <QMetaObject>

void AsyncLock::release()
{
    if (m_waiters.empty()) {
        m_held = false;
        return;
    }
    const std::coroutine_handle<> next = m_waiters.front();
    m_waiters.pop_front();
    // Resuming here would run the next holder inside the releasing frame (and
    // a long queue as a deep stack); the event loop runs it right after.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [next]() { next.resume(); }, Qt::QueuedConnection);
}
