/*
 * Arms a schedule in two passes: first the plain reminders with the prayer alerts, then the same
 * alerts again if the follow-ups change the reminders. arm and cancel both advance m_requests, and
 * each coroutine compares the number it started with after its wait to learn whether its schedule
 * still counts. Two flags keep one planning loop running and let requests that come in meanwhile
 * fold into one more round.
 */
#include "ui/features/desktop/view_models/today_alert_arming.h"

#include <QPointer>

#include <exception>
#include <stdexcept>
#include <utility>

#include "ui/features/desktop/view_models/today_alerts.h"
#include "utils/clock.h"
#include "utils/crash_reporter.h"
#include "utils/guarded.h"
#include "utils/task_limit.h"

TodayAlertArming::TodayAlertArming(std::shared_ptr<TodayAlerts> alerts, Clock *clock, TimerDriver *timers)
    : m_alerts(std::move(alerts)), m_clock(clock), m_timers(timers)
{
}

QCoro::Task<> TodayAlertArming::arm(TodayAlertSchedule schedule)
{
    // Taken before the wait: of two overlapping calls, only the one whose number is still current
    // goes on to the follow-ups.
    const quint64 request = ++m_requests;
    m_schedule = std::move(schedule);
    // The alerts outlive this arming; only they are used after the wait.
    std::shared_ptr<TodayAlerts> alerts = m_alerts;
    // Without alerts the schedule is still stored, but nothing is armed.
    if (!alerts)
        co_return;
    QPointer<TodayAlertArming> self(this);
    QCoro::Task<> arming = alerts->refresh(m_schedule.reminders, m_schedule.prayers);
    // A failure here passes to the caller of arm, and no follow-ups are requested for that
    // schedule.
    co_await std::move(arming);
    // A later request arms (and plans) for itself.
    if (self && request == m_requests)
        requestFollowUps();
}

void TodayAlertArming::cancel()
{
    // Makes a plan under way see a different number after its wait, so it drops its result instead
    // of arming again what is cancelled below.
    ++m_requests;
    m_followUpsPending = false;
    m_schedule = {};
    if (m_alerts)
        m_alerts->cancelTimers();
}

void TodayAlertArming::requestFollowUps()
{
    // Planning needs both days, five prayers each; a schedule with no day read stops here.
    if (m_schedule.times.size() < 10)
        return;
    // Set before the running check, so a loop already under way finds it and goes round again.
    m_followUpsPending = true;
    if (!m_followUpsRunning)
        spawnGuarded(QStringLiteral("Could not fit the smart reminders in"), planFollowUps());
}

QCoro::Task<> TodayAlertArming::planFollowUps()
{
    QPointer<TodayAlertArming> self(this);
    m_followUpsRunning = true;
    while (self && m_followUpsPending) {
        // Cleared before the wait, so that a request made during it survives. If request 2 comes
        // while 1 is being planned, the numbers differ, the result is skipped, and the flag sends
        // the loop round for 2.
        m_followUpsPending = false;
        const quint64 request = m_requests;
        // Copies, because arm or cancel may replace m_schedule during the wait.
        const std::shared_ptr<TodayAlerts> alerts = m_alerts;
        const QList<DesktopReminder> plain = m_schedule.reminders;
        const QList<WindowsPrayerAlert> prayers = m_schedule.prayers;
        QCoro::Task<QList<DesktopReminder>> planning = followUpAwareReminders();
        const QList<DesktopReminder> reminders = co_await std::move(planning);
        // Re-armed or cancelled meanwhile: this plan is for times that are gone.
        if (!self || request != m_requests || reminders == plain)
            continue;
        // Caught inside the loop: an exception that left this coroutine would skip the reset of
        // m_followUpsRunning, and no later plan could start.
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

QCoro::Task<QList<DesktopReminder>> TodayAlertArming::followUpAwareReminders()
{
    // The fallback too: when planning fails or runs out of time this list goes back unchanged, the
    // caller finds it equal to its own, and the alerts armed first stay as they are.
    const QList<DesktopReminder> plain = m_schedule.reminders;
    if (m_schedule.times.size() < 10 || !m_alerts)
        co_return plain;
    try {
        // A calendar that never answers must not keep every later plan
        // waiting behind this one.
        QCoro::Task<QList<DesktopReminder>> applying = withinLimit<QList<DesktopReminder>>(
            m_timers, kFollowUpPlanLimit,
            [alerts = m_alerts, now = m_clock->now(), times = m_schedule.times, plain,
             sunrise = m_schedule.sunrise, tomorrowSunrise = m_schedule.tomorrowSunrise]() {
                // Works on captured copies, so it needs nothing from this object or its schedule.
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
