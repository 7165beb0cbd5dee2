#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>

#include <QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

#include "domain/models/desktop_prayer_time.h"
#include "domain/models/desktop_reminder.h"
#include "domain/models/windows_prayer_alert.h"

class Clock;
class TimerDriver;
class TodayAlerts;

// What Today's alerts are armed for.
struct TodayAlertSchedule {
    // Today's five prayers and tomorrow's five (none before a day is read).
    QList<DesktopPrayerTime> times;
    // Every prayer that keeps an alert: the times and those a reload carried over.
    QList<WindowsPrayerAlert> prayers;
    // The day's planned reminders, before the smart follow-ups.
    QList<DesktopReminder> reminders;
    std::optional<QDateTime> sunrise;
    std::optional<QDateTime> tomorrowSunrise;
};

// Arms Today's prayer alerts at once and fits the smart follow-ups in after,
// one plan at a time: the follow-ups read the calendar, and a slow calendar
// must never hold the prayer alerts up.
class TodayAlertArming : public QObject {
    Q_OBJECT

public:
    // How long fitting the smart follow-ups in (which reads the calendar)
    // may take before its answer is no longer waited for.
    static constexpr std::chrono::seconds kFollowUpPlanLimit{60};

    TodayAlertArming(std::shared_ptr<TodayAlerts> alerts, Clock *clock, TimerDriver *timers);

    // Arms the schedule's prayers and reminders; completes once they are
    // armed. The follow-ups are fitted in afterwards and re-arm the alerts
    // when they are ready.
    QCoro::Task<> arm(TodayAlertSchedule schedule);
    // Cancels every armed alert; a follow-up plan still under way was made
    // for the schedule that goes.
    void cancel();

private:
    // Starts fitting the follow-ups in, or, while that runs, asks it to run
    // once more when it ends: one planning at a time, however many requests.
    void requestFollowUps();
    QCoro::Task<> planFollowUps();
    QCoro::Task<QList<DesktopReminder>> followUpAwareReminders();

    std::shared_ptr<TodayAlerts> m_alerts;
    Clock *m_clock;
    TimerDriver *m_timers;
    // The last schedule armed, which every follow-up plan starts from.
    TodayAlertSchedule m_schedule;
    // Moves with every arming and every cancel: a follow-up plan made before
    // the last one is out of date.
    quint64 m_requests = 0;
    bool m_followUpsRunning = false;
    bool m_followUpsPending = false;
};
