#pragma once

#include <libical/ical.h>

#include <functional>
#include <optional>

#include "data/services/calendar/ics_budget.h"
#include "data/services/calendar/ics_content.h"

namespace ics {

// A parsed recurrence rule. A rule that cannot be read, or whose BY parts no
// date can satisfy, counts as none (the event then does not recur); so does
// one that gives nothing from its series' start (canMatchFrom).
class Rule {
public:
    static std::optional<Rule> tryParse(const QString &text);

    bool untilIsUtc() const { return !icaltime_is_null_time(m_rule.until) && icaltime_is_utc(m_rule.until); }
    std::optional<Wall> until() const;
    // The series end as a wall time of the event's own zone.
    void setWallUntil(const Wall &wall);

    // Whether the series that starts at start gives any occurrence in some
    // kind of period (weekday ordinals, BYWEEKNO and BYSETPOS included).
    // Charged to the budget.
    bool canMatchFrom(const Wall &start, Budget &budget) const;

    // Calls visit, in order, for each occurrence (wall time) of the series
    // that starts at start which falls in [lower, upper], while the budget
    // lasts. Every step, of whatever frequency, is charged to the budget, so
    // a rule that matches rarely or never costs its share and no more. The
    // walk begins near lower where the rule has no count; a count is
    // counted period by period.
    void expand(const Wall &start, const Wall &lower, const Wall &upper, Budget &budget,
                const std::function<void(const Wall &)> &visit) const;

private:
    explicit Rule(const icalrecurrencetype &rule) : m_rule(rule) {}

    icalrecurrencetype m_rule;
};

} // namespace ics
