#pragma once

#include <QHash>
#include <QTimeZone>

#include <memory>
#include <optional>
#include <vector>

#include "data/services/calendar/ics_budget.h"
#include "data/services/calendar/ics_content.h"

namespace ics {

constexpr qint64 kMarginMs = 172800LL * 1000; // two days: covers any zone offset

// A zone the feed defines itself, by its observances.
class VTimezone {
public:
    VTimezone(QList<Observance> observances, Budget &budget)
        : m_observances(std::move(observances)), m_budget(budget)
    {
    }

    int offsetAtWall(const Wall &wall);

private:
    // (wall time in milliseconds, offset to), sorted by time.
    using Transitions = std::vector<std::pair<qint64, int>>;

    const Transitions &transitionsFor(int year);

    QList<Observance> m_observances;
    Budget &m_budget;
    QHash<int, Transitions> m_byYear;
};

// An IANA zone with its transitions around the requested span, so most
// conversions are a binary search instead of a trip through the zone
// database; wall times outside that range go through QDateTime.
class IanaZone {
public:
    IanaZone(QTimeZone zone, qint64 fromMs, qint64 toMs);

    qint64 instantMs(const Wall &wall) const;
    // Whether the wall time is converted from the transitions kept, not
    // through the zone database.
    bool covers(const Wall &wall) const;

private:
    int offsetAt(qint64 utcMs) const;

    QTimeZone m_zone;
    qint64 m_lo = 0;
    qint64 m_hi = 0;
    int m_offsetBefore = 0;
    std::vector<std::pair<qint64, int>> m_transitions;
};

// How the wall times of one feed become instants.
class Zones {
public:
    Zones(const QHash<QString, QList<Observance>> &zones, qint64 fromMs, qint64 toMs, Budget &budget);

    // Each conversion is charged to the budget.
    qint64 instantMs(const DateValue &value) { return instantMs(value.wall, value.utc, value.zoneId); }
    qint64 instantMs(const Wall &wall, bool utc, const QString &zoneId);

    // The wall time in the zone of `like` of an instant (the inverse of
    // instantMs), for series ends written in UTC.
    Wall wallAt(qint64 ms, const DateValue &like);

private:
    static qint64 deviceLocal(const Wall &wall);
    std::optional<QTimeZone> iana(const QString &zoneId);
    const IanaZone *ianaConverter(const QString &zoneId);

    qint64 m_fromMs;
    qint64 m_toMs;
    Budget &m_budget;
    QHash<QString, std::shared_ptr<VTimezone>> m_custom;
    QHash<QString, std::optional<QTimeZone>> m_iana;
    QHash<QString, std::shared_ptr<IanaZone>> m_converters;
};

} // namespace ics
