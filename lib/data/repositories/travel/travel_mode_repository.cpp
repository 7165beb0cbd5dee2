/*
 * Joins the stored home with the device's position to get a distance, and judges a distance
 * against the Qasr threshold. Home and madhab calls go straight to the storage;
 * getDistanceFromHome chains getHomeLocation, getCurrentPosition and _haversineKm, stopping at the
 * first that yields nothing. The eligibility check is separate: the caller passes the distance in.
 */
#include "data/repositories/travel/travel_mode_repository.h"

#include <cmath>
#include <numbers>

TravelModeRepository::TravelModeRepository(std::shared_ptr<TravelModeLocalStorage> storage,
                                           std::shared_ptr<PositionSource> positions,
                                           std::chrono::milliseconds positionTimeLimit)
    : m_storage(std::move(storage)), m_positions(std::move(positions)), m_positionTimeLimit(positionTimeLimit)
{
}

QCoro::Task<std::optional<HomeLocation>> TravelModeRepository::getHomeLocation()
{
    auto read = m_storage->readHomeLocation();
    const std::optional<HomeLocation> home = co_await read;
    co_return home;
}

QCoro::Task<> TravelModeRepository::setHomeLocation(double latitude, double longitude, QString label)
{
    auto write = m_storage->writeHomeLocation(HomeLocation{latitude, longitude, label});
    co_await write;
}

QCoro::Task<QString> TravelModeRepository::getMadhab()
{
    auto read = m_storage->readMadhab();
    const QString madhab = co_await read;
    co_return madhab;
}

QCoro::Task<> TravelModeRepository::setMadhab(QString madhab)
{
    auto write = m_storage->writeMadhab(madhab);
    co_await write;
}

QCoro::Task<std::optional<DevicePosition>> TravelModeRepository::getCurrentPosition()
{
    // Local copies keep the source alive across the suspensions below, and no member is read after
    // the first one.
    const std::shared_ptr<PositionSource> positions = m_positions;
    const std::chrono::milliseconds limit = m_positionTimeLimit;

    auto enabledCheck = positions->isLocationServiceEnabled();
    if (!co_await enabledCheck)
        co_return std::nullopt;

    auto permissionCheck = positions->checkPermission();
    LocationPermission permission = co_await permissionCheck;
    // A permanent refusal ends here without a request; only a plain Denied leads to one, and its
    // answer replaces the first.
    if (permission == LocationPermission::DeniedForever)
        co_return std::nullopt;
    if (permission == LocationPermission::Denied) {
        auto request = positions->requestPermission();
        permission = co_await request;
        if (permission == LocationPermission::Denied || permission == LocationPermission::DeniedForever)
            co_return std::nullopt;
    }

    try {
        auto fix = positions->getCurrentPosition(LocationAccuracy::High, limit);
        const std::optional<DevicePosition> position = co_await fix;
        co_return position;
    } catch (const PositionError &error) {
        // Only a timeout becomes "no position"; any other kind is rethrown to the caller.
        if (error.kind() != PositionError::Kind::Timeout)
            throw;
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<double>> TravelModeRepository::getDistanceFromHome()
{
    // The home is read first, so without one the user is not asked for the location permission.
    auto read = getHomeLocation();
    const std::optional<HomeLocation> home = co_await read;
    if (!home)
        co_return std::nullopt;
    auto locate = getCurrentPosition();
    const std::optional<DevicePosition> position = co_await locate;
    if (!position)
        co_return std::nullopt;
    const std::optional<double> distance =
        _haversineKm(home->latitude, home->longitude, position->latitude, position->longitude);
    co_return distance;
}

// The threshold itself counts: 81.0 km is eligible, 80.9 km is not.
TravelEligibility TravelModeRepository::checkQasrEligibility(const QString &, double distanceKm) const
{
    // NaN compares false, so it is never eligible.
    return TravelEligibility{distanceKm >= kQasrThresholdKm, kQasrThresholdKm};
}

// One degree of latitude along a meridian gives c = 0.01745 radians, which times 6371 is about
// 111.2 km.
double TravelModeRepository::_haversineKm(double latitude1, double longitude1, double latitude2, double longitude2)
{
    constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
    const double halfDLat = (latitude2 - latitude1) * kRadiansPerDegree / 2;
    // Crossing the 180° meridian needs no special case: from 179 to -179 the half difference is
    // -179°, whose squared sine equals that of 1°, as for points 2° apart.
    const double halfDLng = (longitude2 - longitude1) * kRadiansPerDegree / 2;
    const double a = std::sin(halfDLat) * std::sin(halfDLat) + std::cos(latitude1 * kRadiansPerDegree) *
                                                                    std::cos(latitude2 * kRadiansPerDegree) *
                                                                    std::sin(halfDLng) * std::sin(halfDLng);
    const double c = 2 * std::atan2(std::sqrt(a), std::sqrt(1 - a));
    return kEarthRadiusKm * c;
}
