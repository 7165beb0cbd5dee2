#pragma once

#include <QObject>

#include <optional>

// The device's compass: events of a heading in degrees clockwise from north,
// which a sensor may leave absent while it settles.
class HeadingSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void start() = 0;
    virtual void stop() = 0;
    // Turns a stand-in compass (a machine without one) as turning the phone
    // would; a real sensor ignores it.
    virtual void turnStandIn(double degrees) { Q_UNUSED(degrees); }

signals:
    void heading(std::optional<double> degrees);
    // Started on a device without a compass: no heading comes unless a
    // stand-in is turned.
    void unavailable();
    void failed(const QString &error);
};

// The device's accelerometer: x, y and z in m/s², gravity included.
class TiltSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void start() = 0;
    virtual void stop() = 0;

signals:
    void acceleration(double x, double y, double z);
};
