#include "data/services/sensors/qt_sensor_sources.h"

#include <QAccelerometer>
#include <QCompass>

#include <cmath>

namespace sensor_sources_detail {

constexpr double kGravity = 9.81;

// fmod keeps the sign of its input, so a negative remainder is moved up one turn: 370 gives 10,
// and -390 gives -30, then 330.
double wrapDegrees(double degrees)
{
    const double wrapped = std::fmod(degrees, 360.0);
    return wrapped < 0 ? wrapped + 360.0 : wrapped;
}

// Connects and starts the sensor. Qt's dummy plugin makes up readings and
// counts as no sensor; so does a backend that cannot start (a proxy service
// that is not running).
bool startSensor(QSensor &sensor, const QByteArray &identifier)
{
    // Has to precede the connection, which picks the backend by this identifier.
    if (!identifier.isEmpty())
        sensor.setIdentifier(identifier);
    if (!sensor.connectToBackend())
        return false;
    // Only after connecting does the identifier name the backend Qt chose by default.
    if (sensor.identifier().startsWith("dummy."))
        return false;
    return sensor.start();
}

} // namespace sensor_sources_detail

QtHeadingSource::QtHeadingSource(QByteArray sensor, QObject *parent) : HeadingSource(parent), m_sensor(std::move(sensor))
{
    setObjectName(QStringLiteral("headingSource"));
}

QtHeadingSource::~QtHeadingSource() = default;

void QtHeadingSource::start()
{
    if (m_started)
        return;
    m_started = true;
    // The sensor outlives stop(), so its signals are connected once and a restart does not report
    // each reading twice.
    if (!m_compass) {
        m_compass = new QCompass(this);
        connect(m_compass, &QSensor::readingChanged, this, [this]() {
            if (QCompassReading *reading = m_compass->reading())
                emit heading(reading->azimuth());
            else
                emit heading(std::nullopt);
        });
        connect(m_compass, &QSensor::sensorError, this,
                [this](int code) { emit failed(QStringLiteral("compass error %1").arg(code)); });
    }
    m_usesSensor = sensor_sources_detail::startSensor(*m_compass, m_sensor);
    // A made-up north would turn a confident dial by nothing.
    if (!m_usesSensor)
        emit unavailable();
}

void QtHeadingSource::stop()
{
    m_started = false;
    if (m_compass && m_usesSensor)
        m_compass->stop();
}

// Turns relative to the current heading: 350 turned by 20 becomes 370, which wraps to 10.
void QtHeadingSource::turnStandIn(double degrees) { setStandInHeading(m_standIn + degrees); }

void QtHeadingSource::setStandInHeading(double degrees)
{
    // Set even to the heading it has, the stand-in now reports one.
    const double wrapped = sensor_sources_detail::wrapDegrees(degrees);
    if (wrapped != m_standIn) {
        m_standIn = wrapped;
        emit standInHeadingChanged();
    }
    if (m_started && !m_usesSensor)
        emit heading(m_standIn);
}

QtTiltSource::QtTiltSource(QByteArray sensor, QObject *parent) : TiltSource(parent), m_sensor(std::move(sensor))
{
    setObjectName(QStringLiteral("tiltSource"));
}

QtTiltSource::~QtTiltSource() = default;

void QtTiltSource::start()
{
    if (m_started)
        return;
    m_started = true;
    if (!m_accelerometer) {
        m_accelerometer = new QAccelerometer(this);
        connect(m_accelerometer, &QSensor::readingChanged, this, [this]() {
            if (QAccelerometerReading *reading = m_accelerometer->reading())
                emit acceleration(reading->x(), reading->y(), reading->z());
        });
    }
    m_usesSensor = sensor_sources_detail::startSensor(*m_accelerometer, m_sensor);
    if (!m_usesSensor)
        reportStandIn();
}

void QtTiltSource::stop()
{
    m_started = false;
    if (m_accelerometer && m_usesSensor)
        m_accelerometer->stop();
}

void QtTiltSource::setStandInTilt(double degrees)
{
    // Values outside the range stick to its ends: 120 becomes 90, which is flat.
    const double clamped = std::clamp(degrees, 0.0, 90.0);
    if (clamped == m_standInTilt)
        return;
    m_standInTilt = clamped;
    emit standInTiltChanged();
    if (m_started && !m_usesSensor)
        reportStandIn();
}

// Gravity split between the screen's y axis (upright) and z axis (flat).
void QtTiltSource::reportStandIn()
{
    // At 90 degrees z takes the full 9.81 and y is about 0; at 30, y is about 8.50 and z about
    // 4.91.
    const double radians = m_standInTilt * M_PI / 180.0;
    emit acceleration(0, sensor_sources_detail::kGravity * std::cos(radians),
                      sensor_sources_detail::kGravity * std::sin(radians));
}

#include "moc_qt_sensor_sources.cpp"
