#pragma once

#include <QString>

#include <QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

#include "data/repositories/travel/home_location.h"
#include "data/repositories/travel/travel_mode_local_storage.h"
#include "data/services/geo/qt_position_source.h"

// Travel mode's data: the stored home and madhab, the device's distance from
// home, and whether that distance allows shortening the prayers.
class TravelModeRepository {
public:
    static constexpr double kEarthRadiusKm = 6371.0;
    static constexpr double kQasrThresholdKm = 81.0;
    // A location service that never answers must not leave the caller waiting
    // for good: past this the position counts as unavailable.
    static constexpr std::chrono::milliseconds kPositionTimeLimit{10000};

    explicit TravelModeRepository(std::shared_ptr<TravelModeLocalStorage> storage,
                                  std::shared_ptr<PositionSource> positions = devicePositionSource(),
                                  std::chrono::milliseconds positionTimeLimit = kPositionTimeLimit);
    virtual ~TravelModeRepository() = default;

    QCoro::Task<std::optional<HomeLocation>> getHomeLocation();
    QCoro::Task<> setHomeLocation(double latitude, double longitude, QString label);
    QCoro::Task<QString> getMadhab();
    QCoro::Task<> setMadhab(QString madhab);

    // Nothing when the location service is off, the permission is refused or
    // no fix comes within the time limit; other failures of the service pass on.
    virtual QCoro::Task<std::optional<DevicePosition>> getCurrentPosition();
    // Nothing without a stored home (the position is then not asked) or without
    // a position; kilometres otherwise.
    virtual QCoro::Task<std::optional<double>> getDistanceFromHome();

    // The same threshold for every madhab; a distance that is not a number is
    // never eligible.
    TravelEligibility checkQasrEligibility(const QString &madhab, double distanceKm) const;

    // Great-circle distance on the mean-radius sphere (haversine).
    static double _haversineKm(double latitude1, double longitude1, double latitude2, double longitude2);

private:
    std::shared_ptr<TravelModeLocalStorage> m_storage;
    std::shared_ptr<PositionSource> m_positions;
    std::chrono::milliseconds m_positionTimeLimit;
};
