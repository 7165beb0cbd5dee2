#include "data/services/calendar/ics_calendar.h"

#include <QMutex>
#include <QSet>

#include <algorithm>
#include <deque>
#include <memory>

#include "data/services/calendar/ics_budget.h"
#include "data/services/calendar/ics_content.h"
#include "data/services/calendar/ics_rule.h"
#include "data/services/calendar/ics_zones.h"
#include "utils/crash_reporter.h"

namespace {

using namespace ics;

// Wider than any offset a feed can write (at most 99:59:59), so a wall time
// this far outside the span cannot reach into it in any zone.
constexpr qint64 kWallFilterMs = 5LL * 86400 * 1000;

// The feed is downloaded once every ten minutes but read for every plan:
// the last few parses are kept, keyed by the feed's bytes.
class ParseCache {
public:
    std::shared_ptr<const Parsed> get(const QByteArray &feed, const QByteArray &charset, Budget &budget)
    {
        {
            QMutexLocker lock(&m_mutex);
            for (const auto &entry : m_entries)
                if (entry.charset == charset && entry.feed == feed)
                    return entry.parsed;
        }
        auto parsed = std::make_shared<const Parsed>(parse(feed, charset, budget));
        // A parse cut short by the clock depends on the machine's load:
        // the next call tries again.
        if (!budget.exhausted()) {
            QMutexLocker lock(&m_mutex);
            m_entries.push_front({feed, charset, parsed});
            if (m_entries.size() > kEntries)
                m_entries.pop_back();
        }
        return parsed;
    }

private:
    // A parsed 10 MiB feed holds a few times its size; two cover a feed
    // and the one that replaced it.
    static constexpr size_t kEntries = 2;

    struct Entry {
        QByteArray feed;
        QByteArray charset;
        std::shared_ptr<const Parsed> parsed;
    };

    QMutex m_mutex;
    std::deque<Entry> m_entries;
};

ParseCache &parseCache()
{
    static ParseCache cache;
    return cache;
}

// ---- busy blocks -------------------------------------------------------------

// An excluded or moved occurrence is looked up only near the span: its wall
// time lies within two zone offsets of an occurrence's, which lies in the
// expanded span.
constexpr qint64 kExclusionReachMs = 2 * kWallFilterMs;

// The moved occurrences of one uid: their recurrence ids in wall-time order,
// each turned into an instant the first time a series asks for it.
class Moves {
public:
    void add(const DateValue *id) { m_ids.push_back({id->wall.toMSecsSinceEpoch(), id, std::nullopt}); }
    void sort()
    {
        std::sort(m_ids.begin(), m_ids.end(), [](const Id &a, const Id &b) { return a.wallMs < b.wallMs; });
    }

    // The instants of those whose wall time is in [lowMs, highMs].
    void instantsIn(qint64 lowMs, qint64 highMs, Zones &zones, Budget &budget, QSet<qint64> &into)
    {
        auto it = std::lower_bound(m_ids.begin(), m_ids.end(), lowMs,
                                   [](const Id &id, qint64 ms) { return id.wallMs < ms; });
        for (; it != m_ids.end() && it->wallMs <= highMs && budget.spendTime(); ++it) {
            if (!it->instantMs)
                it->instantMs = zones.instantMs(*it->value);
            into.insert(*it->instantMs);
        }
    }

private:
    struct Id {
        qint64 wallMs;
        const DateValue *value;
        std::optional<qint64> instantMs;
    };
    std::vector<Id> m_ids;
};

void busyBlocksUtc(const QByteArray &feed, qint64 fromMs, qint64 toMs, const QByteArray &charset, Budget &budget,
                   QList<BusyBlock> &blocks)
{
    const auto shared = parseCache().get(feed, charset, budget);
    const Parsed &parsed = *shared;
    Zones zones(parsed.zones, fromMs, toMs, budget);

    QHash<QString, Moves> overridden;
    for (const Event &event : parsed.events)
        if (event.recurrenceId && !event.uid.isEmpty())
            overridden[event.uid].add(&*event.recurrenceId);
    for (Moves &moves : overridden)
        moves.sort();

    for (const Event &event : parsed.events) {
        if (!budget.spendTime())
            return;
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
            if (s + *durationMs > fromMs && s < toMs && budget.spendBlock())
                blocks.append({QDateTime::fromMSecsSinceEpoch(s, Qt::UTC),
                               QDateTime::fromMSecsSinceEpoch(s + *durationMs, Qt::UTC)});
        };
        auto rule = event.rule && budget.spendTime(Budget::kCall) ? Rule::tryParse(*event.rule) : std::nullopt;
        if (!rule || !rule->canMatchFrom(start.wall, budget)) {
            add(zones.instantMs(start));
            continue;
        }
        // A series end written in UTC is an instant: compare it with the
        // occurrences in the event's own wall time.
        if (rule->untilIsUtc()) {
            if (const auto until = rule->until())
                rule->setWallUntil(zones.wallAt(until->toMSecsSinceEpoch(), start));
        }
        const qint64 upperMs = toMs + kMarginMs;
        const qint64 lowerMs = fromMs - *durationMs - kMarginMs;
        QSet<qint64> excluded;
        const auto moves = overridden.find(event.uid);
        if (moves != overridden.end())
            moves->instantsIn(lowerMs - kExclusionReachMs, upperMs + kExclusionReachMs, zones, budget, excluded);
        for (const DateValue &date : event.excluded) {
            if (!budget.spendTime())
                return;
            const qint64 wallMs = date.wall.toMSecsSinceEpoch();
            if (!date.allDay && wallMs >= lowerMs - kExclusionReachMs && wallMs <= upperMs + kExclusionReachMs)
                excluded.insert(zones.instantMs(date));
        }

        const Wall upper = QDateTime::fromMSecsSinceEpoch(upperMs, Qt::UTC);
        const Wall lower = QDateTime::fromMSecsSinceEpoch(lowerMs, Qt::UTC);
        rule->expand(start.wall, lower, upper, budget, [&](const Wall &occurrence) {
            const qint64 s = zones.instantMs(occurrence, start.utc, start.zoneId);
            if (!excluded.contains(s))
                add(s);
        });
    }
}

} // namespace

IcsCalendar::Read IcsCalendar::read(const QByteArray &feed, const QDateTime &from, const QDateTime &to,
                                    const QByteArray &charset, const std::atomic<bool> *abandoned)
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
        Budget budget({kMaxExpanderSteps, kMaxBlocks, kMaxZoneTransitions, kMaxCpuMs}, abandoned);
        QList<BusyBlock> blocks;
        busyBlocksUtc(feed, from.toMSecsSinceEpoch(), to.toMSecsSinceEpoch(), charset, budget, blocks);
        if (budget.abandoned()) {
            CrashReporter::log(QStringLiteral("📅 calendar feed read stopped: nobody waits for it any more"));
            return {{}, false};
        }
        if (budget.exhausted()) {
            CrashReporter::log(QStringLiteral("📅 calendar feed too complex to read whole: its %1 ran out after %2 blocks")
                                   .arg(QLatin1String(budget.reason()))
                                   .arg(blocks.size()));
            return {{}, false};
        }
        return {blocks, true};
    } catch (...) {
        return {};
    }
}
