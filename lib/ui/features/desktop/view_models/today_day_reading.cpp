#include "ui/features/desktop/view_models/today_day_reading.h"

#include <QVariant>

#include <exception>
#include <utility>

#include "backend/backend_errors.h"
#include "data/services/astronomy/prayer_time_calculator.h"
#include "utils/iso_date_time.h"
#include "utils/task_limit.h"

namespace TodayDayReading {

QDateTime parseDayTime(const PrayerDayMap &day, QDate date, const QString &name)
{
    const QVariant value = day.value(name);
    if (value.typeId() != QMetaType::QString)
        throw DayMapError(QStringLiteral("The day has no %1 time").arg(name).toStdString());
    const std::optional<QDateTime> parsed = iso_date_time::parse(value.toString());
    if (!parsed)
        throw DayMapError(QStringLiteral("Invalid %1 time: %2").arg(name, value.toString()).toStdString());
    // A time written on the next day stays there: on short summer nights far
    // from the equator Isha falls after midnight, and on the day itself it
    // would read as the small hours before Fajr.
    const QDateTime local = parsed->toLocalTime();
    const QDate onDay = local.date() == date.addDays(1) ? local.date() : date;
    return QDateTime(onDay, QTime(local.time().hour(), local.time().minute()));
}

std::optional<QDateTime> parseSunrise(const PrayerDayMap &day, QDate date)
{
    if (day.value(QStringLiteral("sunrise")).typeId() != QMetaType::QString)
        return std::nullopt;
    try {
        return parseDayTime(day, date, QStringLiteral("sunrise"));
    } catch (const DayMapError &) {
        return std::nullopt;
    }
}

DayFailure classifyFailure(const std::exception_ptr &failure, bool fromTimetable)
{
    try {
        std::rethrow_exception(failure);
    } catch (const PrayerTimeError &) {
        return fromTimetable ? DayFailure::other : DayFailure::noTimesForPlace;
    } catch (const BackendNetworkError &) {
        return fromTimetable ? DayFailure::needsConnection : DayFailure::other;
    } catch (const DayFetchTimeout &) {
        return fromTimetable ? DayFailure::needsConnection : DayFailure::other;
    } catch (...) {
        return DayFailure::other;
    }
}

QCoro::Task<PrayerDayMap> fetchWithinLimit(TimerDriver *timers, std::chrono::milliseconds limit,
                                           std::function<QCoro::Task<PrayerDayMap>()> fetch)
{
    return withinLimit<PrayerDayMap>(timers, limit, std::move(fetch), []() {
        return std::make_exception_ptr(DayFetchTimeout("Loading prayer times took too long"));
    });
}

} // namespace TodayDayReading
