#pragma once

#include <stdexcept>

#include "data/services/geo/desktop_coordinate_resolver.h"
#include "data/services/geo/position_source.h"

// A geolocation facility set up by the test. A fix that would take longer
// than the caller's time limit fails as the real facility does: with a timeout.
class FakePositionSource : public PositionSource {
public:
    bool serviceOn = true;
    LocationPermission permission = LocationPermission::WhileInUse;
    // What the user answers when asked; asking changes the permission.
    LocationPermission answer = LocationPermission::WhileInUse;
    std::optional<DevicePosition> fix = DevicePosition{6.9271, 79.8612};
    std::chrono::milliseconds fixTakes{300};
    bool failChecks = false;

    int permissionRequests = 0;
    std::optional<LocationAccuracy> askedAccuracy;
    std::optional<std::chrono::milliseconds> askedTimeLimit;

    QCoro::Task<bool> isLocationServiceEnabled() override { co_return serviceOn; }
    QCoro::Task<LocationPermission> checkPermission() override
    {
        if (failChecks)
            throw std::runtime_error("permission service crashed");
        co_return permission;
    }
    QCoro::Task<LocationPermission> requestPermission() override
    {
        ++permissionRequests;
        permission = answer;
        co_return permission;
    }
    QCoro::Task<DevicePosition> getCurrentPosition(LocationAccuracy accuracy, std::chrono::milliseconds timeLimit) override
    {
        askedAccuracy = accuracy;
        askedTimeLimit = timeLimit;
        if (!fix)
            throw PositionError(PositionError::Kind::Unavailable, "no fix");
        if (fixTakes > timeLimit)
            throw PositionError(PositionError::Kind::Timeout, "no fix within the limit");
        co_return DevicePosition(*fix);
    }
};

// A resolver that names every position alike, or fails.
class FakeResolver : public DesktopCoordinateResolver {
public:
    FakeResolver() : DesktopCoordinateResolver(nullptr) {}

    std::optional<ResolvedDesktopPlace> place;
    std::optional<Coordinates> coordinates;
    bool fail = false;
    int coordinateLookups = 0;

    QCoro::Task<std::optional<Coordinates>> coordinatesFor(QString, QString) override
    {
        ++coordinateLookups;
        if (fail)
            throw std::runtime_error("city list unreadable");
        co_return coordinates;
    }
    QCoro::Task<std::optional<ResolvedDesktopPlace>> resolve(double, double) override
    {
        if (fail)
            throw std::runtime_error("city list unreadable");
        // A copy: QCoro 0.8 moves from a non-const lvalue given to co_return.
        const std::optional<ResolvedDesktopPlace> answer = place;
        co_return answer;
    }
};
