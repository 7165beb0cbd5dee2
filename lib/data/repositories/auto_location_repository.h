#pragma once

#include <QString>

#include <QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

#include "data/services/geo/desktop_coordinate_resolver.h"
#include "data/services/geo/qt_position_source.h"

// A place detected at the device's position, offered to the user.
struct DetectedLocationChange {
    QString city;    // the nearest known city; in Sri Lanka a prayer district
    QString country;
    double latitude = 0; // the device position, degrees
    double longitude = 0;

    friend bool operator==(const DetectedLocationChange &, const DetectedLocationChange &) = default;
};

// Notices that the computer is somewhere else than the user's chosen city and
// applies the detected place when the user accepts it.
class AutoLocationRepository {
public:
    // A move shorter than this within the same place is not worth asking about.
    static constexpr double kMoveThresholdKm = 25;
    static constexpr std::chrono::milliseconds kPositionTimeLimit{8000};

    explicit AutoLocationRepository(std::shared_ptr<DesktopCoordinateResolver> resolver,
                                    std::shared_ptr<PositionSource> positions = devicePositionSource());
    virtual ~AutoLocationRepository() = default;

    const std::shared_ptr<DesktopCoordinateResolver> &coordinateResolver() const { return m_resolver; }

    // Nothing when the place has not changed or the position cannot be had;
    // never fails.
    QCoro::Task<std::optional<DetectedLocationChange>> checkForLocationChange();
    // Makes the detected place the user's; fails only when a preference
    // cannot be written.
    QCoro::Task<> applyLocationChange(DetectedLocationChange change);

    static double _haversineKm(double latitude1, double longitude1, double latitude2, double longitude2);

private:
    QCoro::Task<std::optional<DetectedLocationChange>> detect();
    // The district's prayer zone from the backend; nothing when it has none
    // or the lookup fails.
    static QCoro::Task<std::optional<qint64>> _lookUpPrayerZone(QString city);

    std::shared_ptr<DesktopCoordinateResolver> m_resolver;
    std::shared_ptr<PositionSource> m_positions;
};
