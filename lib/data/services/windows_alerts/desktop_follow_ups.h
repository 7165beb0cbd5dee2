#pragma once

#include <QDateTime>
#include <QList>

#include <QCoroTask>

#include <memory>
#include <optional>

#include "domain/models/desktop_prayer_time.h"
#include "domain/models/desktop_reminder.h"
#include "domain/models/follow_up_alert.h"
#include "domain/models/prayer_windows_by_day.h"

class SmartReminderRepository;

// Puts the smart follow-ups into the desktop's reminder plan: the prayers that
// have them lose their fixed "Have you prayed …?" reminder, and each planned
// follow-up becomes a snoozable reminder toast.
class DesktopFollowUps {
public:
    explicit DesktopFollowUps(std::shared_ptr<SmartReminderRepository> repository)
        : m_repository(std::move(repository))
    {
    }

    // times: today's five prayers in prayer order, then tomorrow's five.
    // Failures of the repository and its busy-time source reach the caller.
    QCoro::Task<QList<DesktopReminder>> apply(QDateTime now, QList<DesktopPrayerTime> times,
                                              QList<DesktopReminder> reminders,
                                              std::optional<QDateTime> sunriseToday,
                                              std::optional<QDateTime> sunriseTomorrow) const;

    // The windows of today and tomorrow, each day keyed by the local midnight
    // of its Fajr's date. A day without all five prayers is left out; a day
    // without a sunrise has no Fajr window.
    static PrayerWindowsByDay windowsFor(const QList<DesktopPrayerTime> &times,
                                         const std::optional<QDateTime> &sunriseToday,
                                         const std::optional<QDateTime> &sunriseTomorrow);

    static DesktopReminder _reminder(const QDateTime &day, const FollowUpAlert &alert);

private:
    std::shared_ptr<SmartReminderRepository> m_repository;
};
