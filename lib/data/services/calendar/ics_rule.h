#pragma once

#include <libical/ical.h>

#include <cstdlib>
#include <optional>

#include "data/services/calendar/ics_calendar.h"
#include "data/services/calendar/ics_content.h"

namespace ics {

bool isSubDaily(icalrecurrencetype_frequency freq);
bool hasAnyByPart(const icalrecurrencetype &rule);
icaltimetype icalWall(const Wall &wall);
std::optional<Wall> fromIcal(const icaltimetype &time);

// A parsed rule. A rule that libical cannot read counts as none (the event
// then does not recur). Sub-daily rules with a BY part are refused too:
// libical can search forever inside one step for a combination that never
// matches (every second of 30 February), where no step cap helps.
class Rule {
public:
    static std::optional<Rule> tryParse(const QString &text)
    {
        const QByteArray latin = text.trimmed().toUtf8();
        icalrecurrencetype rule = icalrecurrencetype_from_string(latin.constData());
        if (rule.freq == ICAL_NO_RECURRENCE) {
            icalerror_clear_errno();
            return std::nullopt;
        }
        std::free(rule.rscale);
        rule.rscale = nullptr;
        if (isSubDaily(rule.freq) && hasAnyByPart(rule))
            return std::nullopt;
        return Rule(rule);
    }

    bool untilIsUtc() const { return !icaltime_is_null_time(m_rule.until) && icaltime_is_utc(m_rule.until); }
    std::optional<Wall> until() const { return fromIcal(m_rule.until); }

    // The series end as a wall time of the event's own zone.
    void setWallUntil(const Wall &wall)
    {
        m_rule.until = icalWall(wall);
    }

    // Calls visit for each occurrence (wall time) from start up to and
    // including upper, at most kMaxRuleSteps steps from start. Occurrences
    // before lower may be skipped: a daily-or-longer rule without a count
    // starts there at once (each step is costly), while sub-daily and counted
    // rules are walked from their start, so the cap bounds them.
    template <typename Visit>
    void expand(const Wall &start, const Wall &lower, const Wall &upper, Visit visit) const
    {
        icalrecur_iterator *iterator = icalrecur_iterator_new(m_rule, icalWall(start));
        if (!iterator) {
            icalerror_clear_errno();
            return;
        }
        if (lower > start && !isSubDaily(m_rule.freq) && m_rule.count == 0
            && !icalrecur_iterator_set_start(iterator, icalWall(lower))) {
            icalerror_clear_errno();
        }
        for (int step = 0; step < IcsCalendar::kMaxRuleSteps; ++step) {
            const icaltimetype next = icalrecur_iterator_next(iterator);
            if (icaltime_is_null_time(next))
                break;
            const auto wall = fromIcal(next);
            if (!wall || *wall > upper)
                break;
            visit(*wall);
        }
        icalrecur_iterator_free(iterator);
    }

private:
    explicit Rule(const icalrecurrencetype &rule) : m_rule(rule) {}
    icalrecurrencetype m_rule;
};

} // namespace ics
