#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>

#include "domain/models/prayer_day_map.h"
#include "utils/timer_driver.h"

// Reading one day of prayer times for the Today model: the fetch, bounded in
// time, and the times taken out of the day map it answers.
namespace TodayDayReading {

// A prayer time the day map lacks or holds in a form that is no time.
class DayMapError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DayFetchTimeout : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The prayer's full local date-time from the day map's text under name
// ("fajr" … "isha", "sunrise"); throws DayMapError.
QDateTime parseDayTime(const PrayerDayMap &day, const QString &name);
// Sunrise when the day map has a readable one; nothing otherwise.
std::optional<QDateTime> parseSunrise(const PrayerDayMap &day);

// What a failed day means for the user, as far as they can act on it.
enum class DayFailure {
    // Nothing to act on but trying again.
    other,
    // The calculation gives no times at the place on that day: the Sun does
    // not rise, set or reach the method's angles there. Another method (or
    // Asr school) may.
    noTimesForPlace,
    // The day comes from the online timetable, which could not be reached.
    needsConnection,
};
// fromTimetable: the place's days come from the online timetable.
DayFailure classifyFailure(const std::exception_ptr &failure, bool fromTimetable);

// The day that fetch answers, or DayFetchTimeout once limit has passed
// without an answer; a late answer is dropped.
QCoro::Task<PrayerDayMap> fetchWithinLimit(TimerDriver *timers, std::chrono::milliseconds limit,
                                           std::function<QCoro::Task<PrayerDayMap>()> fetch);

} // namespace TodayDayReading
