#pragma once

#include <QDateTime>
#include <QList>

#include <QCoroTask>

#include <optional>

#include "domain/models/desktop_prayer_time.h"
#include "domain/models/desktop_reminder.h"
#include "domain/models/windows_prayer_alert.h"

// What the Today model asks of the desktop alerts and the reminder plans:
// plan one day's reminders, fit the smart follow-ups in, arm everything, and
// cancel everything.
class TodayAlerts {
public:
    virtual ~TodayAlerts() = default;

    // The fixed reminders of one day; the two night bounds add the Isha
    // warnings around Islamic midnight.
    virtual QList<DesktopReminder> planDay(const QList<DesktopPrayerTime> &day, const std::optional<QDateTime> &sunrise,
                                           const std::optional<QDateTime> &tomorrowFajr,
                                           const std::optional<QDateTime> &yesterdayMaghrib) = 0;
    // The reminders with the smart follow-ups put in; times holds today's
    // five prayers and tomorrow's five. Failures reach the caller.
    virtual QCoro::Task<QList<DesktopReminder>> applyFollowUps(QDateTime now, QList<DesktopPrayerTime> times,
                                                               QList<DesktopReminder> reminders,
                                                               std::optional<QDateTime> sunrise,
                                                               std::optional<QDateTime> tomorrowSunrise) = 0;
    // Hands the reminders to the alert service and re-arms it with the
    // prayer alerts. Failures reach the caller.
    virtual QCoro::Task<> refresh(QList<DesktopReminder> reminders, QList<WindowsPrayerAlert> alerts) = 0;
    // Cancels every armed alert; never fails.
    virtual void cancelTimers() = 0;
};
