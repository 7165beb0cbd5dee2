#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

#include "domain/models/prayer_day_map.h"
#include "domain/models/prayer_streak.h"
#include "utils/clock.h"

class Preferences;
class PrayerTimesRepository;
class StreakRepository;
class WidgetStorage;

// What one background refresh of the home-screen widgets works with. The
// refresh runs where the widget host starts it, possibly in a process of its
// own, so it is handed everything and looks nothing up in the locator.
struct WidgetRefreshContext {
    Preferences *preferences = nullptr;
    std::shared_ptr<WidgetStorage> storage;
    std::shared_ptr<StreakRepository> streaks;
    // Where a day missing from the day cache comes from.
    std::shared_ptr<PrayerTimesRepository> days;
    // The built-in text of the day, and the backend's ({category, arabic,
    // english, source}).
    std::function<QCoro::Task<QString>()> dailyText;
    std::function<QCoro::Task<QMap<QString, QString>>()> backendDailyText;
    const Clock *clock = &SystemClock::instance();
    // Anything the pieces above need kept alive for as long as the refresh runs.
    std::shared_ptr<void> keepAlive;
};

// The widget host's background refresh: today's prayer day (cached, else
// obtained and cached), the next prayer with its countdown in the
// preferences, then the widget storage (times, Hijri date, daily texts,
// reset tasbih, streak and today's marks with their day, analytics) and
// three redraw requests. The argument (the widget link that started it) is
// not looked at. Never throws: a failure ends the pass with a debug line,
// keeps what was written before it and answers false (the task host reports
// it); a full pass answers true.
QCoro::Task<bool> backgroundCallback(std::optional<QString> uri, WidgetRefreshContext context);

namespace widget_refresh {

// One prayer instant of the refresh.
struct Prayer {
    QString name;
    QDateTime time;
    friend bool operator==(const Prayer &, const Prayer &) = default;
};

// The five times of a day ("fajr" … "isha"), each the full local date-time
// the day holds (an Isha after midnight on the next date), in prayer order.
// Throws when a time is missing or unreadable.
QList<Prayer> _parsePrayerData(const PrayerDayMap &day);

// "now", "in 4m" or "in 1h 1m": the whole hours and minutes left.
QString countdownText(const QDateTime &now, const QDateTime &next);
// 0 as "0.0", 70 / 30 as "2.3333333333333335": the shortest text that reads
// back as the same double, with ".0" on a whole number.
QString doubleText(double value);

struct Analytics {
    int week = 0;
    int month = 0;
    double dailyAverage = 0;
    int completionPercentage = 0;
};
// Marks of this week (Monday to Sunday), this month (to today) and the last
// 30 days from the daily history, and today's share of five. Zeros on any
// failure.
QCoro::Task<Analytics> _calculateAnalytics(PrayerStreak record, QDateTime now);

} // namespace widget_refresh
