#pragma once

#include <libical/ical.h>

#include <QtGlobal>

#include <optional>

#include "data/services/calendar/ics_budget.h"

namespace ics::expansion {

// A counted monthly or yearly series begun long ago is not walked from its
// start: its occurrences before lower are counted month by month or year by
// year from the dates each period gives, and the rest of the count is
// walked from lower. Read here are BYMONTH, BYMONTHDAY and BYDAY (with an
// ordinal only where it picks from a month or a year); a rule with other
// parts answers none and is walked by libical as before.
//
// Answers how many occurrences fall in [start, lower) (both
// wall times in milliseconds, lower after start). Past the budget it answers
// the rule's whole count, so nothing more is visited.
std::optional<qint64> occurrencesBefore(const icalrecurrencetype &rule, qint64 start, qint64 lower, Budget &budget);

} // namespace ics::expansion
