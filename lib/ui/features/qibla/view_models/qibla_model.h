#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QCoroTask>

class AppLifecycle;
class Clock;
class Haptics;
class HeadingSource;
class PermissionFacility;
class PositionSource;
class Preferences;
class TiltSource;

struct QiblaServices {
    std::shared_ptr<PermissionFacility> permissions;
    std::shared_ptr<PositionSource> positions;
    std::shared_ptr<HeadingSource> headings;
    std::shared_ptr<TiltSource> tilts;
    std::shared_ptr<Haptics> haptics;
    std::shared_ptr<AppLifecycle> lifecycle;
    const Clock *clock = nullptr;
    // The saved city ("city_lat", "city_lng", "user_city"), for when the
    // device gives no fix; none without a store.
    Preferences *preferences = nullptr;
    // One more use of the Qibla in the activity counters, not awaited.
    std::function<void()> countUse;
};

// The Qibla compass: one position fix (or, without one within a few
// seconds, the saved city) gives the bearing to the Kaaba, then each compass
// heading (at most one every 100 ms, none while the application is in the
// background) turns the dial by the difference, always the short way. How
// the phone is held chooses the compass view (flat) or the digital view
// (upright). Without a compass the screen gives the bearing from north.
class QiblaModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(State state READ state NOTIFY changed)
    Q_PROPERTY(double difference READ difference NOTIFY changed)
    // The dial's turn in degrees: the difference reached from the last turn
    // by the shorter way, so crossing north never spins the dial round.
    Q_PROPERTY(double dialRotation READ dialRotation NOTIFY changed)
    Q_PROPERTY(QString bearingText READ bearingText NOTIFY changed)
    Q_PROPERTY(QString bearingCardinal READ bearingCardinal NOTIFY changed)
    // Where the bearing comes from when it is not the device's own fix; empty otherwise.
    Q_PROPERTY(QString placeNote READ placeNote NOTIFY changed)
    // The error view's texts: location is asked for only when the permission
    // is missing, not when the fix or the compass fails.
    Q_PROPERTY(bool locationRefused READ locationRefused NOTIFY changed)
    Q_PROPERTY(QString errorTitle READ errorTitle NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(double offset READ offset NOTIFY changed)
    Q_PROPERTY(QString offsetText READ offsetText NOTIFY changed)
    Q_PROPERTY(bool aligned READ aligned NOTIFY changed)
    Q_PROPERTY(QString cardinal READ cardinal NOTIFY changed)
    Q_PROPERTY(QString headingText READ headingText NOTIFY changed)
    Q_PROPERTY(double shownTilt READ shownTilt NOTIFY tiltChanged)
    Q_PROPERTY(bool digitalView READ digitalView NOTIFY tiltChanged)
    // The dial's markup, drawn in one colour by the view.
    Q_PROPERTY(QString dialSvg READ dialSvg CONSTANT)

public:
    // NoCompass: the bearing is known but there is no heading to turn by.
    enum State { Loading, Failed, Showing, NoCompass };
    Q_ENUM(State)

    static constexpr double kKaabaLatitude = 21.422487;
    static constexpr double kKaabaLongitude = 39.826206;
    // A fix can take long indoors; past this the saved city stands in.
    static constexpr std::chrono::seconds kFixLimit{5};

    explicit QiblaModel(QObject *parent = nullptr);
    explicit QiblaModel(QiblaServices services, QObject *parent = nullptr);
    ~QiblaModel() override;

    State state() const { return m_state; }
    double difference() const { return m_difference; }
    double dialRotation() const { return m_dialRotation; }
    // "119°": the Qibla's bearing clockwise from north, in whole degrees.
    QString bearingText() const;
    QString bearingCardinal() const { return cardinalDirection(m_bearing); }
    QString placeNote() const { return m_placeNote; }
    bool locationRefused() const { return m_failure == Failure::LocationRefused; }
    QString errorTitle() const;
    QString errorText() const;
    double offset() const { return normalisedOffset(m_difference); }
    QString offsetText() const { return formatOffset(offset()); }
    bool aligned() const { return isAligned(m_difference); }
    QString cardinal() const { return cardinalDirection(m_heading); }
    QString headingText() const;
    double shownTilt() const { return m_shownTilt; }
    bool digitalView() const { return m_shownTilt < 45; }
    double qiblaBearing() const { return m_bearing; }
    QString dialSvg() const;

    // Asks for the position and follows the sensors; once per screen.
    Q_INVOKABLE void start();
    // The system settings page of this application.
    Q_INVOKABLE void openSettings();
    // Turns a stand-in compass (the arrow keys on a machine without one).
    Q_INVOKABLE void turnStandIn(double degrees);

    // Initial great-circle bearing from the point to the Kaaba, in [0, 360).
    static double calculateBearing(double latitude, double longitude);
    // The difference brought into (-180, 180]; positive: the Qibla lies clockwise.
    static double normalisedOffset(double difference);
    static bool isAligned(double difference);
    static QString formatOffset(double offset);
    static QString cardinalDirection(double heading);
    // The turn that shows `difference` reached from `from` the shorter way
    // (half a turn goes clockwise).
    static double shortestTurn(double from, double difference);

    // The direction stream's steps, public for the tests.
    QCoro::Task<> runDirection(bool mayRestart = true);
    void onHeading(std::optional<double> heading);
    void onNoCompass();
    void onAcceleration(double x, double y, double z);

signals:
    void changed();
    void tiltChanged();

private:
    // Why the error view shows.
    enum class Failure { LocationRefused, NoPosition, Compass };
    void fail(const QString &logLine, Failure failure);
    void setState(State state);
    void checkAlignmentAndHaptic();
    // The saved city's coordinates and name, if both coordinates are stored.
    bool useSavedCity();

    QiblaServices m_services;
    bool m_started = false;
    bool m_following = false;
    bool m_resumed = true;
    State m_state = State::Loading;
    double m_bearing = 0;
    double m_heading = 0;
    double m_difference = 0;
    double m_dialRotation = 0;
    bool m_hasHeading = false;
    QString m_placeNote;
    Failure m_failure = Failure::LocationRefused;
    std::optional<QDateTime> m_lastAccepted;
    bool m_wasAligned = false;
    std::optional<QDateTime> m_lastHaptic;
    double m_smoothedTilt = 90;
    double m_shownTilt = 90;
};
