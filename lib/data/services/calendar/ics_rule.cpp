#include "data/services/calendar/ics_rule.h"

#include <cstdlib>
#include <numeric>
#include <vector>

#include "data/services/calendar/ics_expansion.h"
#include "data/services/calendar/ics_period_count.h"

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

// Setting up one of libical's iterators costs as much as this many of its
// steps (it opens calendars of its own), so a feed of many short series
// is bounded too.
constexpr qint64 kIteratorSteps = 50;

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

// Steps libical's iterator from start (or from lower, where it can begin
// there) and calls take for each occurrence up to limit; take answers false
// to stop.
// An uncounted series is the same from any of its period starts on, so one
// that began long before lower is begun again at its last period start a
// whole period before lower: libical, begun late or not, walks from its
// start (ages for a series from year 1, and it misplaces weekdays there).
// Daily and weekly periods are their interval; any series repeats after
// 400 years times its interval, the length of the calendar's own cycle.
Wall lateStart(const icalrecurrencetype &rule, const Wall &start, const Wall &lower)
{
    const qint64 interval = std::max<short>(rule.interval, 1);
    const qint64 startMs = msOf(start), lowerMs = msOf(lower);
    if (rule.freq == ICAL_DAILY_RECURRENCE || rule.freq == ICAL_WEEKLY_RECURRENCE) {
        const qint64 period = interval * (rule.freq == ICAL_WEEKLY_RECURRENCE ? 7 : 1) * kDayMs;
        const qint64 periods = (lowerMs - startMs) / period - 1;
        return periods > 0 ? start.addMSecs(periods * period) : start;
    }
    const qint64 cycleYears = 400 * interval;
    const qint64 cycles = (qint64(lower.date().year()) - start.date().year()) / cycleYears - 1;
    return cycles > 0 ? start.addYears(int(cycles * cycleYears)) : start;
}

template <typename Take>
void walkLibical(const icalrecurrencetype &rule, const Wall &start, const Wall &lower, qint64 limit, Budget &budget,
                 Take take)
{
    if (!budget.spendSteps(kIteratorSteps) || !budget.spendTime(Budget::kCall))
        return;
    // libical can begin late only without a count, and each of its steps is
    // costly, so an uncounted series starts at lower.
    const bool late = lower > start && rule.count == 0;
    icalrecur_iterator *iterator = icalrecur_iterator_new(rule, icalWall(late ? lateStart(rule, start, lower) : start));
    if (!iterator) {
        icalerror_clear_errno();
        return;
    }
    if (late && !icalrecur_iterator_set_start(iterator, icalWall(lower)))
        icalerror_clear_errno();
    while (budget.spendExpanderCall()) {
        const icaltimetype next = icalrecur_iterator_next(iterator);
        if (icaltime_is_null_time(next))
            break;
        const auto wall = fromIcal(next);
        if (!wall || msOf(*wall) > limit || !take(msOf(*wall)))
            break;
    }
    icalrecur_iterator_free(iterator);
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
        walkLibical(open, start, start, startMs + 2 * period - 1, budget, [&](qint64 ms) {
            firstTwo.push_back(ms);
            return true;
        });
        expandPeriodic(firstTwo, startMs, period, m_rule.count, lowerMs, limit, budget, visitMs);
        return;
    }
    if (m_rule.count > 0 && lowerMs > startMs) {
        if (const auto before = occurrencesBefore(m_rule, startMs, lowerMs, budget)) {
            // What is left of the count is walked from lower, where libical
            // can begin a series only without a count.
            qint64 left = m_rule.count - *before;
            if (left <= 0)
                return;
            icalrecurrencetype open = m_rule;
            open.count = 0;
            walkLibical(open, start, lower, limit, budget, [&](qint64 ms) {
                if (ms < lowerMs)
                    return true;
                visitMs(ms);
                return --left > 0;
            });
            return;
        }
    }
    walkLibical(m_rule, start, lower, limit, budget, [&](qint64 ms) {
        if (ms >= lowerMs)
            visitMs(ms);
        return true;
    });
}

} // namespace ics
