#include "data/services/calendar/ics_rule.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "data/services/calendar/ics_expansion.h"
#include "data/services/calendar/ics_calendar_walk.h"

namespace ics {
namespace {

using namespace expansion;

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

qint64 msOf(const Wall &wall) { return wall.toMSecsSinceEpoch(); }

// Daily and weekly series without a date filter repeat exactly every
// period (a week for the weekday list of a daily rule): the length of that
// period in days, or 0 when the rule has parts that break the repetition.
qint64 repeatDays(const icalrecurrencetype &rule)
{
    if (rule.by_month[0] != ICAL_RECURRENCE_ARRAY_MAX || rule.by_month_day[0] != ICAL_RECURRENCE_ARRAY_MAX
        || rule.by_year_day[0] != ICAL_RECURRENCE_ARRAY_MAX || rule.by_week_no[0] != ICAL_RECURRENCE_ARRAY_MAX
        || rule.by_set_pos[0] != ICAL_RECURRENCE_ARRAY_MAX)
        return 0;
    const auto days = values(rule.by_day, ICAL_BY_DAY_SIZE);
    if (std::any_of(days.begin(), days.end(), [](int day) { return icalrecurrencetype_day_position(short(day)) != 0; }))
        return 0;
    const qint64 interval = std::max<short>(rule.interval, 1);
    if (rule.freq == ICAL_WEEKLY_RECURRENCE)
        return 7 * interval;
    if (rule.freq == ICAL_DAILY_RECURRENCE)
        return days.empty() ? interval : std::lcm(interval, qint64(7));
    return 0;
}

} // namespace

std::optional<Rule> Rule::tryParse(const QString &text)
{
    const QByteArray latin = text.trimmed().toUtf8();
    icalrecurrencetype rule = icalrecurrencetype_from_string(latin.constData());
    // libical allocates the calendar scale even for a rule it then refuses.
    std::free(rule.rscale);
    rule.rscale = nullptr;
    if (rule.freq == ICAL_NO_RECURRENCE) {
        icalerror_clear_errno();
        return std::nullopt;
    }
    if (!canEverMatch(rule) || (isSubDaily(rule) && !subDailySupported(rule)))
        return std::nullopt;
    return Rule(rule);
}

std::optional<Wall> Rule::until() const { return fromIcal(m_rule.until); }

void Rule::setWallUntil(const Wall &wall) { m_rule.until = icalWall(wall); }

void Rule::expand(const Wall &start, const Wall &lower, const Wall &upper, Budget &budget,
                  const std::function<void(const Wall &)> &visit) const
{
    const qint64 startMs = msOf(start), lowerMs = msOf(lower);
    qint64 limit = msOf(upper);
    if (!icaltime_is_null_time(m_rule.until)) {
        const auto until = fromIcal(m_rule.until);
        if (!until)
            return;
        limit = std::min(limit, msOf(*until));
    }
    const auto visitMs = [&](qint64 ms) { visit(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC)); };
    // Series that cannot reach [lower, upper], and series of one, need no
    // expander.
    if (startMs > limit || !budget.spendStep())
        return;
    if (m_rule.count == 1) {
        if (startMs >= lowerMs)
            visitMs(startMs);
        return;
    }
    if (isSubDaily(m_rule)) {
        expandSubDaily(m_rule, startMs, lowerMs, limit, budget, visitMs);
        return;
    }
    const qint64 days = m_rule.count > 0 ? repeatDays(m_rule) : 0;
    if (days > 0) {
        // A counted series that repeats: list its first two periods and
        // count the rest by arithmetic instead of walking from its start.
        icalrecurrencetype open = m_rule;
        open.count = 0;
        open.until = icaltime_null_time();
        const qint64 period = days * kDayMs;
        std::vector<qint64> firstTwo;
        CalendarWalk(open, startMs).expand(startMs, startMs + 2 * period - 1, budget,
                                           [&](qint64 ms) { firstTwo.push_back(ms); });
        expandPeriodic(firstTwo, startMs, period, m_rule.count, lowerMs, limit, budget, visitMs);
        return;
    }
    CalendarWalk(m_rule, startMs).expand(lowerMs, limit, budget, visitMs);
}

bool Rule::canMatchFrom(const Wall &start, Budget &budget) const
{
    return isSubDaily(m_rule) || CalendarWalk(m_rule, msOf(start)).canMatch(budget);
}

} // namespace ics
