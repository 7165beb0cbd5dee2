#pragma once

#include <QDate>
#include <QString>

#include <optional>

#include "domain/models/prayer_day_map.h"

class Preferences;

// The device calculation for the user's stored place: its coordinates, the
// chosen method and Asr school, as every place that fills or stands in for a
// day of the day cache must compute it.
struct StoredPlaceCalculation {
    double latitude = 0;
    double longitude = 0;
    int method = 3;
    bool hanafiAsr = false;

    // Nothing without both stored coordinates.
    static std::optional<StoredPlaceCalculation> read(const Preferences &preferences);
    // The stored method and Asr school at a place found another way (looked
    // up for a city that is not the stored one, or just resolved).
    static StoredPlaceCalculation at(const Preferences &preferences, double latitude, double longitude);

    // The stored method; without one, the method recommended for the stored
    // country (the Muslim World League's without a country).
    static int methodOf(const Preferences &preferences);

    // Makes the city the stored place, however it was found (picked from the
    // list or located). A method chosen for another country is dropped, so
    // that the new country's own is used; throws when a write does not take.
    static void storePlace(Preferences &preferences, const QString &city, const QString &country);

    // Throws as the calculator does (a polar day, a date outside the Hijri table).
    PrayerDayMap day(const std::optional<QString> &city, QDate date) const;
};
