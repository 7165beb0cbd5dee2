#pragma once

#include <memory>

#include "ui/features/desktop/view_models/today_alerts.h"

class DesktopFollowUps;

// The process's alerts behind the Today model: the day's reminder plan, the
// smart follow-ups (their planner made on first use) and the one desktop
// alert service.
class DesktopTodayAlerts : public TodayAlerts {
public:
    DesktopTodayAlerts();
    ~DesktopTodayAlerts() override;

    QList<DesktopReminder> planDay(const QList<DesktopPrayerTime> &day, const std::optional<QDateTime> &sunrise,
                                   const std::optional<QDateTime> &tomorrowFajr,
                                   const std::optional<QDateTime> &yesterdayMaghrib) override;
    QCoro::Task<QList<DesktopReminder>> applyFollowUps(QDateTime now, QList<DesktopPrayerTime> times,
                                                       QList<DesktopReminder> reminders,
                                                       std::optional<QDateTime> sunrise,
                                                       std::optional<QDateTime> tomorrowSunrise) override;
    QCoro::Task<> refresh(QList<DesktopReminder> reminders, QList<WindowsPrayerAlert> alerts) override;
    void cancelTimers() override;

private:
    std::shared_ptr<DesktopFollowUps> m_followUps;
};
