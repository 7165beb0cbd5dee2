#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

#include "asset_bundle/asset_bundle.h"
#include "data/services/astronomy/prayer_time_calculator.h"
#include "data/services/geo/desktop_coordinate_resolver.h"
#include "task_wait.h"

// The end-to-end tests pin a day in London and compare what the application
// shows with what the calculator gives for it, by the same city list and the
// method their onboarding chooses (Muslim World League).

// London's place in the city list the assets ship.
inline std::optional<Coordinates> londonCoordinates(AssetBundle *assets)
{
    DesktopCoordinateResolver resolver(assets);
    return runTask(resolver.coordinatesFor(QStringLiteral("London"), QStringLiteral("United Kingdom")));
}

// London's times on day.
inline PrayerDayMap londonPrayerDay(const Coordinates &london, QDate day)
{
    constexpr int kMuslimWorldLeague = 3;
    return PrayerTimeCalculator::calculatePrayerTimes(QStringLiteral("London"), day, london.latitude, london.longitude,
                                                      kMuslimWorldLeague);
}

// A prayer's time in such a day, by its name ("Isha" or "isha").
inline QDateTime prayerTimeOf(const PrayerDayMap &day, const QString &prayer)
{
    return QDateTime::fromString(day.value(prayer.toLower()).toString(), Qt::ISODate);
}
