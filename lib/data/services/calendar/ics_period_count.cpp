/*
 * Counts the occurrences of a counted monthly or yearly rule that fall before a given wall time,
 * without visiting them. The counting loop first checks that the rule holds only parts it can
 * read, then steps from period to period by the rule's interval. For each period it gets the
 * sorted dates the rule gives, puts the start's time of day on them and counts those from the
 * start on. It ends at the lower bound, at the rule's count or when the budget runs out.
 */
#include "data/services/calendar/ics_period_count.h"

#include <QDate>

#include <algorithm>
#include <vector>

#include "data/services/calendar/ics_expansion.h"

namespace ics::expansion {
namespace {

// One BYDAY entry taken apart: 2MO becomes weekday 1 with ordinal 2, and -1SU weekday 7 with
// ordinal -1.
struct WeekdayPick {
    int weekday; // Qt numbering, Monday 1
    int ordinal; // 0: every such weekday of the stretch; -1: the last
};

bool isEmpty(const short *array) { return array[0] == ICAL_RECURRENCE_ARRAY_MAX; }

// The dates one period of the rule gives, from the parts read here.
class PeriodDates {
public:
    PeriodDates(const icalrecurrencetype &rule, const QDate &startDate)
        : m_yearly(rule.freq == ICAL_YEARLY_RECURRENCE), m_startDate(startDate),
          m_months(values(rule.by_month, ICAL_BY_MONTH_SIZE)),
          m_monthDays(values(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE))
    {
        for (const int day : values(rule.by_day, ICAL_BY_DAY_SIZE)) {
            const int weekday = icalrecurrencetype_day_day_of_week(short(day)); // Sunday 1
            m_weekdays.push_back({weekday == 1 ? 7 : weekday - 1, icalrecurrencetype_day_position(short(day))});
        }
    }

    static bool supports(const icalrecurrencetype &rule)
    {
        // The time parts are refused because the count takes one occurrence per date, at the
        // start's time of day; BYHOUR=9,17 would give two.
        if ((rule.freq != ICAL_MONTHLY_RECURRENCE && rule.freq != ICAL_YEARLY_RECURRENCE) || !isEmpty(rule.by_year_day)
            || !isEmpty(rule.by_week_no) || !isEmpty(rule.by_set_pos) || !isEmpty(rule.by_hour)
            || !isEmpty(rule.by_minute) || !isEmpty(rule.by_second) || rule.rscale)
            return false;
        // An ordinal weekday that only limits given month days has no agreed
        // reading: leave it to libical.
        if (isEmpty(rule.by_month_day))
            return true;
        const auto days = values(rule.by_day, ICAL_BY_DAY_SIZE);
        return std::none_of(days.begin(), days.end(),
                            [](int day) { return icalrecurrencetype_day_position(short(day)) != 0; });
    }

    // Monthly: the month that holds the first of it; yearly: 1 January.
    void datesOf(const QDate &first, std::vector<QDate> &dates) const
    {
        dates.clear();
        if (!m_yearly) {
            if (m_months.empty() || contains(m_months, first.month()))
                monthDates(first.year(), first.month(), dates);
        } else if (!m_months.empty()) {
            // Month by month, so a BYDAY ordinal counts within each named month; without BYMONTH
            // and BYMONTHDAY it counts within the whole year.
            for (int month = 1; month <= 12; ++month)
                if (contains(m_months, month))
                    monthDates(first.year(), month, dates);
        } else if (!m_monthDays.empty()) {
            for (int month = 1; month <= 12; ++month)
                monthDates(first.year(), month, dates);
        } else if (!m_weekdays.empty()) {
            picksIn(QDate(first.year(), 1, 1), QDate(first.year(), 12, 31), dates);
        } else {
            // A series begun on 29 February gives a date in leap years only; in other years the
            // date is invalid and the period stays empty.
            const QDate date(first.year(), m_startDate.month(), m_startDate.day());
            if (date.isValid())
                dates.push_back(date);
        }
        // The caller stops at the first date past its bound, so the dates must ascend. Two parts
        // can name one date, as 31 and -1 do in January, and it must count once.
        std::sort(dates.begin(), dates.end());
        dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    }

private:
    void monthDates(int year, int month, std::vector<QDate> &dates) const
    {
        const QDate first(year, month, 1);
        const int length = first.daysInMonth();
        if (!m_monthDays.empty()) {
            for (const int written : m_monthDays) {
                // In a 30-day month -1 gives 30 + 1 - 1 = 30, while -31 gives 0 and is dropped by
                // the range check below, which also comes before the weekday is asked of a
                // possibly invalid date.
                const int day = written > 0 ? written : length + 1 + written;
                const QDate date(year, month, day);
                if (day >= 1 && day <= length && (m_weekdays.empty() || anyWeekday(date.dayOfWeek())))
                    dates.push_back(date);
            }
        } else if (!m_weekdays.empty()) {
            picksIn(first, QDate(year, month, length), dates);
        } else if (m_startDate.day() <= length) {
            dates.push_back(QDate(year, month, m_startDate.day()));
        }
    }

    bool anyWeekday(int weekday) const
    {
        return std::any_of(m_weekdays.begin(), m_weekdays.end(), [weekday](const WeekdayPick &p) { return p.weekday == weekday; });
    }

    // Each weekday pick in [first, last]: every one, the n-th from the start
    // or the n-th from the end.
    void picksIn(const QDate &first, const QDate &last, std::vector<QDate> &dates) const
    {
        for (const WeekdayPick &pick : m_weekdays) {
            // May 2024 runs from a Wednesday (3) to a Friday (5). For Monday (1) the first is (1 -
            // 3 + 7) % 7 = 5 days on, 6 May, and the last (5 - 1 + 7) % 7 = 4 days back, 27 May.
            // Ordinal 2 then gives 13 May and -2 gives 20 May; ordinal 5 lands on 3 June, outside
            // the stretch, and gives nothing.
            const QDate firstOne = first.addDays((pick.weekday - first.dayOfWeek() + 7) % 7);
            const QDate lastOne = last.addDays(-((last.dayOfWeek() - pick.weekday + 7) % 7));
            if (pick.ordinal == 0) {
                for (QDate date = firstOne; date <= last; date = date.addDays(7))
                    dates.push_back(date);
            } else {
                const QDate date = pick.ordinal > 0 ? firstOne.addDays(7 * (pick.ordinal - 1))
                                                    : lastOne.addDays(7 * (pick.ordinal + 1));
                if (date >= first && date <= last)
                    dates.push_back(date);
            }
        }
    }

    bool m_yearly;
    // Supplies the day when the rule has neither BYMONTHDAY nor BYDAY, and for a yearly rule
    // without BYMONTH the month too.
    QDate m_startDate;
    std::vector<int> m_months, m_monthDays;
    std::vector<WeekdayPick> m_weekdays;
};

} // namespace

std::optional<qint64> occurrencesBefore(const icalrecurrencetype &rule, qint64 start, qint64 lower, Budget &budget)
{
    if (!PeriodDates::supports(rule))
        return std::nullopt;
    if (lower <= start)
        return std::nullopt;
    // Rounding down keeps the time of day within 0 to kDayMs - 1 for starts before 1970 as well.
    const qint64 startDay = floorDiv(start, kDayMs);
    const qint64 timeOfDay = start - startDay * kDayMs;
    const QDate startDate = QDate::fromJulianDay(startDay + kEpochJulianDay);
    const PeriodDates periods(rule, startDate);
    const int interval = std::max<short>(rule.interval, 1);
    const bool yearly = rule.freq == ICAL_YEARLY_RECURRENCE;

    // As libical reads a series, its start is an occurrence only where the
    // rule's parts give it.
    qint64 counted = 0;
    std::vector<QDate> dates;
    for (qint64 k = 0;; ++k) {
        // Charged per period, even one that gives no dates, so a rule that rarely matches still
        // ends.
        if (!budget.spendStep())
            return rule.count;
        // Stepping from the first of the month keeps addMonths from shortening the day, as it
        // would from the 31st.
        const QDate first = yearly ? QDate(int(startDate.year() + k * interval), 1, 1)
                                   : QDate(startDate.year(), startDate.month(), 1).addMonths(int(k * interval));
        if (!first.isValid() || (first.startOfDay(Qt::UTC).toMSecsSinceEpoch() >= lower))
            return counted;
        periods.datesOf(first, dates);
        for (const QDate &date : dates) {
            const qint64 occurrence = (date.toJulianDay() - kEpochJulianDay) * kDayMs + timeOfDay;
            if (occurrence >= lower)
                return counted;
            // The first period may hold dates before the start, which don't count. With a start of
            // 15 January 10:00, BYMONTHDAY=1,15, COUNT=10 and lower at 1 March 00:00, 1 January is
            // passed over, 15 January and two dates in February count, and March ends the loop
            // with 3.
            if (occurrence >= start && ++counted >= rule.count)
                return counted;
        }
    }
}

} // namespace ics::expansion
