#pragma once

#include <libical/ical.h>

#include <QtGlobal>

#include <algorithm>
#include <functional>
#include <vector>

#include "data/services/calendar/ics_budget.h"

// Expansion steps shared by the recurrence rule, on wall times held as
// milliseconds since 1970-01-01T00:00 (the fields as written, no zone).
namespace ics::expansion {

using Visit = std::function<void(qint64)>;

constexpr qint64 kDayMs = 86400LL * 1000;
// 1970-01-01 as a Julian day number.
constexpr qint64 kEpochJulianDay = 2440588;

inline bool contains(const std::vector<int> &list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Division rounding toward minus infinity: wall times before 1970 fall on
// the day they belong to.
constexpr qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The values of one of libical's BY arrays.
std::vector<int> values(const short *array, int size);

// The values of a time part (BYHOUR, BYMINUTE, BYSECOND) in [0, count),
// sorted and once each; own, the series start's, when none are given.
std::vector<int> timeValues(const std::vector<int> &given, int own, int count);

bool isSubDaily(const icalrecurrencetype &rule);

// Whether some date of a common or a leap year satisfies BYMONTH,
// BYMONTHDAY and BYYEARDAY together, and some time of day BYHOUR, BYMINUTE
// and BYSECOND: a rule that fails this would be searched for ever.
bool canEverMatch(const icalrecurrencetype &rule);

// Sub-daily rules are walked here rather than by libical, which steps
// second by second through a day that its BY parts leave out. Answers
// false for the parts this walker does not read (BYWEEKNO, BYSETPOS,
// BYDAY with an ordinal); such a rule counts as none.
bool subDailySupported(const icalrecurrencetype &rule);
void expandSubDaily(const icalrecurrencetype &rule, qint64 start, qint64 lower, qint64 limit, Budget &budget,
                    const Visit &visit);

// A series that repeats exactly every period from its second period on:
// firstTwo holds its occurrences in [start, start + 2 * period), ascending;
// those of later periods are the second period's moved on by whole
// periods, so the periods before lower are skipped by arithmetic, their
// occurrences counted against count (0: no count). The first period is
// kept apart because a start that the rule's parts would not give itself
// is still the series' first occurrence.
void expandPeriodic(const std::vector<qint64> &firstTwo, qint64 start, qint64 period, qint64 count, qint64 lower,
                    qint64 limit, Budget &budget, const Visit &visit);

} // namespace ics::expansion
