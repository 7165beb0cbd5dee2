/*
 * Gathers from the preferences what a prayer-time calculation needs: coordinates, method and the
 * Asr choice. read takes the stored coordinates while at accepts others, and both settle the
 * method through methodOf. storePlace changes the city and country that this choice depends on,
 * and day passes the collected values to the calculator.
 */
#include "data/repositories/stored_place_calculation.h"

#include "data/services/astronomy/prayer_time_calculator.h"
#include "domain/models/recommended_method.h"
#include "data/stored_place_keys.h"
#include "preferences/preferences.h"
#include "utils/shared_stores.h"

namespace {

const QString kStoredMethodKey = QStringLiteral("prayer_calculation_method");

} // namespace

std::optional<StoredPlaceCalculation> StoredPlaceCalculation::read(const Preferences &preferences)
{
    const std::optional<double> latitude = preferences.getDouble(QStringLiteral("city_lat"));
    const std::optional<double> longitude = preferences.getDouble(QStringLiteral("city_lng"));
    // Presence is tested, not value, so a coordinate of 0 counts. One coordinate without the other
    // gives nothing.
    if (!latitude || !longitude)
        return std::nullopt;
    return at(preferences, *latitude, *longitude);
}

StoredPlaceCalculation StoredPlaceCalculation::at(const Preferences &preferences, double latitude, double longitude)
{
    return StoredPlaceCalculation{latitude, longitude, methodOf(preferences),
                                  preferences.getBool(QStringLiteral("asr_hanafi")).value_or(false)};
}

int StoredPlaceCalculation::methodOf(const Preferences &preferences)
{
    // A stored method wins over the country. Otherwise the country's recommendation applies, and
    // the worldwide method when there is none.
    if (const std::optional<qint64> stored = preferences.getInt(kStoredMethodKey))
        return int(*stored);
    // No method chosen: the stored country's own, never another country's.
    return RecommendedMethod::forCountry(preferences.getString(stored_place::kUserCountry).value_or(QString()))
        .value_or(RecommendedMethod::kWorldwide);
}

void StoredPlaceCalculation::storePlace(Preferences &preferences, const QString &city, const QString &country)
{
    // Read before the new country overwrites it, because the comparison decides whether the chosen
    // method survives. A change of letter case alone, "Turkey" to "turkey", keeps it.
    const QString previousCountry = preferences.getString(stored_place::kUserCountry).value_or(QString());
    // The method goes before the new country is written, so stopping in between cannot leave the
    // new country paired with a method chosen for the old one. The coordinates are not touched
    // here.
    if (previousCountry.compare(country, Qt::CaseInsensitive) != 0)
        requireStored(preferences.remove(kStoredMethodKey), kStoredMethodKey);
    requireStored(preferences.setString(stored_place::kUserCity, city), stored_place::kUserCity);
    requireStored(preferences.setString(stored_place::kUserCountry, country), stored_place::kUserCountry);
}

PrayerDayMap StoredPlaceCalculation::day(const std::optional<QString> &city, QDate date) const
{
    return PrayerTimeCalculator::calculatePrayerTimes(city, date, latitude, longitude, method, hanafiAsr);
}
