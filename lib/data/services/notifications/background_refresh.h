#pragma once

#include <QDateTime>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

#include "domain/models/prayer_day_map.h"
#include "utils/clock.h"

class BackgroundTasks;
class NotificationService;
class Preferences;
class WidgetStorage;

// The name the phone's task scheduler starts the refresh by.
inline constexpr const char *kBackgroundRefreshTask = "callbackDispatcher";

// What one background refresh works with; it may run in a fresh process
// without a window.
struct BackgroundRefreshContext {
    Preferences *preferences = nullptr;
    std::shared_ptr<NotificationService> notifications;
    std::shared_ptr<WidgetStorage> storage;
    const Clock *clock = &SystemClock::instance();
};

// The phone's periodic wake-up: fill the day cache for the coming week, plan
// the notifications again and refresh what the home-screen widgets show.
namespace background_refresh {

// True when every step succeeded; false after any failure (logged).
QCoro::Task<bool> run(QString taskName, BackgroundRefreshContext context);
// Each of seven calendar days not cached is calculated for the stored place
// (never a Sri Lanka day: those come from the backend); each day fails alone.
QCoro::Task<> _prefetchPrayerDataForWeek(BackgroundRefreshContext context);
// Today's and tomorrow's times, the week ahead, the next prayer with its
// countdown, then the widgets' redraws.
QCoro::Task<> _updateWidgetData(BackgroundRefreshContext context);

// What the widgets show of the next prayer.
struct NextPrayer {
    QString name;
    // "h:mm AM"
    QString time;
    // Local ISO text up to the seconds.
    QString raw;
    // "in 5h 12m"
    QString countdown;
    friend bool operator==(const NextPrayer &, const NextPrayer &) = default;
};
// The first of today's five still ahead, else tomorrow's Fajr; nothing when
// neither is there.
std::optional<NextPrayer> nextPrayer(const QDateTime &now, const PrayerDayMap &today, const PrayerDayMap &tomorrow);
// "h:mm AM" on a 12-hour clock.
QString clockText(const QDateTime &time);

} // namespace background_refresh

// Registers the refresh with the tasks under kBackgroundRefreshTask; `open`
// gives each run its context (and may throw, which fails the run).
void callbackDispatcher(BackgroundTasks &tasks, std::function<BackgroundRefreshContext()> open);
