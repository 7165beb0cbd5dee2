#include "data/services/calendar/ics_calendar.h"

#include <QSet>

#include "data/services/calendar/ics_content.h"
#include "data/services/calendar/ics_rule.h"
#include "data/services/calendar/ics_zones.h"

namespace {

using namespace ics;

// Wider than any offset a feed can write (at most 99:59:59), so a wall time
// this far outside the span cannot reach into it in any zone.
constexpr qint64 kWallFilterMs = 5LL * 86400 * 1000;

// ---- busy blocks -------------------------------------------------------------

QList<BusyBlock> busyBlocksUtc(const QByteArray &feed, qint64 fromMs, qint64 toMs, const QByteArray &charset)
{
    const Parsed parsed = parse(feed, charset);
    Zones zones(parsed.zones, fromMs, toMs);

    QHash<QString, QSet<qint64>> overridden;
    for (const Event &event : parsed.events)
        if (event.recurrenceId && !event.uid.isEmpty())
            overridden[event.uid].insert(zones.instantMs(*event.recurrenceId));

    QList<BusyBlock> blocks;
    for (const Event &event : parsed.events) {
        if (event.cancelled || event.free || !event.start || event.start->allDay)
            continue;
        const DateValue &start = *event.start;
        // Converting wall times to instants is the costly step; a single
        // event far outside the span is left before it.
        if (!event.rule) {
            const qint64 wallStart = start.wall.toMSecsSinceEpoch();
            std::optional<qint64> wallEnd;
            if (event.end && !event.end->allDay)
                wallEnd = event.end->wall.toMSecsSinceEpoch();
            else if (event.durationSeconds)
                wallEnd = wallStart + *event.durationSeconds * 1000;
            if (wallStart > toMs + kWallFilterMs || (wallEnd && *wallEnd < fromMs - kWallFilterMs))
                continue;
        }
        std::optional<qint64> durationMs;
        if (event.end && !event.end->allDay)
            durationMs = zones.instantMs(*event.end) - zones.instantMs(start);
        else if (event.durationSeconds)
            durationMs = *event.durationSeconds * 1000;
        if (!durationMs || *durationMs <= 0)
            continue;

        const auto add = [&](qint64 s) {
            if (s + *durationMs > fromMs && s < toMs)
                blocks.append({QDateTime::fromMSecsSinceEpoch(s, Qt::UTC),
                               QDateTime::fromMSecsSinceEpoch(s + *durationMs, Qt::UTC)});
        };
        auto rule = event.rule ? Rule::tryParse(*event.rule) : std::nullopt;
        if (!rule) {
            add(zones.instantMs(start));
            continue;
        }
        // A series end written in UTC is an instant: compare it with the
        // occurrences in the event's own wall time.
        if (rule->untilIsUtc()) {
            if (const auto until = rule->until())
                rule->setWallUntil(zones.wallAt(until->toMSecsSinceEpoch(), start));
        }
        QSet<qint64> excluded = overridden.value(event.uid);
        for (const DateValue &date : event.excluded)
            if (!date.allDay)
                excluded.insert(zones.instantMs(date));

        const Wall upper = QDateTime::fromMSecsSinceEpoch(toMs + kMarginMs, Qt::UTC);
        const Wall lower = QDateTime::fromMSecsSinceEpoch(fromMs - *durationMs - kMarginMs, Qt::UTC);
        const bool bounded = start.wall < lower;
        rule->expand(start.wall, lower, upper, [&](const Wall &occurrence) {
            if (bounded && occurrence < lower)
                return;
            const qint64 s = zones.instantMs(occurrence, start.utc, start.zoneId);
            if (!excluded.contains(s))
                add(s);
        });
    }
    return blocks;
}

} // namespace

QList<BusyBlock> IcsCalendar::busyBlocks(const QByteArray &feed, const QDateTime &from, const QDateTime &to,
                                         const QByteArray &charset)
{
    static const bool quiet = [] {
        // A rule libical cannot read must not end the process.
        icalerror_set_errors_are_fatal(0);
        return true;
    }();
    (void)quiet;
    try {
        if (!from.isValid() || !to.isValid())
            return {};
        return busyBlocksUtc(feed, from.toMSecsSinceEpoch(), to.toMSecsSinceEpoch(), charset);
    } catch (...) {
        return {};
    }
}
