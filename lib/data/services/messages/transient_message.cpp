#include "data/services/messages/transient_message.h"

TransientMessage::TransientMessage(QObject *parent) : QObject(parent), m_timers(&QtTimerDriver::instance()) {}

void TransientMessage::present(const QString &message, const QColor &color, std::chrono::milliseconds duration)
{
    hide();
    m_visible = true;
    m_message = message;
    m_color = color;
    ++m_generation;
    // Only this timer may end this message: remove() cancels it, so a timer
    // of a replaced message never ends its successor early.
    m_timer = m_timers->start(duration, [this]() {
        m_timer = 0;
        remove();
    });
    emit changed();
}

void TransientMessage::remove()
{
    if (hide())
        ended();
}

bool TransientMessage::hide()
{
    if (m_timer) {
        m_timers->cancel(m_timer);
        m_timer = 0;
    }
    if (!m_visible)
        return false;
    m_visible = false;
    emit changed();
    return true;
}

#include "moc_transient_message.cpp"
