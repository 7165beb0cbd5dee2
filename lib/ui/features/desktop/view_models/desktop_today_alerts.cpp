/*
 * Passes the Today model's alert calls on to the reminder planner, the follow-up planner and the
 * process-wide notification service. The steps are not chained here: the caller carries the
 * reminders from one call to the next. The follow-up planner is the only state this class holds;
 * reminders are handed to the shared service.
 */
#include "ui/features/desktop/view_models/desktop_today_alerts.h"

#include "data/repositories/smart_reminder_repository.h"
#include "data/services/windows_alerts/desktop_follow_ups.h"
#include "data/services/windows_alerts/windows_prayer_notification_service.h"
#include "domain/use_cases/desktop_reminder_plan.h"
#include "utils/service_locator.h"

DesktopTodayAlerts::DesktopTodayAlerts() = default;
DesktopTodayAlerts::~DesktopTodayAlerts() = default;

QList<DesktopReminder> DesktopTodayAlerts::planDay(const QList<DesktopPrayerTime> &day,
                                                   const std::optional<QDateTime> &sunrise,
                                                   const std::optional<QDateTime> &tomorrowFajr,
                                                   const std::optional<QDateTime> &yesterdayMaghrib)
{
    // The nights take yesterday's Maghrib first and tomorrow's Fajr second, the reverse of this
    // method's parameters.
    return planDesktopReminders(day, sunrise, DesktopReminderNights{yesterdayMaghrib, tomorrowFajr});
}

QCoro::Task<QList<DesktopReminder>> DesktopTodayAlerts::applyFollowUps(QDateTime now, QList<DesktopPrayerTime> times,
                                                                       QList<DesktopReminder> reminders,
                                                                       std::optional<QDateTime> sunrise,
                                                                       std::optional<QDateTime> tomorrowSunrise)
{
    // The repository is looked up on first use, so constructing this object does not need it yet.
    // Later calls reuse the same planner.
    if (!m_followUps)
        m_followUps = std::make_shared<DesktopFollowUps>(sl.get<SmartReminderRepository>());
    // Held for the wait: the planner must outlive its own call.
    std::shared_ptr<DesktopFollowUps> followUps = m_followUps;
    QCoro::Task<QList<DesktopReminder>> applying =
        followUps->apply(std::move(now), std::move(times), std::move(reminders), sunrise, tomorrowSunrise);
    const QList<DesktopReminder> result = co_await std::move(applying);
    co_return result;
}

QCoro::Task<> DesktopTodayAlerts::refresh(QList<DesktopReminder> reminders, QList<WindowsPrayerAlert> alerts)
{
    WindowsPrayerNotificationService &service = WindowsPrayerNotificationService::instance();
    // Set before the refresh starts, so the new reminders are in place when it runs.
    service.setReminders(std::move(reminders));
    QCoro::Task<> refreshing = service.refresh(std::move(alerts));
    co_await std::move(refreshing);
}

void DesktopTodayAlerts::cancelTimers() { WindowsPrayerNotificationService::instance()._cancelTimers(); }
