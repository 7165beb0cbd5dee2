#include "data/repositories/stored_place_calculation.h"

#include "data/services/astronomy/prayer_time_calculator.h"
#include "domain/models/recommended_method.h"
#include "preferences/preferences.h"

std::optional<StoredPlaceCalculation> StoredPlaceCalculation::read(const Preferences &preferences)
{
    const std::optional<double> latitude = preferences.getDouble(QStringLiteral("city_lat"));
    const std::optional<double> longitude = preferences.getDouble(QStringLiteral("city_lng"));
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
    if (const std::optional<qint64> stored = preferences.getInt(QStringLiteral("prayer_calculation_method")))
        return int(*stored);
    // No method chosen: the stored country's own, never another country's.
    return RecommendedMethod::forCountry(preferences.getString(QStringLiteral("user_country")).value_or(QString()))
        .value_or(RecommendedMethod::kWorldwide);
}

PrayerDayMap StoredPlaceCalculation::day(const std::optional<QString> &city, QDate date) const
{
    return PrayerTimeCalculator::calculatePrayerTimes(city, date, latitude, longitude, method, hanafiAsr);
}
