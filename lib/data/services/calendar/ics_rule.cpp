#include "data/services/calendar/ics_rule.h"

namespace ics {

bool isSubDaily(icalrecurrencetype_frequency freq)
{
    return freq == ICAL_SECONDLY_RECURRENCE || freq == ICAL_MINUTELY_RECURRENCE || freq == ICAL_HOURLY_RECURRENCE;
}

bool hasAnyByPart(const icalrecurrencetype &rule)
{
    return rule.by_second[0] != ICAL_RECURRENCE_ARRAY_MAX || rule.by_minute[0] != ICAL_RECURRENCE_ARRAY_MAX
        || rule.by_hour[0] != ICAL_RECURRENCE_ARRAY_MAX || rule.by_day[0] != ICAL_RECURRENCE_ARRAY_MAX
        || rule.by_month_day[0] != ICAL_RECURRENCE_ARRAY_MAX || rule.by_year_day[0] != ICAL_RECURRENCE_ARRAY_MAX
        || rule.by_week_no[0] != ICAL_RECURRENCE_ARRAY_MAX || rule.by_month[0] != ICAL_RECURRENCE_ARRAY_MAX
        || rule.by_set_pos[0] != ICAL_RECURRENCE_ARRAY_MAX;
}

icaltimetype icalWall(const Wall &wall)
{
    icaltimetype time = icaltime_null_time();
    const QDate date = wall.date();
    const QTime clock = wall.time();
    time.year = date.year();
    time.month = date.month();
    time.day = date.day();
    time.hour = clock.hour();
    time.minute = clock.minute();
    time.second = clock.second();
    return time;
}

std::optional<Wall> fromIcal(const icaltimetype &time)
{
    const QDate date(time.year, time.month, time.day);
    if (!date.isValid() || !QTime::isValid(time.hour, time.minute, time.second))
        return std::nullopt;
    return wallOf(date, QTime(time.hour, time.minute, time.second));
}

} // namespace ics
