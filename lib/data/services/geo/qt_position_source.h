#pragma once

#include <QObject>

#include <functional>
#include <memory>

#include "data/services/geo/position_source.h"

class QGeoPositionInfoSource;

// The geolocation facility over Qt Positioning. Without a position plugin
// that works on this machine the location service counts as off. Qt 6.4 has
// no permission API: the platform's location service decides when a position
// is asked for, so the permission reads as granted while in use until a
// request has been refused.
class QtPositionSource : public PositionSource {
public:
    // Makes the platform's source (or none); called once, at the first use.
    using SourceFactory = std::function<QGeoPositionInfoSource *(QObject *parent)>;

    explicit QtPositionSource(SourceFactory factory = {});
    ~QtPositionSource() override;

    QCoro::Task<bool> isLocationServiceEnabled() override;
    QCoro::Task<LocationPermission> checkPermission() override;
    QCoro::Task<LocationPermission> requestPermission() override;
    QCoro::Task<DevicePosition> getCurrentPosition(LocationAccuracy accuracy,
                                                   std::chrono::milliseconds timeLimit) override;

private:
    QGeoPositionInfoSource *source();

    SourceFactory m_factory;
    QObject m_owner;
    QGeoPositionInfoSource *m_source = nullptr;
    bool m_sourceMade = false;
    bool m_accessRefused = false;
};

// The process's geolocation facility (Qt Positioning), made at the first call.
std::shared_ptr<PositionSource> devicePositionSource();
