#include "data/services/calendar/ics_expansion.h"

#include <QDate>

#include <algorithm>
#include <numeric>

namespace ics::expansion {
namespace {

constexpr qint64 kHourMs = 3600LL * 1000;
constexpr qint64 kMinuteMs = 60LL * 1000;
// Further than any wall time a feed can write (years 0 to 9999) lies from
// another: no step past it is taken.
constexpr qint64 kFarMs = 4000000LL * kDayMs;
// The smallest k with start + k * step >= target.
qint64 firstAtOrAfter(qint64 start, qint64 step, qint64 target)
{
    return target <= start ? 0 : (target - start + step - 1) / step;
}

// Whether a month day written either way (15, or -1 for the last) names day
// of a month of length days; the same for year days.
bool namesDay(const std::vector<int> &list, int day, int length)
{
    return contains(list, day) || contains(list, day - length - 1);
}

struct DateFilter {
    std::vector<int> months, monthDays, yearDays, weekdays; // weekdays as Qt numbers, Monday 1

    explicit DateFilter(const icalrecurrencetype &rule)
        : months(values(rule.by_month, ICAL_BY_MONTH_SIZE)), monthDays(values(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE)),
          yearDays(values(rule.by_year_day, ICAL_BY_YEARDAY_SIZE))
    {
        for (const int day : values(rule.by_day, ICAL_BY_DAY_SIZE)) {
            const int weekday = icalrecurrencetype_day_day_of_week(short(day)); // Sunday 1
            weekdays.push_back(weekday == 1 ? 7 : weekday - 1);
        }
    }

    bool empty() const { return months.empty() && monthDays.empty() && yearDays.empty() && weekdays.empty(); }

    bool matches(const QDate &date) const
    {
        return (months.empty() || contains(months, date.month()))
            && (monthDays.empty() || namesDay(monthDays, date.day(), date.daysInMonth()))
            && (yearDays.empty() || namesDay(yearDays, date.dayOfYear(), date.daysInYear()))
            && (weekdays.empty() || contains(weekdays, date.dayOfWeek()));
    }
};

// One time-of-day part: a filter on the period's own field, or the list of
// values each period spreads into (the period's own value when none is given).
struct TimePart {
    std::vector<int> given;
    bool limits = false;

    bool allows(int value) const { return !limits || given.empty() || contains(given, value); }

    std::vector<int> spread(int own, int count) const { return timeValues(given, own, count); }
};

} // namespace

std::vector<int> values(const short *array, int size)
{
    std::vector<int> result;
    for (int i = 0; i < size && array[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        result.push_back(array[i]);
    return result;
}

std::vector<int> timeValues(const std::vector<int> &given, int own, int count)
{
    if (given.empty())
        return {own};
    std::vector<int> result;
    for (const int value : given)
        if (value >= 0 && value < count)
            result.push_back(value);
    std::sort(result.begin(), result.end());
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
}

bool isSubDaily(const icalrecurrencetype &rule)
{
    return rule.freq == ICAL_SECONDLY_RECURRENCE || rule.freq == ICAL_MINUTELY_RECURRENCE
        || rule.freq == ICAL_HOURLY_RECURRENCE;
}

bool canEverMatch(const icalrecurrencetype &rule)
{
    const auto anyIn = [](const std::vector<int> &list, int count) {
        return list.empty() || std::any_of(list.begin(), list.end(), [count](int v) { return v >= 0 && v < count; });
    };
    if (!anyIn(values(rule.by_hour, ICAL_BY_HOUR_SIZE), 24) || !anyIn(values(rule.by_minute, ICAL_BY_MINUTE_SIZE), 60)
        || !anyIn(values(rule.by_second, ICAL_BY_SECOND_SIZE), 60))
        return false;
    DateFilter filter(rule);
    filter.weekdays.clear(); // every date falls on every weekday in some year
    if (filter.empty())
        return true;
    // Only the dates the lists name are tried, not every date of the years:
    // a feed may hold tens of thousands of rules.
    const auto monthAllows = [&](int month, int day, int length) {
        return (filter.months.empty() || contains(filter.months, month))
            && (filter.monthDays.empty() || namesDay(filter.monthDays, day, length));
    };
    for (const int year : {2023, 2024}) {
        if (!filter.yearDays.empty()) {
            const QDate first(year, 1, 1), last(year, 12, 31);
            for (const int yearDay : filter.yearDays) {
                const QDate date = yearDay > 0 ? first.addDays(yearDay - 1) : last.addDays(yearDay + 1);
                if (date.year() == year && monthAllows(date.month(), date.day(), date.daysInMonth()))
                    return true;
            }
            continue;
        }
        for (int month = 1; month <= 12; ++month) {
            const int length = QDate(year, month, 1).daysInMonth();
            if (filter.monthDays.empty() ? monthAllows(month, 1, length)
                                         : std::any_of(filter.monthDays.begin(), filter.monthDays.end(), [&](int day) {
                                               const int dayOfMonth = day > 0 ? day : length + 1 + day;
                                               return dayOfMonth >= 1 && dayOfMonth <= length
                                                   && monthAllows(month, dayOfMonth, length);
                                           }))
                return true;
        }
    }
    return false;
}

bool subDailySupported(const icalrecurrencetype &rule)
{
    if (rule.by_week_no[0] != ICAL_RECURRENCE_ARRAY_MAX || rule.by_set_pos[0] != ICAL_RECURRENCE_ARRAY_MAX)
        return false;
    const auto days = values(rule.by_day, ICAL_BY_DAY_SIZE);
    return std::none_of(days.begin(), days.end(),
                        [](int day) { return icalrecurrencetype_day_position(short(day)) != 0; });
}

namespace {

// Walks the periods of a sub-daily rule (start + k * step), leaving out at
// once the whole day, hour or minute that a filter refuses.
class SubDailyWalker {
public:
    SubDailyWalker(const icalrecurrencetype &rule, qint64 start)
        : m_freq(rule.freq), m_start(start), m_dates(rule)
    {
        const qint64 unit = m_freq == ICAL_HOURLY_RECURRENCE ? kHourMs
                          : m_freq == ICAL_MINUTELY_RECURRENCE ? kMinuteMs : 1000;
        m_step = qint64(std::max<short>(rule.interval, 1)) * unit;
        m_hours = {values(rule.by_hour, ICAL_BY_HOUR_SIZE), true};
        m_minutes = {values(rule.by_minute, ICAL_BY_MINUTE_SIZE), m_freq != ICAL_HOURLY_RECURRENCE};
        m_seconds = {values(rule.by_second, ICAL_BY_SECOND_SIZE), m_freq == ICAL_SECONDLY_RECURRENCE};
    }

    qint64 step() const { return m_step; }
    bool hasByParts() const
    {
        return !m_dates.empty() || !m_hours.given.empty() || !m_minutes.given.empty() || !m_seconds.given.empty();
    }
    bool hasDateFilter() const { return !m_dates.empty(); }

    // Calls take for each occurrence of the periods from k on, up to limit;
    // take answers false to stop.
    template <typename Take>
    void walk(qint64 k, qint64 limit, Budget &budget, Take take) const
    {
        std::vector<qint64> spread;
        while (budget.spendStep()) {
            const qint64 t = m_start + k * m_step;
            if (t > limit)
                return;
            const qint64 day = floorDiv(t, kDayMs);
            const qint64 ofDay = t - day * kDayMs;
            const int hour = int(ofDay / kHourMs), minute = int(ofDay / kMinuteMs % 60), second = int(ofDay / 1000 % 60);
            const auto skipTo = [&](qint64 target) { k = std::max(k + 1, firstAtOrAfter(m_start, m_step, target)); };
            if (!m_dates.matches(QDate::fromJulianDay(day + kEpochJulianDay))) {
                skipTo((day + 1) * kDayMs);
                continue;
            }
            const qint64 hourStart = day * kDayMs + hour * kHourMs;
            if (!m_hours.allows(hour)) {
                skipTo(hourStart + kHourMs);
                continue;
            }
            const qint64 minuteStart = hourStart + minute * kMinuteMs;
            if (!m_minutes.allows(minute)) {
                skipTo(minuteStart + kMinuteMs);
                continue;
            }
            ++k;
            if (!m_seconds.allows(second))
                continue;
            spread.clear();
            if (m_freq == ICAL_HOURLY_RECURRENCE) {
                for (const int m : m_minutes.spread(minute, 60))
                    for (const int s : m_seconds.spread(second, 60))
                        spread.push_back(hourStart + m * kMinuteMs + s * 1000);
            } else if (m_freq == ICAL_MINUTELY_RECURRENCE) {
                for (const int s : m_seconds.spread(second, 60))
                    spread.push_back(minuteStart + s * 1000);
            } else {
                spread.push_back(t);
            }
            for (const qint64 occurrence : spread) {
                if (occurrence < m_start)
                    continue;
                if (occurrence > limit || !take(occurrence))
                    return;
            }
        }
    }

private:
    icalrecurrencetype_frequency m_freq;
    qint64 m_start;
    qint64 m_step = 1000;
    DateFilter m_dates;
    TimePart m_hours, m_minutes, m_seconds;
};

} // namespace

void expandSubDaily(const icalrecurrencetype &rule, qint64 start, qint64 lower, qint64 limit, Budget &budget,
                    const Visit &visit)
{
    const SubDailyWalker walker(rule, start);
    const qint64 step = walker.step();
    if (!walker.hasByParts()) {
        expandPeriodic({start, start + step}, start, step, rule.count, lower, limit, budget, visit);
        return;
    }
    const auto visitFromLower = [&](qint64 occurrence) {
        if (occurrence >= lower)
            visit(occurrence);
        return true;
    };
    if (rule.count == 0) {
        // The period just before lower may spread into it.
        const qint64 k = lower > start ? std::max<qint64>(0, (lower - start) / step - 1) : 0;
        walker.walk(k, limit, budget, visitFromLower);
        return;
    }
    // Counted: without a date filter the times of day repeat once the
    // periods line up with days again, so the first such stretches are
    // listed and the rest counted by arithmetic.
    const qint64 period = step / std::gcd(step, kDayMs) * kDayMs;
    if (!walker.hasDateFilter() && period <= 366 * kDayMs) {
        std::vector<qint64> firstTwo;
        walker.walk(0, start + 2 * period - 1, budget, [&](qint64 occurrence) {
            firstTwo.push_back(occurrence);
            return true;
        });
        expandPeriodic(firstTwo, start, period, rule.count, lower, limit, budget, visit);
        return;
    }
    qint64 left = rule.count;
    walker.walk(0, limit, budget, [&](qint64 occurrence) {
        visitFromLower(occurrence);
        return --left > 0;
    });
}

void expandPeriodic(const std::vector<qint64> &firstTwo, qint64 start, qint64 period, qint64 count, qint64 lower,
                    qint64 limit, Budget &budget, const Visit &visit)
{
    // Occurrence n, counted from the series' start, is visited when it is
    // inside the count, the limit and the budget; false ends the series.
    const auto visitNumbered = [&](qint64 n, qint64 occurrence) {
        if ((count > 0 && n >= count) || occurrence > limit || !budget.spendStep())
            return false;
        if (occurrence >= lower)
            visit(occurrence);
        return true;
    };
    const auto second = std::lower_bound(firstTwo.begin(), firstTwo.end(), start + period);
    const qint64 head = second - firstTwo.begin();
    if (lower < start + period) {
        for (qint64 n = 0; n < head; ++n)
            if (!visitNumbered(n, firstTwo[size_t(n)]))
                return;
    }
    // The second period repeats for ever; k counts its repeats.
    const std::vector<qint64> cycle(second, firstTwo.end());
    const qint64 perPeriod = qint64(cycle.size());
    if (perPeriod == 0)
        return;
    for (qint64 k = lower > start + period ? (lower - start) / period - 1 : 0; k <= kFarMs / period; ++k) {
        for (qint64 i = 0; i < perPeriod; ++i) {
            if (!visitNumbered(head + k * perPeriod + i, cycle[size_t(i)] + k * period))
                return;
        }
    }
}

} // namespace ics::expansion
