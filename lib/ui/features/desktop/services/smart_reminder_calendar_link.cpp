/*
 * Passes the settings' calendar requests on to the shared ICS source and keeps at most one read
 * listener registered there. Each request copies the shared pointer before it waits, so this
 * object may be destroyed while a request is still running.
 */
#include "ui/features/desktop/services/smart_reminder_calendar_link.h"

// The source is held by value in each task, so a task outlives nothing it uses.

QCoro::Task<bool> IcsSmartReminderCalendarLink::hasLink()
{
    const std::shared_ptr<IcsBusyTimeSource> source = m_source;
    QCoro::Task<bool> asking = source->hasLink();
    co_return co_await asking;
}

QCoro::Task<CalendarLinkResult> IcsSmartReminderCalendarLink::setLink(QString link)
{
    const std::shared_ptr<IcsBusyTimeSource> source = m_source;
    QCoro::Task<CalendarLinkResult> linking = source->setLink(std::move(link));
    co_return co_await linking;
}

QCoro::Task<> IcsSmartReminderCalendarLink::clearLink()
{
    const std::shared_ptr<IcsBusyTimeSource> source = m_source;
    QCoro::Task<void> clearing = source->clearLink();
    co_await clearing;
}

QCoro::Task<bool> IcsSmartReminderCalendarLink::refresh()
{
    const std::shared_ptr<IcsBusyTimeSource> source = m_source;
    QCoro::Task<bool> refreshing = source->refresh();
    co_return co_await refreshing;
}

QCoro::Task<QList<BusyBlock>> IcsSmartReminderCalendarLink::busyBlocks(QDateTime from, QDateTime to)
{
    const std::shared_ptr<IcsBusyTimeSource> source = m_source;
    QCoro::Task<QList<BusyBlock>> reading = source->busyBlocks(from, to);
    co_return co_await reading;
}

IcsSmartReminderCalendarLink::~IcsSmartReminderCalendarLink()
{
    // The source is shared and may live on, so the listener has to be removed or it would still be
    // called after its watcher is gone.
    if (m_watch)
        m_source->removeReadListener(*m_watch);
}

void IcsSmartReminderCalendarLink::watchReads(std::function<void()> changed)
{
    // The old listener goes before the new one is added; otherwise its id would be overwritten and
    // it could no longer be removed.
    if (m_watch)
        m_source->removeReadListener(*m_watch);
    m_watch = m_source->addReadListener(std::move(changed));
}
