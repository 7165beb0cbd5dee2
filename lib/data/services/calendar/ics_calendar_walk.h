#pragma once

#include <libical/ical.h>

#include <QtGlobal>

#include <array>
#include <cstdint>
#include <vector>

#include "data/services/calendar/ics_budget.h"
#include "data/services/calendar/ics_expansion.h"

namespace ics::expansion {

// Daily, weekly, monthly and yearly rules, expanded here period by period
// rather than by libical: libical searches for the next match without end
// (to the year 20000 when a series begins, for ever after) and cannot be
// stopped, so one rule that never or rarely matches held a read for a
// minute. Here each period is one step of the budget and costs at most its
// days, and the walk ends at the limit whether or not anything matched.
//
// A period's occurrences are the days its date parts give (each part a
// filter, with the series start's month, day or weekday standing in for
// parts left out), times the times of day its BYHOUR, BYMINUTE and BYSECOND
// give, picked by BYSETPOS. A weekday with an ordinal counts within the month
// (monthly, or yearly with BYMONTH) or the year; weekly rules ignore the
// ordinal and daily ones never match it. As libical does, the start is an
// occurrence only where the rule gives it.
class CalendarWalk {
public:
    CalendarWalk(const icalrecurrencetype &rule, qint64 start);

    // Whether a period of every kind the calendar has (28 years hold every
    // kind of year and month) gives an occurrence; charged to the budget.
    bool canMatch(Budget &budget) const;

    // Calls visit for each occurrence in [lower, limit], in order; the count
    // is taken from the series' start. The walk begins at lower where the
    // rule has no count.
    void expand(qint64 lower, qint64 limit, Budget &budget, const Visit &visit) const;

private:
    struct Day {
        qint64 jd;
        int year, month, day, dayOfYear, weekday; // weekday: Monday 1
        int daysInMonth, daysInYear;
    };
    struct Period {
        qint64 first, last; // Julian days
    };

    qint64 periodIndexOf(qint64 jd) const;
    Period periodAt(qint64 index) const;
    // The days of the period that the date parts give, ascending.
    void daysOf(const Period &period, Budget &budget, std::vector<qint64> &days) const;
    bool dayMatches(const Day &day) const;
    int weekNumber(qint64 jd, int year, bool fromEnd) const;
    qint64 weekOneStart(int year) const;
    // The indexes into days × times that BYSETPOS keeps, ascending; all when
    // the rule has none.
    void picked(qint64 total, std::vector<qint64> &indexes) const;
    qint64 timesPerDay() const;
    qint64 occurrence(const std::vector<qint64> &days, qint64 index) const;

    icalrecurrencetype_frequency m_freq;
    qint64 m_interval;
    qint64 m_count;
    qint64 m_start;
    qint64 m_startIndex;
    int m_weekStart; // Monday 1
    std::vector<int> m_months, m_weekNumbers, m_yearDays, m_monthDays, m_setPositions;
    // Weekdays (Monday 1 .. Sunday 7): any of them, and the ordinals asked
    // for counted from the frame's start (bit n) and from its end.
    std::array<bool, 8> m_anyWeekday{};
    std::array<std::uint64_t, 8> m_fromStart{}, m_fromEnd{};
    bool m_hasWeekdays = false;
    bool m_monthFrame = false;
    bool m_noMonth = false;
    std::vector<int> m_hours, m_minutes, m_seconds;
};

} // namespace ics::expansion
