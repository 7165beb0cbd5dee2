/*
 * Expands one recurrence rule into occurrence times in milliseconds, one day, week, month or year
 * at a time. The constructor reduces the rule to day filters, lists of times of day and the index
 * of the start's period; nothing changes them afterwards. From there a period index becomes a
 * range of Julian days, the filters keep the matching days, and a single running index over days
 * and times names each occurrence, which is also what the set positions select from. expand walks
 * these periods from the series start or near the lower bound, while canMatch runs the same steps
 * over a fixed span of years, leaving start, interval and count aside. Both charge the budget as
 * they go and end early when it refuses.
 */
#include "data/services/calendar/ics_calendar_walk.h"

#include <QDate>

#include <algorithm>

namespace ics::expansion {
namespace {

// Monday 1 .. Sunday 7 from libical's Sunday 1 .. Saturday 7.
int mondayFirst(int icalWeekday) { return icalWeekday == 1 ? 7 : icalWeekday - 1; }

// Never negative for a positive b, unlike the % operator: floorMod(-1, 7) is 6, so days before
// Julian day 0 still get a proper weekday.
qint64 floorMod(qint64 a, qint64 b) { return a - floorDiv(a, b) * b; }

// Julian day 0 is a Monday.
int weekdayOfJulianDay(qint64 jd) { return int(floorMod(jd, 7)) + 1; }

// Whether a list of days written either way (15, or -1 for the last) names
// day of a stretch of length days.
bool listNamesDay(const std::vector<int> &list, int day, int length)
{
    // The second test turns the day into its count from the end: in a month of 31 days, day 31
    // becomes -1 and day 1 becomes -31.
    return contains(list, day) || contains(list, day - length - 1);
}

// The first and last day of 2000 to 2027: every kind of year (the weekday of
// 1 January, leap or not) and so every kind of month and week numbering.
constexpr int kProbeFirstYear = 2000;
constexpr int kProbeLastYear = 2027;

} // namespace

// An interval below 1 is raised to 1, as expand would otherwise stay on the same period or walk
// backwards. A count of 0 stands for a rule without a count.
CalendarWalk::CalendarWalk(const icalrecurrencetype &rule, qint64 start)
    : m_freq(rule.freq), m_interval(std::max<short>(rule.interval, 1)), m_count(std::max(rule.count, 0)),
      m_start(start)
{
    // Floor division puts a start before the epoch on the day it falls in, so startSecond stays
    // within 0 to 86399.
    const qint64 startDay = floorDiv(start, kDayMs);
    const QDate startDate = QDate::fromJulianDay(startDay + kEpochJulianDay);
    const qint64 startSecond = (start - startDay * kDayMs) / 1000;
    m_weekStart = rule.week_start == ICAL_NO_WEEKDAY ? 1 : mondayFirst(rule.week_start);

    for (const int month : values(rule.by_month, ICAL_BY_MONTH_SIZE))
        if (month >= 1 && month <= 12)
            m_months.push_back(month);
    m_weekNumbers = values(rule.by_week_no, ICAL_BY_WEEKNO_SIZE);
    m_yearDays = values(rule.by_year_day, ICAL_BY_YEARDAY_SIZE);
    m_monthDays = values(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE);
    m_setPositions = values(rule.by_set_pos, ICAL_BY_SETPOS_SIZE);
    // An empty list that was given (every value out of range) matches nothing.
    const bool monthsGiven = rule.by_month[0] != ICAL_RECURRENCE_ARRAY_MAX;
    // Without this flag the empty m_months would look like a rule without months, and dayMatches
    // would let every month through.
    m_noMonth = monthsGiven && m_months.empty();

    for (const int entry : values(rule.by_day, ICAL_BY_DAY_SIZE)) {
        // Set before the entry is examined, so a weekday list with no usable entry still filters
        // out every day instead of falling back to the start's own day.
        m_hasWeekdays = true;
        const int weekday = mondayFirst(icalrecurrencetype_day_day_of_week(short(entry)));
        const int position = icalrecurrencetype_day_position(short(entry));
        if (weekday < 1 || weekday > 7)
            continue;
        // An entry such as 2TU in a monthly rule sets bit 2 of m_fromStart[2], and -1TU sets bit 1
        // of m_fromEnd[2]. The limit of 63 keeps the shift within the 64-bit mask; a year has at
        // most 53 of one weekday.
        if (position == 0 || m_freq == ICAL_WEEKLY_RECURRENCE)
            m_anyWeekday[size_t(weekday)] = true;
        else if (m_freq == ICAL_DAILY_RECURRENCE || position > 63 || position < -63)
            continue; // a day has no n-th weekday
        else if (position > 0)
            m_fromStart[size_t(weekday)] |= std::uint64_t(1) << position;
        else
            m_fromEnd[size_t(weekday)] |= std::uint64_t(1) << -position;
    }
    // Decides what ordinals count within: a yearly 1MO is the first Monday of the year, but with
    // BYMONTH=3 it is the first Monday of March.
    m_monthFrame = m_freq == ICAL_MONTHLY_RECURRENCE || (m_freq == ICAL_YEARLY_RECURRENCE && monthsGiven);

    // Without any day part the start's own day stands in.
    if (m_weekNumbers.empty() && m_yearDays.empty() && m_monthDays.empty() && !m_hasWeekdays) {
        // A yearly rule starting on 14 March gets month 3 and day 14; if it names June itself,
        // only the day is taken, giving 14 June. A start on 29 February therefore matches in leap
        // years only, and a monthly rule starting on the 31st skips shorter months.
        if (m_freq == ICAL_YEARLY_RECURRENCE) {
            if (!monthsGiven)
                m_months = {startDate.month()};
            m_monthDays = {startDate.day()};
        } else if (m_freq == ICAL_MONTHLY_RECURRENCE) {
            m_monthDays = {startDate.day()};
        } else if (m_freq == ICAL_WEEKLY_RECURRENCE) {
            m_anyWeekday[size_t(startDate.dayOfWeek())] = true;
            m_hasWeekdays = true;
        }
    }

    m_hours = timeValues(values(rule.by_hour, ICAL_BY_HOUR_SIZE), int(startSecond / 3600), 24);
    m_minutes = timeValues(values(rule.by_minute, ICAL_BY_MINUTE_SIZE), int(startSecond / 60 % 60), 60);
    m_seconds = timeValues(values(rule.by_second, ICAL_BY_SECOND_SIZE), int(startSecond % 60), 60);
    // Needs m_weekStart, which decides where weeks are cut, so it cannot move above that
    // assignment.
    m_startIndex = periodIndexOf(startDay + kEpochJulianDay);
}

// Zero when one of the three lists is empty. canMatch and expand test for that before they call
// occurrence, which divides by this number.
qint64 CalendarWalk::timesPerDay() const
{
    return qint64(m_hours.size()) * qint64(m_minutes.size()) * qint64(m_seconds.size());
}

// Numbers the periods consecutively so that an interval is plain addition on the index; periodAt
// is the inverse. March 2024 in a monthly rule is 2024 * 12 + 2 = 24290, and periodAt gets year
// 2024 and month 3 back from it.
qint64 CalendarWalk::periodIndexOf(qint64 jd) const
{
    switch (m_freq) {
    case ICAL_WEEKLY_RECURRENCE:
        // Julian day 0 is a Monday, so subtracting m_weekStart - 1 aligns the division with the
        // rule's week. With weeks from Sunday (7) the shift is 6, and week 0 runs from day 6 to
        // day 12.
        return floorDiv(jd - (m_weekStart - 1), 7);
    case ICAL_MONTHLY_RECURRENCE: {
        const QDate date = QDate::fromJulianDay(jd);
        return qint64(date.year()) * 12 + date.month() - 1;
    }
    case ICAL_YEARLY_RECURRENCE:
        return QDate::fromJulianDay(jd).year();
    default:
        return jd;
    }
}

CalendarWalk::Period CalendarWalk::periodAt(qint64 index) const
{
    switch (m_freq) {
    case ICAL_WEEKLY_RECURRENCE: {
        const qint64 first = index * 7 + (m_weekStart - 1);
        return {first, first + 6};
    }
    case ICAL_MONTHLY_RECURRENCE: {
        const QDate first(int(floorDiv(index, 12)), int(floorMod(index, 12)) + 1, 1);
        return {first.toJulianDay(), first.toJulianDay() + first.daysInMonth() - 1};
    }
    case ICAL_YEARLY_RECURRENCE:
        return {QDate(int(index), 1, 1).toJulianDay(), QDate(int(index), 12, 31).toJulianDay()};
    default:
        return {index, index};
    }
}

qint64 CalendarWalk::weekOneStart(int year) const
{
    const qint64 newYear = QDate(year, 1, 1).toJulianDay();
    // Week one is the first with four days or more in the year.
    const qint64 intoWeek = floorMod(newYear - (m_weekStart - 1), 7);
    // With weeks from Monday, 1 January 2021 is a Friday, 4 days into its week, so week one starts
    // on 4 January. 1 January 2020 is a Wednesday, 2 days in, so week one starts on 30 December
    // 2019, in the year before.
    return intoWeek <= 3 ? newYear - intoWeek : newYear + 7 - intoWeek;
}

// Days around New Year may belong to a week of the neighbouring year and are numbered there. With
// weeks from Monday, 31 December 2024 lies in week 1 of 2025; counted from the end it is 1 - 52 -
// 1 = -52, and the last week of a year is -1.
int CalendarWalk::weekNumber(qint64 jd, int year, bool fromEnd) const
{
    int weekYear = year;
    qint64 weekOne = weekOneStart(year);
    if (jd < weekOne) {
        weekYear = year - 1;
        weekOne = weekOneStart(weekYear);
    } else if (const qint64 next = weekOneStart(year + 1); jd >= next) {
        weekYear = year + 1;
        weekOne = next;
    }
    const int number = int((jd - weekOne) / 7) + 1;
    if (!fromEnd)
        return number;
    const int weeks = int((weekOneStart(weekYear + 1) - weekOne) / 7);
    return number - weeks - 1;
}

// The parts given are combined with AND, and an empty list leaves its part out. Inside one list a
// single matching entry is enough.
bool CalendarWalk::dayMatches(const Day &day) const
{
    if (m_noMonth || (!m_months.empty() && !contains(m_months, day.month)))
        return false;
    if (!m_weekNumbers.empty() && !contains(m_weekNumbers, weekNumber(day.jd, day.year, false))
        && !contains(m_weekNumbers, weekNumber(day.jd, day.year, true)))
        return false;
    if (!m_yearDays.empty() && !listNamesDay(m_yearDays, day.dayOfYear, day.daysInYear))
        return false;
    if (!m_monthDays.empty() && !listNamesDay(m_monthDays, day.day, day.daysInMonth))
        return false;
    if (m_hasWeekdays && !m_anyWeekday[size_t(day.weekday)]) {
        // Finds which n-th weekday of the month or year this is, from both ends. Tuesday 14 May
        // 2024 is 13 days after the first, so 13 / 7 + 1 = 2 from the start, and 17 days before
        // the last, so 17 / 7 + 1 = 3 from the end; 2TU and -3TU both match it.
        const qint64 frameFirst = day.jd - (m_monthFrame ? day.day : day.dayOfYear) + 1;
        const qint64 frameLast = frameFirst + (m_monthFrame ? day.daysInMonth : day.daysInYear) - 1;
        const qint64 fromStart = (day.jd - frameFirst) / 7 + 1, fromEnd = (frameLast - day.jd) / 7 + 1;
        if (!((m_fromStart[size_t(day.weekday)] >> fromStart) & 1) && !((m_fromEnd[size_t(day.weekday)] >> fromEnd) & 1))
            return false;
    }
    return true;
}

void CalendarWalk::daysOf(const Period &period, Budget &budget, std::vector<qint64> &days) const
{
    days.clear();
    // A year costs 23 units and a single day 1. The answer is not looked at here: the period is
    // finished, and the callers ask the budget again before the next one.
    budget.spendTime(1 + int((period.last - period.first) / 16));
    // QDate has no year 0, so the first day always fills the cached year values. They are
    // refreshed inside the loop because a week can cross New Year.
    int year = 0;
    qint64 newYear = 0;
    int daysInYear = 0;
    for (qint64 jd = period.first; jd <= period.last; ++jd) {
        const QDate date = QDate::fromJulianDay(jd);
        Day day{};
        day.jd = jd;
        date.getDate(&day.year, &day.month, &day.day);
        if (day.year != year) {
            year = day.year;
            newYear = QDate(year, 1, 1).toJulianDay();
            daysInYear = date.daysInYear();
        }
        day.dayOfYear = int(jd - newYear) + 1;
        day.daysInYear = daysInYear;
        day.daysInMonth = date.daysInMonth();
        day.weekday = weekdayOfJulianDay(jd);
        if (dayMatches(day))
            days.push_back(jd);
    }
}

// Positions count from 1, or from -1 at the end: with 5 occurrences, 1 and -1 give indexes 0 and
// 4. With a single occurrence both give 0, which is why duplicates are removed. Without positions
// the result is empty, so callers test m_setPositions first.
void CalendarWalk::picked(qint64 total, std::vector<qint64> &indexes) const
{
    indexes.clear();
    for (const int position : m_setPositions) {
        const qint64 index = position > 0 ? position - 1 : total + position;
        if (index >= 0 && index < total)
            indexes.push_back(index);
    }
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
}

// Reads the index like a number with mixed digits: day, hour, minute, second. With hours 9 and 14,
// minutes 0 and 30 and one second value there are 4 times a day, so index 6 is the second day's
// third time, 14:00. The index must be below days.size() * timesPerDay().
qint64 CalendarWalk::occurrence(const std::vector<qint64> &days, qint64 index) const
{
    const qint64 perDay = timesPerDay();
    const qint64 ofDay = index % perDay;
    const qint64 seconds = qint64(m_seconds.size()), minutes = qint64(m_minutes.size());
    const qint64 second = m_hours[size_t(ofDay / (minutes * seconds))] * 3600LL
                        + m_minutes[size_t(ofDay / seconds % minutes)] * 60LL + m_seconds[size_t(ofDay % seconds)];
    return (days[size_t(index / perDay)] - kEpochJulianDay) * kDayMs + second * 1000;
}

bool CalendarWalk::canMatch(Budget &budget) const
{
    const qint64 perDay = timesPerDay();
    if (perDay == 0 || m_noMonth)
        return false;
    const auto none = [](const auto &list) { return std::all_of(list.begin(), list.end(), [](auto v) { return !v; }); };
    if (m_hasWeekdays && none(m_anyWeekday) && none(m_fromStart) && none(m_fromEnd))
        return false; // only ordinals that a day or a week never has
    const qint64 first = periodIndexOf(QDate(kProbeFirstYear, 1, 1).toJulianDay());
    const qint64 last = periodIndexOf(QDate(kProbeLastYear, 12, 31).toJulianDay());
    std::vector<qint64> days, indexes;
    for (qint64 index = first; index <= last; ++index) {
        // False here means the budget ran out, not that the rule is known to match nothing.
        if (!budget.spendTime())
            return false;
        daysOf(periodAt(index), budget, days);
        const qint64 total = qint64(days.size()) * perDay;
        if (total == 0)
            continue;
        if (m_setPositions.empty())
            return true;
        picked(total, indexes);
        if (!indexes.empty())
            return true;
    }
    return false;
}

// An occurrence exactly on lower or limit is visited. Nothing is returned, so a caller learns only
// from the budget whether the walk was cut short.
void CalendarWalk::expand(qint64 lower, qint64 limit, Budget &budget, const Visit &visit) const
{
    const qint64 perDay = timesPerDay();
    if (perDay == 0)
        return;
    qint64 k = 0;
    // Jumps close to lower, one interval early. With interval 2, start index 100 and lower in
    // period 107, k is 7 / 2 - 1 = 2, which is period 104. A rule with a count has to begin at k =
    // 0, because earlier occurrences use the count up.
    if (m_count == 0 && lower > m_start) {
        const qint64 lowerIndex = periodIndexOf(floorDiv(lower, kDayMs) + kEpochJulianDay);
        k = std::max<qint64>(0, floorDiv(lowerIndex - m_startIndex, m_interval) - 1);
    }
    const qint64 lastDay = floorDiv(limit, kDayMs) + kEpochJulianDay;
    const qint64 startDay = floorDiv(m_start, kDayMs) + kEpochJulianDay;
    const qint64 lowerDay = floorDiv(lower, kDayMs) + kEpochJulianDay;
    qint64 counted = 0;
    // False once the walk is over: past the limit, the count or the budget.
    const auto take = [&](qint64 occurrence) {
        // The order of these tests matters: occurrences before the start are not counted, while
        // those between the start and lower are counted but not visited.
        if (occurrence < m_start)
            return budget.spendTime();
        if (occurrence > limit || (m_count > 0 && ++counted > m_count))
            return false;
        if (occurrence < lower)
            return budget.spendTime();
        // The visit comes before the charge, so an occurrence has already been delivered when the
        // budget then ends the walk.
        visit(occurrence);
        return budget.spendStep();
    };
    std::vector<qint64> days, indexes;
    for (;; ++k) {
        // Charged for empty periods too, so a rule that matches nothing still ends.
        if (!budget.spendStep())
            return;
        const Period period = periodAt(m_startIndex + k * m_interval);
        if (period.first > lastDay)
            return;
        daysOf(period, budget, days);
        const qint64 total = qint64(days.size()) * perDay;
        if (!m_setPositions.empty()) {
            picked(total, indexes);
            // A whole period before lower, after the start's own, is counted only.
            if (k > 0 && period.last < lowerDay) {
                // The start's own period never takes this shortcut, as it may hold occurrences
                // before the start that must not count.
                counted += qint64(indexes.size());
                if (m_count > 0 && counted >= m_count)
                    return;
                continue;
            }
            for (const qint64 index : indexes)
                if (!take(occurrence(days, index)))
                    return;
            continue;
        }
        // Days before the start, or (after the start's own period) before
        // lower, are passed over; those after the start are counted.
        qint64 from = 0;
        if (k == 0) {
            from = (std::lower_bound(days.begin(), days.end(), startDay) - days.begin()) * perDay;
        } else {
            // Skips whole days only; take sorts out the times on lower's own day. With matching
            // days 3, 10, 17 and 24, two times a day and lower on the 15th, from is 2 * 2 = 4, and
            // those 4 are added to the count.
            from = (std::lower_bound(days.begin(), days.end(), lowerDay) - days.begin()) * perDay;
            counted += from;
            if (m_count > 0 && counted >= m_count)
                return;
        }
        for (qint64 index = from; index < total; ++index)
            if (!take(occurrence(days, index)))
                return;
    }
}

} // namespace ics::expansion
