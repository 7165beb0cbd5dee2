#pragma once

#include <QString>

#include <QCoroTask>

#include <chrono>
#include <stdexcept>

// The device's geolocation facility: whether the location service is on,
// the application's location permission, and one current position.
enum class LocationPermission { Denied, DeniedForever, WhileInUse, Always, UnableToDetermine };

// "denied", "deniedForever", "whileInUse", "always", "unableToDetermine".
QString locationPermissionName(LocationPermission permission);

// Low is enough to name the nearest city and saves the satellite fix.
enum class LocationAccuracy { Low, High };

struct DevicePosition {
    double latitude = 0;
    double longitude = 0;
};

class PositionError : public std::runtime_error {
public:
    enum class Kind { ServiceDisabled, PermissionDenied, Timeout, Unavailable };
    PositionError(Kind kind, const QString &message) : std::runtime_error(message.toStdString()), m_kind(kind) {}
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

class PositionSource {
public:
    virtual ~PositionSource() = default;

    virtual QCoro::Task<bool> isLocationServiceEnabled() = 0;
    virtual QCoro::Task<LocationPermission> checkPermission() = 0;
    // Asks the user where the platform has a prompt; answers the permission after it.
    virtual QCoro::Task<LocationPermission> requestPermission() = 0;
    // One fix within the time limit; throws PositionError otherwise.
    virtual QCoro::Task<DevicePosition> getCurrentPosition(LocationAccuracy accuracy,
                                                           std::chrono::milliseconds timeLimit) = 0;
};
