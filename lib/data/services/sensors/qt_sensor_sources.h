#pragma once

#include <QPointer>

#include "data/services/sensors/heading_source.h"

class QCompass;
class QAccelerometer;

// The compass over Qt Sensors when a backend connects. Without one (a
// desktop) it reports itself unavailable, and stands in with a compass
// that reports a heading only once it is turned (the Qibla screen turns it
// with the arrow keys; the runner's automation sets it through the
// "standInHeading" property of the object named "headingSource").
class QtHeadingSource : public HeadingSource {
    Q_OBJECT
    Q_PROPERTY(double standInHeading READ standInHeading WRITE setStandInHeading NOTIFY standInHeadingChanged)
public:
    // sensor: the backend's identifier; empty takes the platform's default.
    explicit QtHeadingSource(QByteArray sensor = {}, QObject *parent = nullptr);
    ~QtHeadingSource() override;

    void start() override;
    void stop() override;
    void turnStandIn(double degrees) override;

    bool usesSensor() const { return m_usesSensor; }
    double standInHeading() const { return m_standIn; }
    void setStandInHeading(double degrees);

signals:
    void standInHeadingChanged();

private:
    QByteArray m_sensor;
    QPointer<QCompass> m_compass;
    bool m_started = false;
    bool m_usesSensor = false;
    double m_standIn = 0;
};

// The accelerometer over Qt Sensors when a backend connects; without one a
// phone lying flat on its back, which the runner's automation can tilt
// through the "standInTilt" property (degrees from upright, 90 = flat) of the
// object named "tiltSource".
class QtTiltSource : public TiltSource {
    Q_OBJECT
    Q_PROPERTY(double standInTilt READ standInTilt WRITE setStandInTilt NOTIFY standInTiltChanged)
public:
    explicit QtTiltSource(QByteArray sensor = {}, QObject *parent = nullptr);
    ~QtTiltSource() override;

    void start() override;
    void stop() override;

    bool usesSensor() const { return m_usesSensor; }
    double standInTilt() const { return m_standInTilt; }
    void setStandInTilt(double degrees);

signals:
    void standInTiltChanged();

private:
    void reportStandIn();

    QByteArray m_sensor;
    QPointer<QAccelerometer> m_accelerometer;
    bool m_started = false;
    bool m_usesSensor = false;
    double m_standInTilt = 90;
};
