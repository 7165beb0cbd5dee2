/*
 * Turns a day's map into times and a failed load into the kind of failure to show. Reading a named
 * time throws DayMapError when it cannot be had, while sunrise is optional. fetchWithinLimit puts
 * a time limit on a load and fails with DayFetchTimeout, one of the types classifyFailure sorts
 * by.
 */
#include "ui/features/desktop/view_models/today_day_reading.h"

#include <QVariant>

#include <exception>
#include <utility>

#include "backend/backend_errors.h"
#include "data/services/astronomy/prayer_time_calculator.h"
#include "domain/models/prayer_day_times.h"
#include "utils/task_limit.h"

namespace TodayDayReading {

QDateTime parseDayTime(const PrayerDayMap &day, const QString &name)
{
    const QVariant value = day.value(name);
    // A missing name gives an invalid QVariant, so it ends here just like a value that is not
    // text; text that cannot be read as a time gets the second message.
    if (value.typeId() != QMetaType::QString)
        throw DayMapError(QStringLiteral("The day has no %1 time").arg(name).toStdString());
    if (const std::optional<QDateTime> time = prayer_day_times::fromValue(value))
        return *time;
    throw DayMapError(QStringLiteral("Invalid %1 time: %2").arg(name, value.toString()).toStdString());
}

std::optional<QDateTime> parseSunrise(const PrayerDayMap &day)
{
    return prayer_day_times::read(day, QStringLiteral("sunrise"));
}

DayFailure classifyFailure(const std::exception_ptr &failure, bool fromTimetable)
{
    try {
        // Rethrown only to sort by type. The pointer must hold an exception, as rethrowing a null
        // one is undefined.
        std::rethrow_exception(failure);
    } catch (const PrayerTimeError &) {
        // The source decides the meaning: the same error is noTimesForPlace for calculated times
        // but other for a timetable. The network and timeout cases run the opposite way, giving
        // needsConnection only for a timetable.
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
    // The error is built inside the callback, so it is made only if withinLimit asks for it.
    return withinLimit<PrayerDayMap>(timers, limit, std::move(fetch), []() {
        return std::make_exception_ptr(DayFetchTimeout("Loading prayer times took too long"));
    });
}

} // namespace TodayDayReading
