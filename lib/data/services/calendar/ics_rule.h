#pragma once

#include <libical/ical.h>

#include <functional>
#include <optional>

#include "data/services/calendar/ics_budget.h"
#include "data/services/calendar/ics_content.h"

namespace ics {

// A parsed recurrence rule. A rule that cannot be read, or whose BY parts no
// date can satisfy, counts as none (the event then does not recur).
class Rule {
public:
    static std::optional<Rule> tryParse(const QString &text);

    bool untilIsUtc() const { return !icaltime_is_null_time(m_rule.until) && icaltime_is_utc(m_rule.until); }
    std::optional<Wall> until() const;
    // The series end as a wall time of the event's own zone.
    void setWallUntil(const Wall &wall);

    // Calls visit, in order, for each occurrence (wall time) of the series
    // that starts at start which falls in [lower, upper], while the budget
    // lasts. The walk begins near lower, not at start, wherever the rule
    // allows the occurrences before it to be counted without listing them.
    void expand(const Wall &start, const Wall &lower, const Wall &upper, Budget &budget,
                const std::function<void(const Wall &)> &visit) const;

private:
    explicit Rule(const icalrecurrencetype &rule) : m_rule(rule) {}

    icalrecurrencetype m_rule;
};

} // namespace ics
