#include "data/services/calendar/ics_zones.h"

#include <algorithm>

#include "data/services/calendar/ics_rule.h"

namespace ics {
namespace {

// The longest name in the zone database is about 30 characters; a longer
// "/"-separated tail of a zone id is never looked up.
constexpr qsizetype kMaxIanaIdLength = 64;
// Zone ids are names; one longer than this is not read as a zone at all.
constexpr qsizetype kMaxZoneIdLength = 256;

} // namespace

int VTimezone::offsetAtWall(const Wall &wall)
{
    const auto &transitions = transitionsFor(wall.date().year());
    if (transitions.empty())
        return 0;
    // The last transition at or before the wall time; before the first,
    // the zone's first offset.
    const qint64 w = wall.toMSecsSinceEpoch();
    const auto after = std::upper_bound(transitions.begin(), transitions.end(), w,
                                        [](qint64 ms, const auto &transition) { return ms < transition.first; });
    return after == transitions.begin() ? m_observances.first().offsetFrom : std::prev(after)->second;
}

const VTimezone::Transitions &VTimezone::transitionsFor(int year)
{
    auto found = m_byYear.find(year);
    if (found != m_byYear.end())
        return *found;
    Transitions transitions;
    const Wall lower = wallOf(QDate(year - 1, 1, 1), QTime(0, 0));
    const Wall upper = wallOf(QDate(year + 2, 1, 1), QTime(0, 0));
    for (const Observance &observance : m_observances) {
        if (!observance.start || !m_budget.spendTime())
            continue;
        // Rules are parsed again for each year rather than kept: a parsed
        // rule is kilobytes, and a hostile zone has thousands of them.
        const bool hasRule = observance.rule && m_budget.spendTime(Budget::kCall);
        auto rule = hasRule ? Rule::tryParse(*observance.rule) : std::nullopt;
        if (rule && !rule->canMatchFrom(*observance.start, m_budget))
            rule.reset();
        if (!rule) {
            if (m_budget.spendTransition())
                transitions.emplace_back(observance.start->toMSecsSinceEpoch(), observance.offsetTo);
            continue;
        }
        rule->expand(*observance.start, lower, upper, m_budget, [&](const Wall &time) {
            if (m_budget.spendTransition())
                transitions.emplace_back(time.toMSecsSinceEpoch(), observance.offsetTo);
        });
    }
    std::stable_sort(transitions.begin(), transitions.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    return *m_byYear.insert(year, std::move(transitions));
}

IanaZone::IanaZone(QTimeZone zone, qint64 fromMs, qint64 toMs) : m_zone(std::move(zone))
{
    constexpr qint64 kReachMs = 400LL * 86400 * 1000;
    m_lo = fromMs - kReachMs;
    m_hi = toMs + kReachMs;
    const QDateTime lo = QDateTime::fromMSecsSinceEpoch(m_lo, Qt::UTC);
    m_offsetBefore = m_zone.offsetFromUtc(lo);
    for (const auto &transition : m_zone.transitions(lo, QDateTime::fromMSecsSinceEpoch(m_hi, Qt::UTC)))
        m_transitions.emplace_back(transition.atUtc.toMSecsSinceEpoch(), transition.offsetFromUtc);
}

bool IanaZone::covers(const Wall &wall) const
{
    const qint64 w = wall.toMSecsSinceEpoch();
    return w >= m_lo + kMarginMs && w <= m_hi - kMarginMs;
}

qint64 IanaZone::instantMs(const Wall &wall) const
{
    if (!covers(wall))
        return QDateTime(wall.date(), wall.time(), m_zone).toMSecsSinceEpoch();
    const qint64 w = wall.toMSecsSinceEpoch();
    const qint64 guess = w - qint64(offsetAt(w)) * 1000;
    qint64 t = w - qint64(offsetAt(guess)) * 1000;
    // In a skipped hour the first answer lands on the other side of the
    // change; the offset found there moves it past the gap.
    if (offsetAt(t) * 1000LL != w - t)
        t = w - qint64(offsetAt(t)) * 1000;
    return t;
}

int IanaZone::offsetAt(qint64 utcMs) const
{
    const auto after = std::upper_bound(m_transitions.begin(), m_transitions.end(), utcMs,
                                        [](qint64 ms, const auto &transition) { return ms < transition.first; });
    return after == m_transitions.begin() ? m_offsetBefore : std::prev(after)->second;
}

Zones::Zones(const QHash<QString, QList<Observance>> &zones, qint64 fromMs, qint64 toMs, Budget &budget)
    : m_fromMs(fromMs), m_toMs(toMs), m_budget(budget)
{
    for (auto it = zones.begin(); it != zones.end(); ++it)
        m_custom.insert(it.key(), std::make_shared<VTimezone>(it.value(), budget));
}

qint64 Zones::instantMs(const Wall &wall, bool utc, const QString &zoneId)
{
    if (utc) {
        m_budget.spendTime();
        return wall.toMSecsSinceEpoch();
    }
    if (!zoneId.isEmpty()) {
        if (const auto zone = ianaConverter(zoneId)) {
            m_budget.spendTime(zone->covers(wall) ? 1 : Budget::kCall);
            return zone->instantMs(wall);
        }
        if (const auto custom = m_custom.value(zoneId)) {
            m_budget.spendTime();
            return wall.toMSecsSinceEpoch() - qint64(custom->offsetAtWall(wall)) * 1000;
        }
    }
    m_budget.spendTime(Budget::kCall);
    return deviceLocal(wall);
}

Wall Zones::wallAt(qint64 ms, const DateValue &like)
{
    if (like.utc)
        return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    const auto fields = [](const QDateTime &t) { return wallOf(t.date(), t.time()); };
    if (like.zoneId.isEmpty())
        return fields(QDateTime::fromMSecsSinceEpoch(ms));
    if (const auto zone = iana(like.zoneId))
        return fields(QDateTime::fromMSecsSinceEpoch(ms, *zone));
    if (const auto custom = m_custom.value(like.zoneId)) {
        const Wall guess = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
        const int offset = custom->offsetAtWall(guess.addSecs(custom->offsetAtWall(guess)));
        return guess.addSecs(offset);
    }
    return fields(QDateTime::fromMSecsSinceEpoch(ms));
}

qint64 Zones::deviceLocal(const Wall &wall)
{
    return QDateTime(wall.date(), wall.time(), Qt::LocalTime).toMSecsSinceEpoch();
}

// The id itself, else the longest "/"-separated suffix that the zone
// database knows: calendar services prefix ids with their own paths
// ("/citadel.org/20070227_1/America/Argentina/Buenos_Aires").
std::optional<QTimeZone> Zones::iana(const QString &zoneId)
{
    auto found = m_iana.find(zoneId);
    if (found != m_iana.end())
        return *found;
    std::optional<QTimeZone> zone;
    if (zoneId.size() <= kMaxZoneIdLength) {
        QStringView candidate(zoneId);
        while (!candidate.isEmpty()) {
            // Only a tail short enough to be a zone name is copied for the
            // look-up; longer ones are passed over by their length alone.
            if (candidate.size() <= kMaxIanaIdLength) {
                const QByteArray id = candidate.toUtf8();
                if (QTimeZone::isTimeZoneIdAvailable(id)) {
                    zone = QTimeZone(id);
                    break;
                }
            }
            const qsizetype slash = candidate.indexOf(u'/');
            if (slash < 0)
                break;
            candidate = candidate.mid(slash + 1);
        }
    }
    m_iana.insert(zoneId, zone);
    return zone;
}

const IanaZone *Zones::ianaConverter(const QString &zoneId)
{
    auto found = m_converters.find(zoneId);
    if (found != m_converters.end())
        return found->get();
    std::shared_ptr<IanaZone> converter;
    if (const auto zone = iana(zoneId))
        converter = std::make_shared<IanaZone>(*zone, m_fromMs, m_toMs);
    m_converters.insert(zoneId, converter);
    return converter.get();
}

} // namespace ics
