/*
 * Shows one message at a time and keeps queued ones in order of arrival: when the bar on screen is
 * removed, the base class calls ended(), which shows the next.
 */
#include "data/services/messages/snack_bar_service.h"

#include <QJSEngine>

#include "utils/qml_singleton.h"

SnackBarService &SnackBarService::instance()
{
    static SnackBarService service;
    return service;
}

SnackBarService *SnackBarService::create(QQmlEngine *, QJSEngine *) { return exposeToQml(instance()); }

void SnackBarService::showQueued(const QString &message, const QColor &color, std::chrono::milliseconds duration)
{
    if (isVisible())
        m_waiting.append({message, color, duration});
    else
        show(message, color, duration);
}

void SnackBarService::clear()
{
    // Emptied before remove(), which calls ended() and would otherwise bring up the next waiting
    // notice.
    m_waiting.clear();
    remove();
}

void SnackBarService::ended()
{
    if (m_waiting.isEmpty())
        return;
    const Waiting next = m_waiting.takeFirst();
    show(next.message, next.color, next.duration);
}

#include "moc_snack_bar_service.cpp"
