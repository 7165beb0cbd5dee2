/*
 * Checks how the Qibla model turns a position, compass headings and tilt readings into a bearing,
 * a dial rotation and a view state, and how the Qt sensor sources behave with and without a
 * sensor. The fixture hands its fakes to each model it builds and keeps pointers to them, so a
 * test scripts the position and permission first, runs the direction stream, then sends headings
 * and reads the model back. Models built in one test share the same fakes, so a heading also
 * reaches earlier models that are still alive. Time moves when a test advances the fake clock,
 * which the heading throttle and the haptic limit depend on.
 */
#include <gtest/gtest.h>

#include <QCompass>
#include <QTemporaryDir>
#include <QSensorBackend>
#include <QSensorManager>

#include "data/services/phone/haptics.h"
#include "data/services/sensors/qt_sensor_sources.h"
#include "fake_app_lifecycle.h"
#include "fake_time.h"
#include "preferences/preferences.h"
#include "qibla_masjids_test_support.h"
#include "scripted_permission_facility.h"
#include "task_wait.h"
#include "ui/features/qibla/view_models/qibla_model.h"
#include "utils/crash_reporter.h"

namespace {

// Sends headings when the test says so, straight from the calling line, so the model's state can
// be checked on the next line. The count of starts is never reduced by stop() and adds up over the
// models of one test.
class ScriptedHeadings : public HeadingSource {
public:
    void start() override { ++starts; }
    void stop() override {}
    void send(std::optional<double> degrees) { emit heading(degrees); }
    void sayNone() { emit unavailable(); }
    int starts = 0;
};

class ScriptedTilts : public TiltSource {
public:
    void start() override {}
    void stop() override {}
};

// Keeps the logged lines so that a test can compare them exactly. Recorded errors are dropped, so
// a failure reported that way alone would not show up here.
struct CapturedLog : CrashReportingBackend {
    void log(const QString &message) override { lines << message; }
    void recordError(const QString &, const QString &, const QString &, bool) override {}
    QStringList lines;
};

// Starts each test with location granted and a fix in London, the case where the stream reaches
// the compass without a request. Tests change the fakes before they build a model to get another
// case.
class QiblaModelTest : public ::testing::Test {
protected:
    QiblaModelTest()
    {
        CrashReporter::setBackend(log);
        permissions->statuses.insert(AppPermission::Location, PermissionStatus::Granted);
        positions->fix = DevicePosition{51.5074, -0.1278};
    }
    // The reporter's backend is set globally, so it is taken away again; otherwise later tests
    // would still write to this test's log.
    ~QiblaModelTest() override { CrashReporter::setBackend(nullptr); }

    // The services get raw pointers to the clock and the preferences, and a lambda that holds the
    // fixture, so a model must not outlive the fixture. The fakes are taken from the members at
    // this moment: replacing a member later does not change a model already built.
    std::unique_ptr<QiblaModel> model()
    {
        QiblaServices services;
        services.permissions = permissions;
        services.positions = positions;
        services.headings = headings;
        services.tilts = tilts;
        services.haptics = haptics;
        services.lifecycle = lifecycle;
        services.clock = &time;
        services.preferences = &preferences;
        services.countUse = [this]() { ++uses; };
        return std::make_unique<QiblaModel>(services);
    }

    // A model whose direction stream has run up to following the compass
    // (or ended in the error view).
    std::unique_ptr<QiblaModel> following()
    {
        // The stream's task ends once the compass is being followed or the error view is reached,
        // so it can be run to its end here. Headings arrive afterwards by signal and need no
        // further waiting.
        auto m = model();
        runTask(m->runDirection());
        return m;
    }

    std::shared_ptr<CapturedLog> log = std::make_shared<CapturedLog>();
    std::shared_ptr<ScriptedPermissionFacility> permissions = std::make_shared<ScriptedPermissionFacility>();
    std::shared_ptr<FakePositionSource> positions = std::make_shared<FakePositionSource>();
    std::shared_ptr<ScriptedHeadings> headings = std::make_shared<ScriptedHeadings>();
    std::shared_ptr<ScriptedTilts> tilts = std::make_shared<ScriptedTilts>();
    std::shared_ptr<RecordedHaptics> haptics = std::make_shared<RecordedHaptics>();
    std::shared_ptr<FakeAppLifecycle> lifecycle = std::make_shared<FakeAppLifecycle>();
    // Sends a heading once the throttle lets it through.
    void point(double heading)
    {
        // The clock moves first, by exactly the throttle's 100 ms, so the heading is accepted
        // whatever was sent before it.
        time.advance(std::chrono::milliseconds(100));
        headings->send(heading);
    }
    void saveCity(double latitude, double longitude, const QString &name)
    {
        preferences.setDouble("city_lat", latitude);
        preferences.setDouble("city_lng", longitude);
        preferences.setString("user_city", name);
    }

    FakeTime time;
    // Declared before the preferences, whose file lies in it: the folder has to exist when they
    // are built, and members are destroyed in reverse, so the preferences go before the folder is
    // removed.
    QTemporaryDir folder;
    Preferences preferences{folder.filePath("preferences.sqlite")};
    int uses = 0;
};

TEST(QiblaMathTest, BearingsToTheKaabaMatchPublishedDirections)
{
    const struct {
        double lat, lng, bearing;
    } table[] = {{40.7128, -74.0060, 58.48},  {51.5074, -0.1278, 118.99},    {35.6762, 139.6503, 293.00},
                 {-33.8688, 151.2093, 277.50}, {-6.2088, 106.8456, 295.15},  {34.0522, -118.2437, 23.86},
                 {-33.9249, 18.4241, 23.35},   {61.2181, -149.9003, 350.88}};
    for (const auto &row : table) {
        const double bearing = QiblaModel::calculateBearing(row.lat, row.lng);
        EXPECT_NEAR(bearing, row.bearing, 0.01) << row.lat << "," << row.lng;
        EXPECT_TRUE(bearing >= 0 && bearing < 360);
    }
    // On the Kaaba's own meridian the answer is exact: 180 from the north of it and 0 from the
    // south. At the Kaaba itself no direction exists, and 0 is the agreed answer.
    EXPECT_EQ(QiblaModel::calculateBearing(30, 39.826206), 180.0);
    EXPECT_EQ(QiblaModel::calculateBearing(10, 39.826206), 0.0);
    EXPECT_EQ(QiblaModel::calculateBearing(QiblaModel::kKaabaLatitude, QiblaModel::kKaabaLongitude), 0.0);
    // Sweeps a grid from near the south pole to near the north pole for the half-open range. The
    // upper end matters because adding 360 to a tiny negative angle can round to 360 itself, which
    // must not come out.
    for (double lat = -89.5; lat < 90; lat += 7.3) {
        for (double lng = -180; lng <= 180; lng += 11.7) {
            const double bearing = QiblaModel::calculateBearing(lat, lng);
            ASSERT_TRUE(bearing >= 0 && bearing < 360) << lat << "," << lng;
        }
    }
}

TEST(QiblaMathTest, OffsetsAlignmentAndCardinals)
{
    // Heading 359 with bearing 1 gives a raw difference of -358; adding 360 gives 2, so the two
    // directions are close although the numbers are far apart. The limit of 5 degrees counts as
    // aligned on both sides.
    EXPECT_DOUBLE_EQ(QiblaModel::normalisedOffset(1 - 359), 2.0);
    EXPECT_TRUE(QiblaModel::isAligned(1 - 359));
    EXPECT_EQ(QiblaModel::formatOffset(QiblaModel::normalisedOffset(1 - 359)), "2.0°");
    EXPECT_TRUE(QiblaModel::isAligned(5));
    EXPECT_TRUE(QiblaModel::isAligned(-5));
    EXPECT_FALSE(QiblaModel::isAligned(5.1));
    // Half a turn has two spellings, and both must give +180, so the range runs from just above
    // -180 up to and including 180.
    EXPECT_DOUBLE_EQ(QiblaModel::normalisedOffset(180), 180);
    EXPECT_DOUBLE_EQ(QiblaModel::normalisedOffset(-180), 180);
    EXPECT_EQ(QiblaModel::formatOffset(-12.34), "-12.3°");
    // Values that round to zero must lose their sign: -0.04 with one decimal would otherwise print
    // as "-0.0°". At -0.06 the rounded value is -0.1, so there the sign stays.
    for (const double nothing : {-0.0, -0.04, 0.04, -1e-9})
        EXPECT_EQ(QiblaModel::formatOffset(nothing), "0.0°") << nothing;
    EXPECT_EQ(QiblaModel::formatOffset(-0.06), "-0.1°");
    // The eight sectors are 45 degrees wide and own their lower edge: 22.5 is already NE while
    // 22.49 is still N. Headings outside 0 to 360 are wrapped first, so -10 counts as 350 and 720
    // as 0.
    const std::pair<double, const char *> cardinals[] = {{22.5, "NE"}, {337.5, "N"}, {-10, "N"},  {67.5, "E"},
                                                         {22.49, "N"}, {180, "S"},   {292.5, "NW"}, {720.0, "N"}};
    for (const auto &[heading, name] : cardinals)
        EXPECT_EQ(QiblaModel::cardinalDirection(heading), QString::fromLatin1(name)) << heading;
}

// The rotation is bearing minus heading, shifted by whole turns to lie nearest to the last
// rotation. With bearing 0, going from heading 180 to 179 turns the dial from 179 to 181 and not
// back to -179, so the value may leave the range of -180 to 180. In London, heading 300 gives
// 118.99 - 300 = -181.01, which becomes 178.99 because the dial stood at 18.99.
TEST_F(QiblaModelTest, TheDialTurnsTheShortWayAcrossNorthAndSouth)
{
    const struct {
        const char *place;
        DevicePosition at;
        QList<std::pair<double, double>> headingThenRotation;
    } cases[] = {
        // Due south of the Kaaba the bearing is 0: the dial turns by -heading.
        {"bearing 0",
         {10, QiblaModel::kKaabaLongitude},
         {{350, 10}, {10, -10}, {350, 10}, {180, 180}, {181, 179}, {179, 181}, {0.5, 359.5}}},
        // London, bearing 118.99.
        {"London", {51.5074, -0.1278}, {{100, 18.99}, {300, 178.99}, {310, 168.99}, {100, 18.99}, {90, 28.99}}},
    };
    for (const auto &c : cases) {
        // Set before following(), because the model asks for its position while the stream runs. A
        // new model per case also means that no rotation is carried over from the case before.
        positions->fix = c.at;
        auto m = following();
        double before = 0;
        bool first = true;
        for (const auto &[heading, rotation] : c.headingThenRotation) {
            point(heading);
            EXPECT_NEAR(m->dialRotation(), rotation, 0.01) << c.place << " heading " << heading;
            // The same direction as the raw difference, and never more than half a turn.
            EXPECT_NEAR(QiblaModel::normalisedOffset(m->dialRotation() - m->difference()), 0, 1e-9);
            // The first heading has no earlier rotation to compare with, so the half-turn limit is
            // checked from the second one on.
            if (!first) {
                EXPECT_LE(std::abs(m->dialRotation() - before), 180) << c.place << " heading " << heading;
            }
            before = m->dialRotation();
            first = false;
        }
    }
}

TEST_F(QiblaModelTest, WithoutACompassTheBearingFromNorthIsShown)
{
    auto m = following();
    EXPECT_EQ(m->state(), QiblaModel::State::Loading);
    headings->sayNone();
    EXPECT_EQ(m->state(), QiblaModel::State::NoCompass);
    // The bearing 118.99 is rounded to a whole degree, and it lies in the SE sector from 112.5 to
    // 157.5.
    EXPECT_EQ(m->bearingText(), "119°");
    EXPECT_EQ(m->bearingCardinal(), "SE");
    EXPECT_EQ(m->placeNote(), "");
    // A stand-in turned by hand is a heading like any other.
    point(100);
    EXPECT_EQ(m->state(), QiblaModel::State::Showing);
    // Once a heading has arrived, a late report of no compass must not take the working dial away.
    headings->sayNone();
    EXPECT_EQ(m->state(), QiblaModel::State::Showing);

    positions->fix = DevicePosition{-6.2088, 106.8456};
    auto jakarta = following();
    headings->sayNone();
    EXPECT_EQ(jakarta->bearingText(), "295°");
    EXPECT_EQ(jakarta->bearingCardinal(), "NW");
}

TEST_F(QiblaModelTest, WithoutAFixWithinSecondsTheSavedCityGivesTheBearing)
{
    // With no fix the model falls back to the city in the preferences. It then goes on as with a
    // real position: the use is counted and the compass is started.
    positions->fix.reset();
    saveCity(-6.2088, 106.8456, "Jakarta");
    auto m = following();
    EXPECT_EQ(positions->askedTimeLimit, std::chrono::milliseconds(QiblaModel::kFixLimit));
    EXPECT_LE(QiblaModel::kFixLimit, std::chrono::seconds(10));
    EXPECT_TRUE(permissions->requests.isEmpty()) << "granted: nothing to ask";
    EXPECT_EQ(m->state(), QiblaModel::State::Loading);
    EXPECT_DOUBLE_EQ(m->qiblaBearing(), QiblaModel::calculateBearing(-6.2088, 106.8456));
    EXPECT_EQ(m->placeNote(), "No position fix: using your saved city, Jakarta.");
    EXPECT_EQ(uses, 1);
    EXPECT_EQ(headings->starts, 1);
    // Jakarta's bearing is about 295.15, so heading 295 is 0.15 degrees off and well inside the
    // alignment limit.
    point(295);
    EXPECT_EQ(m->state(), QiblaModel::State::Showing);
    EXPECT_TRUE(m->aligned());

    // A fix found: no note.
    positions->fix = DevicePosition{51.5074, -0.1278};
    EXPECT_EQ(following()->placeNote(), "");

    // Coordinates that cannot be a place are no saved city.
    positions->fix.reset();
    // Latitude 123 lies beyond the pole, so the saved values are refused and, with no fix either,
    // the stream fails. The log is emptied next so that the comparison sees the lines of this
    // attempt and not those of earlier ones.
    saveCity(123, 0, "Nowhere");
    log->lines.clear();
    EXPECT_EQ(following()->state(), QiblaModel::State::Failed);
    EXPECT_EQ(log->lines, QStringList{"Error getting location: no fix"});
}

TEST_F(QiblaModelTest, HeadingsAreThrottledToOneEvery100Ms)
{
    auto m = following();
    ASSERT_EQ(headings->starts, 1);
    EXPECT_EQ(m->state(), QiblaModel::State::Loading);
    QList<double> seen;
    QObject::connect(m.get(), &QiblaModel::changed, [&]() { seen << m->difference(); });

    // An empty heading must leave the view loading, emit no change and not open a throttle window,
    // since the next heading comes at the same instant and is expected to pass.
    headings->send(std::nullopt);
    EXPECT_EQ(m->state(), QiblaModel::State::Loading);
    // The waits add up to 0, 50, 99, 100 and 150 ms. The heading at 0 passes, those at 50 and 99
    // are too early, the one at 100 passes and starts a new window, and the one at 150 falls into
    // it. Hence the differences for 10 and 40 are seen and no others.
    const std::pair<int, double> events[] = {{0, 10}, {50, 20}, {49, 30}, {1, 40}, {50, 50}};
    for (const auto &[afterMs, heading] : events) {
        time.advance(std::chrono::milliseconds(afterMs));
        headings->send(heading);
    }
    const double bearing = m->qiblaBearing();
    EXPECT_EQ(seen, (QList<double>{bearing - 10, bearing - 40}));
    EXPECT_EQ(m->state(), QiblaModel::State::Showing);
    EXPECT_EQ(m->headingText(), "40°");
    EXPECT_EQ(m->cardinal(), "NE");
}

TEST_F(QiblaModelTest, OneTapForEachEntryIntoAlignmentNeverTwoWithin500Ms)
{
    auto m = following();
    const double bearing = m->qiblaBearing();
    // Takes its own wait instead of using point(), because the gaps between headings are what this
    // test measures.
    const auto pointAt = [&](double heading, int afterMs) {
        time.advance(std::chrono::milliseconds(afterMs));
        headings->send(heading);
    };
    pointAt(bearing + 30, 0);
    pointAt(bearing + 1, 100); // enters: tap
    pointAt(bearing + 30, 100);
    pointAt(bearing - 2, 100); // enters again 200 ms after the tap: none
    EXPECT_EQ(haptics->played(), QList<HapticKind>{HapticKind::Medium});
    EXPECT_TRUE(m->aligned());

    pointAt(bearing + 30, 200);
    // The entry at 300 ms gave no tap and must not restart the limit: this one comes 301 ms after
    // it but 501 ms after the tap at 100 ms, and it does tap.
    pointAt(bearing, 101); // 501 ms after the first tap
    EXPECT_EQ(haptics->played(), (QList<HapticKind>{HapticKind::Medium, HapticKind::Medium}));
}

TEST_F(QiblaModelTest, TheViewFollowsTheSmoothedTiltOnly)
{
    auto m = model();
    // Splits gravity between y and z for the given angle: 0 degrees puts it all on y, 90 on z. The
    // small constant x must not count, or the exact values expected below would be missed.
    const auto tiltTo = [&](double degrees) {
        const double radians = degrees * M_PI / 180;
        emit tilts->acceleration(0.3, 9.81 * std::cos(radians), -9.81 * std::sin(radians));
    };
    EXPECT_FALSE(m->digitalView());
    m->start();
    // Held at 30°: the raw angle is upright from the first event, the view
    // moves only once the smoothed value (from 90) falls below 45.
    tiltTo(30);
    // Each reading moves the smoothed tilt by 0.3 of the gap: 0.7 * 90 + 0.3 * 30 = 72. Further
    // readings of 30 give 59.4, 50.58 and 44.406, so the fourth is the first below 45.
    EXPECT_NEAR(m->shownTilt(), 72, 1e-9);
    EXPECT_FALSE(m->digitalView());
    tiltTo(30);
    tiltTo(30);
    EXPECT_FALSE(m->digitalView());
    tiltTo(30);
    EXPECT_NEAR(m->shownTilt(), 44.406, 1e-9);
    EXPECT_TRUE(m->digitalView());
    // One raw reading past 45 lifts the smoothed value back over it.
    tiltTo(60);
    // 0.7 * 44.406 + 0.3 * 60 is about 49.1, above 45 again. The view has one threshold for both
    // directions.
    EXPECT_FALSE(m->digitalView());

    // Twelve readings leave about 1.4 percent of the old gap, since 0.7 to the twelfth is 0.0138.
    // From 49.1 that is about 0.7 degrees, within the tolerance of 2.
    for (int i = 0; i < 12; ++i)
        tiltTo(0); // upright
    EXPECT_TRUE(m->digitalView());
    EXPECT_NEAR(m->shownTilt(), 0, 2);
    for (int i = 0; i < 12; ++i)
        tiltTo(90); // flat
    EXPECT_FALSE(m->digitalView());
}

TEST_F(QiblaModelTest, TheStreamAcrossPermissionsFixesAndTheBackground)
{
    // Refused at the request: the error view, no position asked.
    permissions->statuses.clear();
    auto refused = following();
    EXPECT_EQ(refused->state(), QiblaModel::State::Failed);
    EXPECT_TRUE(refused->locationRefused());
    EXPECT_EQ(refused->errorTitle(), "Location Access Required");
    EXPECT_EQ(refused->errorText(), "Please enable location services to use the Qibla compass.");
    EXPECT_EQ(permissions->requests.size(), 1);
    EXPECT_FALSE(positions->askedAccuracy.has_value());
    EXPECT_EQ(headings->starts, 0);

    // Granted at the request: loading until the first heading.
    permissions->answers.insert(AppPermission::Location, PermissionStatus::Granted);
    permissions->statuses.clear();
    auto granted = following();
    EXPECT_EQ(granted->state(), QiblaModel::State::Loading);
    EXPECT_EQ(positions->askedAccuracy, LocationAccuracy::High);
    EXPECT_EQ(uses, 1);
    headings->send(90);
    EXPECT_EQ(granted->state(), QiblaModel::State::Showing);
    EXPECT_DOUBLE_EQ(granted->qiblaBearing(), QiblaModel::calculateBearing(51.5074, -0.1278));

    // While paused the view keeps the last difference.
    const double before = granted->difference();
    lifecycle->pause();
    // A full second passes, so the throttle cannot be what drops the next heading; only the pause
    // can. After resuming, the same heading is accepted without more waiting, so the dropped one
    // did not count for the throttle.
    time.advance(std::chrono::seconds(1));
    headings->send(200);
    EXPECT_EQ(granted->difference(), before);
    lifecycle->resume();
    headings->send(200);
    EXPECT_EQ(granted->difference(), granted->qiblaBearing() - 200);

    // A fix that fails: the log line, the error view, no use counted.
    positions->fix.reset();
    log->lines.clear();
    auto failed = following();
    EXPECT_EQ(failed->state(), QiblaModel::State::Failed);
    EXPECT_EQ(log->lines, QStringList{"Error getting location: no fix"});
    EXPECT_EQ(uses, 1);
    // Location is granted: the view does not ask for it.
    EXPECT_FALSE(failed->locationRefused());
    EXPECT_EQ(failed->errorTitle(), "Position Not Found");
    EXPECT_EQ(failed->errorText(),
              "Your position could not be found. Choose your city in Settings, or try again under the open sky.");

    // A compass that fails: neither location nor position is to blame.
    positions->fix = DevicePosition{51.5074, -0.1278};
    auto broken = following();
    // This is an error of the compass after the position was found, so the texts must not blame
    // location. A heading that arrives later brings the model back from the error view.
    emit headings->failed("compass error 3");
    EXPECT_EQ(broken->state(), QiblaModel::State::Failed);
    EXPECT_FALSE(broken->locationRefused());
    EXPECT_EQ(broken->errorTitle(), "Compass Unavailable");
    point(10);
    EXPECT_EQ(broken->state(), QiblaModel::State::Showing);
}

TEST_F(QiblaModelTest, ASecondGrantThatTheStatusDeniesEndsInTheErrorView)
{
    // The facility answers "granted" but its status never follows.
    struct Forgetful : ScriptedPermissionFacility {
        QCoro::Task<PermissionStatus> request(AppPermission permission) override
        {
            requests << permission;
            co_return PermissionStatus::Granted;
        }
    };
    auto forgetful = std::make_shared<Forgetful>();
    // Replaced before following(), since model() hands over the pointer it finds. This new
    // facility lacks the granted status that the fixture gave the old one, so the model has to
    // ask. It asks twice and then gives up, which keeps the stream from asking forever.
    permissions = forgetful;
    auto m = following();
    EXPECT_EQ(m->state(), QiblaModel::State::Failed);
    EXPECT_EQ(forgetful->requests.size(), 2);
}

// A compass backend of this test, registered under its own identifier.
class TestCompassBackend : public QSensorBackend {
public:
    explicit TestCompassBackend(QSensor *sensor) : QSensorBackend(sensor)
    {
        // Tells the Qt sensor which reading type this backend supplies and where it is kept; Qt
        // requires this of a backend.
        setReading<QCompassReading>(&m_reading);
        addDataRate(10, 10);
    }
    void start() override
    {
        // The values must be in place before newReadingAvailable() publishes them. It happens
        // inside start(), so the test sees the reading without running an event loop.
        m_reading.setAzimuth(123.5);
        m_reading.setCalibrationLevel(1);
        newReadingAvailable();
    }
    void stop() override {}

private:
    QCompassReading m_reading{nullptr};
};

class TestCompassFactory : public QSensorBackendFactory {
public:
    QSensorBackend *createBackend(QSensor *sensor) override { return new TestCompassBackend(sensor); }
};

TEST(QtHeadingSourceTest, ReadsARegisteredCompassOrSaysThereIsNoneUntilTheStandInIsTurned)
{
    // Static because the sensor manager keeps the bare pointer for the whole process, so the
    // factory has to outlive this test.
    static TestCompassFactory factory;
    QSensorManager::registerBackend(QCompass::sensorType, "test.compass", &factory);

    QtHeadingSource real("test.compass");
    QList<std::optional<double>> seen;
    QObject::connect(&real, &HeadingSource::heading, [&](std::optional<double> h) { seen << h; });
    real.start();
    EXPECT_TRUE(real.usesSensor());
    EXPECT_EQ(seen, QList<std::optional<double>>{123.5});
    real.stop();

    QtHeadingSource none("no.such.compass");
    seen.clear();
    QObject::connect(&none, &HeadingSource::heading, [&](std::optional<double> h) { seen << h; });
    int unavailable = 0;
    QObject::connect(&none, &HeadingSource::unavailable, [&]() { ++unavailable; });
    none.start();
    EXPECT_FALSE(none.usesSensor());
    EXPECT_EQ(unavailable, 1);
    EXPECT_TRUE(seen.isEmpty()) << "no made-up north";
    none.turnStandIn(-5);
    none.setStandInHeading(355);
    EXPECT_EQ(seen, (QList<std::optional<double>>{355.0, 355.0}));

    // With no accelerometer the source still reports gravity on z, the reading of a device lying
    // flat, as soon as it is started.
    QtTiltSource flat("no.such.accelerometer");
    double z = 0;
    QObject::connect(&flat, &TiltSource::acceleration, [&](double, double, double zz) { z = zz; });
    flat.start();
    EXPECT_NEAR(z, 9.81, 1e-9);
}

} // namespace
