#include "data/repositories/auto_location_repository.h"

#include <QJsonObject>

#include "data/repositories/prayer_day_cache.h"
#include "data/repositories/prayer_zone_lookup.h"
#include "data/repositories/stored_place_calculation.h"
#include "preferences/preferences.h"
#include "utils/shared_stores.h"

namespace {

const QString kSriLanka = QStringLiteral("Sri Lanka");
const QString kZoneKey = QStringLiteral("prayer_zone_id");

} // namespace

AutoLocationRepository::AutoLocationRepository(std::shared_ptr<DesktopCoordinateResolver> resolver,
                                               std::shared_ptr<PositionSource> positions)
    : m_resolver(std::move(resolver)), m_positions(std::move(positions))
{
}

double AutoLocationRepository::_haversineKm(double latitude1, double longitude1, double latitude2, double longitude2)
{
    return DesktopCoordinateResolver::_distanceKm(latitude1, longitude1, latitude2, longitude2);
}

QCoro::Task<std::optional<DetectedLocationChange>> AutoLocationRepository::checkForLocationChange()
{
    std::optional<DetectedLocationChange> change;
    try {
        change = co_await detect();
    } catch (...) {
        // No position, no permission or no place: there is simply nothing to offer.
        change.reset();
    }
    co_return change;
}

QCoro::Task<std::optional<DetectedLocationChange>> AutoLocationRepository::detect()
{
    const bool serviceOn = co_await m_positions->isLocationServiceEnabled();
    if (!serviceOn)
        co_return std::nullopt;
    const LocationPermission permission = co_await m_positions->checkPermission();
    if (permission != LocationPermission::Always && permission != LocationPermission::WhileInUse)
        co_return std::nullopt;
    const DevicePosition position = co_await m_positions->getCurrentPosition(LocationAccuracy::Low, kPositionTimeLimit);
    if (!m_resolver)
        co_return std::nullopt;
    const std::optional<ResolvedDesktopPlace> place = co_await m_resolver->resolve(position.latitude, position.longitude);
    if (!place)
        co_return std::nullopt;

    const Preferences &store = sharedPreferences();
    const bool samePlace = store.getString(QStringLiteral("user_city")).value_or(QString()).toLower() == place->city.toLower()
                           && store.getString(QStringLiteral("user_country")).value_or(QString()).toLower()
                                  == place->country.toLower();
    // No last position (the first detection, or every one after "Keep
    // current") is never near, so the place is offered even when unchanged.
    const std::optional<double> lastLatitude = store.getDouble(QStringLiteral("auto_loc_last_lat"));
    const std::optional<double> lastLongitude = store.getDouble(QStringLiteral("auto_loc_last_lng"));
    const bool near = lastLatitude && lastLongitude
                      && _haversineKm(*lastLatitude, *lastLongitude, position.latitude, position.longitude)
                             < kMoveThresholdKm;
    if (samePlace && near)
        co_return std::nullopt;
    co_return DetectedLocationChange{place->city, place->country, position.latitude, position.longitude};
}

QCoro::Task<> AutoLocationRepository::applyLocationChange(DetectedLocationChange change)
{
    // The zone is looked up before anything is written: a day loaded while
    // the lookup runs must see either the old city with its zone or the new
    // one with its own, never the new district with the old zone, or the old
    // zone's times would be cached under the new district's key.
    std::optional<qint64> zone;
    if (change.country.toLower() == kSriLanka.toLower())
        zone = co_await _lookUpPrayerZone(change.city);

    // From here on nothing waits, so no other work runs between the writes.
    Preferences &store = sharedPreferences();
    const auto writeNumber = [&store](const QString &key, double value) { requireStored(store.setDouble(key, value), key); };
    StoredPlaceCalculation::storePlace(store, change.city, change.country);
    // Prayer times use the device's exact position, not the named city's.
    writeNumber(QStringLiteral("city_lat"), change.latitude);
    writeNumber(QStringLiteral("city_lng"), change.longitude);
    writeNumber(QStringLiteral("city_lat_") + change.city + QLatin1Char('_') + change.country, change.latitude);
    writeNumber(QStringLiteral("city_lng_") + change.city + QLatin1Char('_') + change.country, change.longitude);
    writeNumber(QStringLiteral("user_latitude"), change.latitude);
    writeNumber(QStringLiteral("user_longitude"), change.longitude);
    writeNumber(QStringLiteral("auto_loc_last_lat"), change.latitude);
    writeNumber(QStringLiteral("auto_loc_last_lng"), change.longitude);

    // Every cached day of the city was calculated for other coordinates, not
    // only today's and tomorrow's: the calendars cache days weeks ahead.
    // Sri Lanka's days come from the backend by district and stay valid.
    if (change.country != kSriLanka)
        PrayerDayCache(store).clear(change.city);
    if (zone)
        requireStored(store.setInt(kZoneKey, *zone), kZoneKey);
    else
        requireStored(store.remove(kZoneKey), kZoneKey);
}

QCoro::Task<std::optional<qint64>> AutoLocationRepository::_lookUpPrayerZone(QString city)
{
    std::optional<qint64> zone;
    try {
        zone = co_await fetchPrayerZoneId(city);
    } catch (...) {
        // Without a zone the days are looked up by the district's name.
        zone.reset();
    }
    co_return zone;
}
