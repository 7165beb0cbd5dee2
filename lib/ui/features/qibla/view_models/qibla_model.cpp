/*
 * Finds the bearing to the Kaaba once, then turns a dial as headings arrive. start() launches the
 * coroutine runDirection(), which settles the location permission, takes a fix or the saved city,
 * and connects the heading source last, so onHeading() has a bearing to subtract from. Failures on
 * the way end in fail(), which sets the reason and the Failed state. Tilt readings run beside this
 * from the start, with a signal of their own, and need no permission result.
 */
#include "ui/features/qibla/view_models/qibla_model.h"

#include <QPointer>

#include <cmath>

#include "asset_bundle/asset_bundle.h"
#include "data/repositories/activity_tracker_repository.h"
#include "data/services/geo/position_source.h"
#include "data/services/permissions/permission_facility.h"
#include "data/services/phone/app_lifecycle.h"
#include "data/services/phone/haptics.h"
#include "data/services/sensors/heading_source.h"
#include "preferences/preferences.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/core/user_action.h"
#include "utils/clock.h"
#include "utils/crash_reporter.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"

namespace qibla_detail {

constexpr double kDegrees = 180.0 / M_PI;
constexpr double kAlignedWithin = 5.0;
constexpr qint64 kHeadingEveryMs = 100;
constexpr qint64 kHapticGapMs = 500;
constexpr double kTiltKeep = 0.7;

QiblaServices locatorServices()
{
    QiblaServices services;
    services.permissions = sl.get<PermissionFacility>();
    services.positions = sl.get<PositionSource>();
    services.headings = sl.get<HeadingSource>();
    services.tilts = sl.get<TiltSource>();
    services.haptics = sl.get<Haptics>();
    services.lifecycle = sl.get<AppLifecycle>();
    services.clock = &SystemClock::instance();
    services.preferences = Preferences::shared();
    services.countUse = []() {
        // The outer guard is around looking up the repository and creating the task; the inner one
        // takes the task itself, which nothing here awaits.
        runGuarded(QStringLiteral("qibla use count failed"), []() {
            spawnGuarded(QStringLiteral("qibla use count failed"),
                         sl.get<ActivityTrackerRepository>()->incrementQiblaUsed());
        });
    };
    return services;
}

} // namespace qibla_detail

using namespace qibla_detail;

QiblaModel::QiblaModel(QObject *parent) : QiblaModel(locatorServices(), parent) {}

QiblaModel::QiblaModel(QiblaServices services, QObject *parent) : QObject(parent), m_services(std::move(services))
{
    // Without a lifecycle service m_resumed keeps its initial true, so headings are accepted all
    // the time.
    if (m_services.lifecycle) {
        connect(m_services.lifecycle.get(), &AppLifecycle::resumed, this, [this]() { m_resumed = true; });
        connect(m_services.lifecycle.get(), &AppLifecycle::paused, this, [this]() { m_resumed = false; });
    }
}

// The sources are shared and can outlive the model, so they are stopped here. Headings are stopped
// only if runDirection() got as far as following them.
QiblaModel::~QiblaModel()
{
    if (m_following && m_services.headings)
        m_services.headings->stop();
    if (m_services.tilts)
        m_services.tilts->stop();
}

void QiblaModel::start()
{
    // A second call would connect the tilt signal twice and run a second direction coroutine.
    if (m_started)
        return;
    m_started = true;
    if (m_services.tilts) {
        connect(m_services.tilts.get(), &TiltSource::acceleration, this, &QiblaModel::onAcceleration);
        m_services.tilts->start();
    }
    spawnGuarded(QStringLiteral("qibla direction failed"), runDirection());
}

QCoro::Task<> QiblaModel::runDirection(bool mayRestart)
{
    // The model may be destroyed while the coroutine is suspended. The guarded pointer is tested
    // after each await before a member is touched, and the local shared pointers keep the services
    // alive meanwhile.
    const QPointer<QiblaModel> self(this);
    const std::shared_ptr<PermissionFacility> permissions = m_services.permissions;
    try {
        auto asked = permissions->status(AppPermission::Location);
        const PermissionStatus status = co_await asked;
        if (!self)
            co_return;
        if (status != PermissionStatus::Granted) {
            auto request = permissions->request(AppPermission::Location);
            const PermissionStatus answer = co_await request;
            if (!self)
                co_return;
            // Granted at the request: the stream starts over, once. A second
            // refusal ends it rather than asking again and again.
            if (answer == PermissionStatus::Granted && mayRestart) {
                auto again = runDirection(false);
                co_await again;
                co_return;
            }
            fail(QStringLiteral("Qibla: location permission not granted"), Failure::LocationRefused);
            co_return;
        }

        const std::shared_ptr<PositionSource> positions = m_services.positions;
        try {
            auto fixing = positions->getCurrentPosition(LocationAccuracy::High, kFixLimit);
            const DevicePosition fix = co_await fixing;
            if (!self)
                co_return;
            m_bearing = calculateBearing(fix.latitude, fix.longitude);
        } catch (...) {
            // Location is granted but the device gives no fix (indoors, no
            // position service): the city chosen for the prayer times still
            // gives the direction, and the screen says where it came from.
            if (!self)
                co_return;
            // With no usable city the original error goes on to the outer catch, which shows it as
            // NoPosition.
            if (!useSavedCity())
                throw;
            CrashReporter::log(QStringLiteral("Qibla: no fix, using the saved city: ")
                               + describeException(std::current_exception()));
        }
        // Reached only with a bearing in hand, so a refused permission or a missing position does
        // not count as a use.
        if (m_services.countUse)
            m_services.countUse();
        // Set before the source starts, so that the destructor stops it from here on.
        m_following = true;
        connect(m_services.headings.get(), &HeadingSource::heading, this, &QiblaModel::onHeading);
        connect(m_services.headings.get(), &HeadingSource::unavailable, this, &QiblaModel::onNoCompass);
        connect(m_services.headings.get(), &HeadingSource::failed, this,
                [this](const QString &) {
                    m_failure = Failure::Compass;
                    setState(State::Failed);
                });
        // Announces the bearing and the place note now; the state stays Loading until a heading or
        // the lack of a compass is reported.
        emit changed();
        m_services.headings->start();
    } catch (...) {
        if (self)
            fail(QStringLiteral("Error getting location: ") + describeException(std::current_exception()),
                 Failure::NoPosition);
    }
}

bool QiblaModel::useSavedCity()
{
    const Preferences *store = m_services.preferences;
    if (!store)
        return false;
    const std::optional<double> latitude = store->getDouble(QStringLiteral("city_lat"));
    const std::optional<double> longitude = store->getDouble(QStringLiteral("city_lng"));
    // Both coordinates have to be finite and in range, or the bearing would be meaningless; the
    // limits themselves, 90 and 180, are accepted.
    if (!latitude || !longitude || !std::isfinite(*latitude) || !std::isfinite(*longitude)
        || std::abs(*latitude) > 90 || std::abs(*longitude) > 180)
        return false;
    m_bearing = calculateBearing(*latitude, *longitude);
    // The name only serves the note: a missing or blank one still leaves the coordinates usable.
    const QString city = store->getString(QStringLiteral("user_city")).value_or(QString()).trimmed();
    m_placeNote = city.isEmpty() ? QStringLiteral("No position fix: using your saved city.")
                                 : QStringLiteral("No position fix: using your saved city, %1.").arg(city);
    return true;
}

void QiblaModel::fail(const QString &logLine, Failure failure)
{
    CrashReporter::log(logLine);
    // The reason goes in before the state, because setState() emits the signal on which the view
    // reads the error texts.
    m_failure = failure;
    setState(State::Failed);
}

QString QiblaModel::errorTitle() const
{
    switch (m_failure) {
    case Failure::LocationRefused:
        return QStringLiteral("Location Access Required");
    case Failure::NoPosition:
        return QStringLiteral("Position Not Found");
    case Failure::Compass:
        break;
    }
    return QStringLiteral("Compass Unavailable");
}

QString QiblaModel::errorText() const
{
    switch (m_failure) {
    case Failure::LocationRefused:
        return QStringLiteral("Please enable location services to use the Qibla compass.");
    case Failure::NoPosition:
        return QStringLiteral("Your position could not be found. Choose your city in Settings, or try again "
                              "under the open sky.");
    case Failure::Compass:
        break;
    }
    return QStringLiteral("The compass stopped reporting. Move away from metal and magnets, then open the "
                          "Qibla again.");
}

void QiblaModel::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit changed();
}

void QiblaModel::onHeading(std::optional<double> heading)
{
    // A dropped heading leaves the last dial and texts as they were.
    if (!m_resumed || !heading || !std::isfinite(*heading))
        return;
    const QDateTime now = m_services.clock->now();
    // The time moves on only for accepted headings, so dropped ones do not lengthen the wait:
    // after one at 0 ms, one at 60 ms is dropped and one at 100 ms is taken.
    if (m_lastAccepted && m_lastAccepted->msecsTo(now) < kHeadingEveryMs)
        return;
    m_lastAccepted = now;
    m_heading = *heading;
    m_difference = m_bearing - m_heading;
    // The first heading has no earlier turn to continue from, so the dial goes straight to the
    // offset in (-180, 180]. Later ones add to the turn already made, and the value may grow past
    // 180.
    m_dialRotation = m_hasHeading ? shortestTurn(m_dialRotation, m_difference) : normalisedOffset(m_difference);
    m_hasHeading = true;
    // Written directly rather than through setState(), so that the single signal at the end covers
    // the state and all the new values together.
    m_state = State::Showing;
    checkAlignmentAndHaptic();
    emit changed();
}

void QiblaModel::onNoCompass()
{
    // A heading already shown (a stand-in turned) keeps the dial.
    if (!m_hasHeading)
        setState(State::NoCompass);
}

void QiblaModel::checkAlignmentAndHaptic()
{
    const bool alignedNow = aligned();
    // Only the step from unaligned to aligned can give a tap; holding the phone on the Qibla gives
    // no more.
    if (alignedNow && !m_wasAligned) {
        const QDateTime now = m_services.clock->now();
        // A return to alignment within 500 ms of the last tap stays silent, which quiets a heading
        // that wavers at the edge.
        if (!m_lastHaptic || m_lastHaptic->msecsTo(now) > kHapticGapMs) {
            if (m_services.haptics)
                m_services.haptics->mediumImpact();
            m_lastHaptic = now;
        }
    }
    m_wasAligned = alignedNow;
}

void QiblaModel::onAcceleration(double, double y, double z)
{
    // Gravity lies along z when the phone is flat, giving 90, and along y when it is upright,
    // giving 0. The absolute values make face up and face down read alike.
    const double angle = std::atan2(std::abs(z), std::abs(y)) * kDegrees;
    if (!std::isfinite(angle))
        return;
    // Each reading moves the tilt by three tenths of the gap, damping hand shake. From 90, two
    // readings of 0 give 63 and then 44.1, which is below the 45 that digitalView() tests.
    m_smoothedTilt = m_smoothedTilt * kTiltKeep + angle * (1 - kTiltKeep);
    m_shownTilt = m_smoothedTilt;
    emit tiltChanged();
}

void QiblaModel::openSettings()
{
    if (m_services.permissions)
        user_action::spawn(QStringLiteral("qibla settings failed"), m_services.permissions->openAppSettings());
}

void QiblaModel::turnStandIn(double degrees)
{
    if (m_services.headings && std::isfinite(degrees))
        m_services.headings->turnStandIn(degrees);
}

QString QiblaModel::headingText() const
{
    return QString::number(qint64(std::abs(m_heading))) + QStringLiteral("°");
}

QString QiblaModel::bearingText() const
{
    // The remainder is taken after rounding: 359.6 rounds to 360 and shows as 0.
    const qint64 whole = qRound64(m_bearing) % 360;
    return QString::number(whole) + QStringLiteral("°");
}

QString QiblaModel::dialSvg() const
{
    AssetBundle *assets = AssetBundle::shared();
    if (!assets)
        return QString();
    return assets->loadString(QStringLiteral("assets/images/compass.svg")).value_or(QString());
}

double QiblaModel::calculateBearing(double latitude, double longitude)
{
    const double phi = latitude / kDegrees;
    const double phiK = kKaabaLatitude / kDegrees;
    const double deltaLambda = (kKaabaLongitude - longitude) / kDegrees;
    // atan2 takes the east and north parts separately, so the quadrant is kept. On the Kaaba's own
    // meridian the east part is 0: a point south of it gets 0, a point north of it 180.
    const double theta = std::atan2(std::sin(deltaLambda) * std::cos(phiK),
                                    std::cos(phi) * std::sin(phiK) - std::sin(phi) * std::cos(phiK) * std::cos(deltaLambda));
    // atan2 gives -180 to 180, so 360 is added before the remainder: -90 becomes 270.
    const double bearing = std::fmod(theta * kDegrees + 360.0, 360.0);
    // -0.0 and a remainder rounded up to 360 both read as north.
    return bearing >= 360.0 || bearing == 0 ? 0.0 : bearing;
}

double QiblaModel::normalisedOffset(double difference)
{
    double d = std::fmod(difference, 360.0);
    if (d < 0)
        d += 360.0;
    // A tiny negative remainder plus 360 can round to exactly 360, which has to count as no
    // offset.
    if (d >= 360.0)
        d = 0;
    // 190 becomes -170, while 180 stays 180, so exactly half a turn counts as clockwise.
    return d > 180.0 ? d - 360.0 : d;
}

double QiblaModel::shortestTurn(double from, double difference)
{
    if (!std::isfinite(from))
        return normalisedOffset(difference);
    // Only the remaining gap is normalised, then added to the old turn. From 170 to a difference
    // of -175 the gap is -345, which normalises to 15, so the dial goes on to 185 instead of
    // swinging back.
    return from + normalisedOffset(difference - from);
}

bool QiblaModel::isAligned(double difference) { return std::abs(normalisedOffset(difference)) <= kAlignedWithin; }

QString QiblaModel::formatOffset(double offset)
{
    // An offset that rounds to nothing reads as aligned, never "-0.0°".
    double tenths = std::round(offset * 10.0) / 10.0;
    if (tenths == 0.0)
        tenths = 0.0;
    return QString::number(tenths, 'f', 1) + QStringLiteral("°");
}

QString QiblaModel::cardinalDirection(double heading)
{
    double h = std::fmod(heading, 360.0);
    if (h < 0)
        h += 360.0;
    static const char *const names[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
    // North straddles the wrap at 360, so it is handled before the division; this also keeps a
    // heading that is not finite away from the array index.
    if (!std::isfinite(h) || h >= 337.5 || h < 22.5)
        return QStringLiteral("N");
    // The sectors are 45 degrees wide, starting at 22.5: for 200, 177.5 / 45 truncates to 3, plus
    // 1 is "S". Headings below 337.5 reach index 7 at most.
    return QString::fromLatin1(names[int((h - 22.5) / 45.0) + 1]);
}

MIQVERA_PHONE_ROUTE(Page, "QiblaScreen", "qrc:/Miqvera/ui/features/qibla/views/QiblaScreen.qml")

#include "moc_qibla_model.cpp"
