#include "ui/features/desktop/view_models/today_view_model.h"

#include <QPointer>

#include <exception>
#include <stdexcept>
#include <utility>

#include "ui/features/desktop/view_models/today_alerts.h"
#include "utils/clock.h"
#include "utils/crash_reporter.h"
#include "utils/guarded.h"
#include "utils/task_limit.h"

// Today arms the day's prayer alerts at once and fits the smart follow-ups in
// after, one plan at a time.

QList<WindowsPrayerAlert> TodayViewModel::prayerAlerts() const
{
    QList<WindowsPrayerAlert> alerts;
    for (const DesktopPrayerTime &time : m_carriedTimes + m_desktopPrayerTimes)
        alerts.append({time.name, time.time});
    return alerts;
}

QCoro::Task<> TodayViewModel::refreshNotifications()
{
    const quint64 request = ++m_alertRequests;
    // The alerts outlive this model; only they are used after the wait.
    std::shared_ptr<TodayAlerts> alerts = m_alerts;
    if (!alerts)
        co_return;
    QPointer<TodayViewModel> self(this);
    QCoro::Task<> arming = alerts->refresh(m_reminders, prayerAlerts());
    co_await std::move(arming);
    // A later request arms (and plans) for itself.
    if (self && request == m_alertRequests)
        requestFollowUps();
}

void TodayViewModel::requestFollowUps()
{
    if (m_disposed || m_desktopPrayerTimes.size() < 10)
        return;
    m_followUpsPending = true;
    if (!m_followUpsRunning)
        spawnGuarded(QStringLiteral("Could not fit the smart reminders in"), planFollowUps());
}

QCoro::Task<> TodayViewModel::planFollowUps()
{
    QPointer<TodayViewModel> self(this);
    m_followUpsRunning = true;
    while (self && !m_disposed && m_followUpsPending) {
        m_followUpsPending = false;
        const quint64 request = m_alertRequests;
        const std::shared_ptr<TodayAlerts> alerts = m_alerts;
        const QList<DesktopReminder> plain = m_reminders;
        const QList<WindowsPrayerAlert> prayers = prayerAlerts();
        QCoro::Task<QList<DesktopReminder>> planning = followUpAwareReminders();
        const QList<DesktopReminder> reminders = co_await std::move(planning);
        // Re-armed or cleared meanwhile: this plan is for times that are gone.
        if (!self || request != m_alertRequests || reminders == plain)
            continue;
        try {
            QCoro::Task<> arming = alerts->refresh(reminders, prayers);
            co_await std::move(arming);
        } catch (...) {
            CrashReporter::recordNonFatal(describeException(std::current_exception()), QString(),
                                          QStringLiteral("Could not schedule desktop prayer alerts"));
        }
    }
    if (self)
        m_followUpsRunning = false;
}

QCoro::Task<QList<DesktopReminder>> TodayViewModel::followUpAwareReminders()
{
    const QList<DesktopReminder> plain = m_reminders;
    if (m_desktopPrayerTimes.size() < 10 || !m_alerts)
        co_return plain;
    try {
        // A calendar that never answers must not keep every later plan
        // waiting behind this one.
        QCoro::Task<QList<DesktopReminder>> applying = withinLimit<QList<DesktopReminder>>(
            m_timers, kFollowUpPlanLimit,
            [alerts = m_alerts, now = m_clock->now(), times = m_desktopPrayerTimes, plain, sunrise = m_sunrise,
             tomorrowSunrise = m_tomorrowSunrise]() {
                return alerts->applyFollowUps(now, times, plain, sunrise, tomorrowSunrise);
            },
            []() { return std::make_exception_ptr(std::runtime_error("Fitting the smart reminders in took too long")); });
        const QList<DesktopReminder> withFollowUps = co_await std::move(applying);
        co_return withFollowUps;
    } catch (...) {
        CrashReporter::recordNonFatal(describeException(std::current_exception()), QString(),
                                      QStringLiteral("Smart reminders unavailable"));
    }
    co_return plain;
}
