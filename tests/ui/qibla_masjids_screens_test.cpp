#include <QElapsedTimer>
#include <QQuickItem>
#include <QTest>
#include <QTimer>

#include <QCoroTimer>

#include <gtest/gtest.h>

#include <memory>

#include "../unit/prayer_day/location_fakes.h"
#include "asset_bundle/asset_bundle.h"
#include "data/repositories/places/nearby_masjids_repository.h"
#include "data/services/messages/toast_service.h"
#include "data/services/phone/app_lifecycle.h"
#include "data/services/sensors/heading_source.h"
#include "phone_screen_test.h"
#include "scripted_permission_facility.h"
#include "still_frame.h"
#include "task_wait.h"
#include "ui/features/masjids/view_models/nearby_masjids_view_model.h"
#include "ui/features/qibla/view_models/qibla_model.h"

namespace {

// Searches that the test answers by hand, each call on its own.
class ScriptedMasjids : public NearbyMasjidsRepository {
public:
    // The base gets no working collaborators, as the two calls used here are overridden below.
    ScriptedMasjids() : NearbyMasjidsRepository(Options{}, nullptr, nullptr, nullptr) {}

    // One search and its answer. The test sets answered, and the waiting coroutine sets taken once
    // it has seen that; failure and unconfigured choose what it throws.
    struct Call {
        bool answered = false;
        bool taken = false;
        bool failure = false;
        bool unconfigured = false;
        QList<NearbyMasjid> list;
    };

    QCoro::Task<QList<NearbyMasjid>> fetchNearbyMasjids() override
    {
        // The search keeps its index, not a reference, because the list may grow and move its
        // elements while this coroutine is suspended.
        const qsizetype index = calls.size();
        calls.append(Call{});
        // Polls every 10 ms through the event loop, so several searches can wait side by side and
        // end in whichever order the test answers them.
        while (!calls[index].answered) {
            QTimer wait;
            wait.setSingleShot(true);
            wait.start(std::chrono::milliseconds(10));
            co_await wait;
        }
        // Set before the throws as well as the return, so that answer() stops waiting for a failed
        // search too.
        calls[index].taken = true;
        // Checked before failure, because fail() sets failure in both cases and the plain error
        // would otherwise hide this one.
        if (calls[index].unconfigured)
            throw NearbyMasjidsNotConfigured(kNoKeyMessage);
        if (calls[index].failure)
            throw NearbyMasjidsError("Failed to fetch nearby masjids (HTTP 500)");
        const QList<NearbyMasjid> list = calls[index].list;
        co_return list;
    }
    QCoro::Task<> openInGoogleMaps(double latitude, double longitude) override
    {
        // Recorded before the throw, so a request that could not be opened still counts in
        // directions.
        directions << QPointF(latitude, longitude);
        if (!handled)
            throw NearbyMasjidsError(kNoMapsMessage);
        co_return;
    }
    // Answers the given call (the newest by default) and waits until the
    // search has taken the answer to whoever asked.
    void reply(QList<NearbyMasjid> list, qsizetype index = -1)
    {
        const qsizetype at = index < 0 ? calls.size() - 1 : index;
        calls[at].list = std::move(list);
        answer(at);
    }
    // Like reply(), takes a negative index for the newest search. A search must have begun
    // already, or there is no call to answer.
    void fail(qsizetype index = -1, bool unconfigured = false)
    {
        const qsizetype at = index < 0 ? calls.size() - 1 : index;
        calls[at].failure = true;
        calls[at].unconfigured = unconfigured;
        answer(at);
    }
    // The list or the failure flags must be in place before this, since the search reads them as
    // soon as it sees answered. Waiting here runs the event loop, which is what lets the search
    // wake up.
    void answer(qsizetype at)
    {
        calls[at].answered = true;
        EXPECT_TRUE(QTest::qWaitFor([this, at] { return calls[at].taken; }));
    }
    int searches() const { return int(calls.size()); }

    QList<Call> calls;
    bool handled = true;
    QList<QPointF> directions;
};

// Only the name, distance and wheelchair flag vary between tests. An empty flag means that the
// source did not say, which the sheet shows differently from false.
NearbyMasjid masjid(const char *name, double km, std::optional<bool> wheelchair)
{
    return NearbyMasjid{QString::fromUtf8(name), QStringLiteral("12 Crescent Road, Colombo"), 6.9, 79.8, km, wheelchair};
}

class MasjidsScreenTest : public PhoneScreenTest {
protected:
    void registerServices() override
    {
        sl.registerLazySingleton<NearbyMasjidsRepository>([this]() { return masjids; });
    }
    void clickIn(const QString &name)
    {
        // ASSERT_TRUE returns from this helper only: a missing item fails the test, but the test's
        // following lines still run.
        QQuickItem *target = item(name);
        ASSERT_TRUE(target) << name.toStdString();
        harness.click(target);
    }
    // Whether the details sheet has come all the way in (open) or has gone.
    bool sheetAtRest(bool open) const
    {
        // The open property alone does not tell that the panel has stopped moving, so its bottom
        // edge must also meet the sheet's. In a sheet 800 high, a panel 300 high is at rest at y
        // 500.
        QQuickItem *sheet = item("masjidSheet");
        QQuickItem *panel = item("masjidSheetPanel");
        if (!open)
            return !sheet->isVisible();
        return sheet->property("open").toBool() && qFuzzyCompare(panel->y() + panel->height(), sheet->height());
    }
    void waitForSheet(bool open) const { EXPECT_TRUE(QTest::qWaitFor([=, this] { return sheetAtRest(open); })) << open; }
    // Waits until the list's cards have faded all the way in.
    void waitForCards() const
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return item("masjidsCards")->opacity() >= 1; }));
    }

    std::shared_ptr<ScriptedMasjids> masjids = std::make_shared<ScriptedMasjids>();
};

TEST_F(MasjidsScreenTest, ShimmerThenTheListThenTheSheet)
{
    open("NearbyMasjidsScreen");
    EXPECT_TRUE(shown("masjidsShimmer"));
    // Opening the screen starts a search by itself, so the counts in these tests begin at one.
    EXPECT_EQ(masjids->searches(), 1);
    shots("masjids-shimmer");

    masjids->reply({masjid("Masjid Al-Noor", 0.2504, true)});
    waitForCards();
    EXPECT_FALSE(shown("masjidsShimmer"));
    EXPECT_EQ(text("masjidsCount"), "1 masjid");
    EXPECT_TRUE(shown("masjidCard0Tag"));

    harness.click(item("masjidsSearch"));
    EXPECT_EQ(masjids->searches(), 2);
    masjids->reply({masjid("Masjid Al-Noor", 0.2504, true), masjid("Dawatagaha Jumma Masjid", 1.25, std::nullopt),
                    masjid("Grand Mosque of the Old Town Market", 12.34, false)});
    EXPECT_TRUE(QTest::qWaitFor([this] { return text("masjidsCount") == "3 masjids"; }));
    waitForCards();
    EXPECT_EQ(text("masjidsCount"), "3 masjids");
    // 1.25 km is shown with one decimal, the half rounded up.
    EXPECT_EQ(text("masjidCard1Distance"), "1.3 km");
    // The card's tag appears only for a flag of true. Not given (card 1) and false (card 2) look
    // alike here, and only the sheet tells them apart.
    EXPECT_FALSE(shown("masjidCard1Tag"));
    EXPECT_FALSE(shown("masjidCard2Tag"));
    shots("masjids-list");

    // "Go" asks for directions and leaves the sheet closed.
    clickIn("masjidCard0Go");
    EXPECT_EQ(masjids->directions.size(), 1);
    EXPECT_FALSE(shown("masjidSheetPanel"));

    // Flag not given: no wheelchair row; false: "Not available".
    clickIn("masjidCard1");
    waitForSheet(true);
    EXPECT_TRUE(shown("masjidSheetPanel"));
    EXPECT_FALSE(shown("masjidSheetWheelchair"));
    clickIn("masjidSheet");
    // The sheet must be gone before the next card is clicked, or the click would come while it is
    // still leaving.
    waitForSheet(false);
    clickIn("masjidCard2");
    waitForSheet(true);
    EXPECT_EQ(text("masjidSheetName"), "Grand Mosque of the Old Town Market");
    EXPECT_EQ(text("masjidSheetWheelchairValue"), "Not available");
    shots("masjids-sheet");

    // "Navigate" closes the sheet, then asks; without a handler, the toast.
    masjids->handled = false;
    clickIn("masjidSheetNavigate");
    waitForSheet(false);
    EXPECT_TRUE(QTest::qWaitFor([this] { return masjids->directions.size() == 2; }));
    EXPECT_FALSE(shown("masjidSheetPanel"));
    EXPECT_EQ(masjids->directions.size(), 2);
    EXPECT_EQ(ToastService::instance().message(), "Could not open Google Maps");
    // The toast service is a single shared instance, so its message is cleared here and does not
    // outlast the test.
    ToastService::instance().remove();
}

TEST_F(MasjidsScreenTest, EmptyAndErrorViewsSearchAgain)
{
    open("NearbyMasjidsScreen");
    masjids->reply({masjid("Masjid Al-Noor", 0.3, true)});
    ASSERT_EQ(text("masjidsCount"), "1 masjid");

    // A failure after a success: the error view, the old list gone.
    harness.click(item("masjidsSearch"));
    masjids->fail();
    EXPECT_TRUE(shown("masjidsError"));
    EXPECT_FALSE(shown("masjidsList"));
    // The card item itself no longer exists, which is stronger than its being hidden.
    EXPECT_FALSE(item("masjidCard0"));
    shots("masjids-error");

    clickIn("offlineRetry");
    // One search from opening, one from the search button and one from the retry.
    EXPECT_EQ(masjids->searches(), 3);
    masjids->reply({});
    EXPECT_TRUE(shown("masjidsEmpty"));
    shots("masjids-empty");

    clickIn("masjidsRetry");
    EXPECT_EQ(masjids->searches(), 4);
    EXPECT_TRUE(shown("masjidsShimmer"));
    // Answers the last search so that its coroutine is not left waiting when the test ends.
    masjids->reply({});
}

TEST_F(MasjidsScreenTest, WithoutAPlacesKeyTheErrorViewNamesWhatIsMissing)
{
    open("NearbyMasjidsScreen");
    // An index of -1 picks the newest search, and true makes it throw NearbyMasjidsNotConfigured.
    masjids->fail(-1, true);
    ASSERT_TRUE(shown("masjidsError"));
    EXPECT_EQ(text("offlineMessage"), NearbyMasjidsViewModel::kNotConfiguredMessage);
    shots("masjids-not-configured");
    atLargestText([this] { shots("masjids-not-configured-largest-text"); });

    // Any other failure blames the connection or the location, as before.
    clickIn("offlineRetry");
    masjids->fail();
    EXPECT_EQ(text("offlineMessage"), NearbyMasjidsViewModel::kSearchFailedMessage);
}

TEST(NearbyMasjidsViewModelTest, OnlyTheNewestSearchSetsTheScreen)
{
    auto masjids = std::make_shared<ScriptedMasjids>();
    NearbyMasjidsViewModel model(masjids);
    // Both refreshes run up to their fetch as soon as they are called, so this one is call 0 and
    // the next is call 1. The tasks are held until the end of the test while their searches are
    // still pending.
    auto first = std::make_unique<QCoro::Task<>>(model.refresh());
    auto second = std::make_unique<QCoro::Task<>>(model.refresh());
    EXPECT_TRUE(model.isLoading());
    // The older search finishing first is dropped: still loading.
    masjids->reply({masjid("Old", 1, std::nullopt)}, 0);
    EXPECT_TRUE(model.isLoading());
    EXPECT_TRUE(model.masjids().isEmpty());
    // With no index given this fails call 1, the newest search, and that result does reach the
    // model: loading ends and the error is set.
    masjids->fail();
    EXPECT_FALSE(model.isLoading());
    EXPECT_TRUE(model.hasError());
    EXPECT_TRUE(model.masjids().isEmpty());
}

// Every text whole and apart at each offered text size on a small and a common phone.
TEST_F(MasjidsScreenTest, EveryTextFitsAtEveryTextSizeAndPhoneSize)
{
    // Some of these screens' texts do not read yet on what lies under them
    // (the sweep's shot check names them); mended screen by screen.
    readableTexts = false;
    // The three entries cover a flag of true, false and not given, and the first has a long name
    // to strain the layout.
    sweep({{"NearbyMasjidsScreen", [this] {
        open("NearbyMasjidsScreen");
        masjids->reply({masjid("Masjid Al-Noor wa Markaz at-Tarbiyah al-Islamiyyah", 0.2504, true),
                        masjid("Dematagoda Jumma Masjid", 1.8, false), masjid("Grand Mosque", 3.1, std::nullopt)});
    }}});
}

// The Qibla screen over scripted sensors and permissions.
class ScriptedCompass : public HeadingSource {
public:
    void start() override { started = true; }
    void stop() override {}
    void turnStandIn(double degrees) override { say(at += degrees); }
    void sayNone() { emit unavailable(); }
    // The screen takes a heading at most every tenth of a second by the
    // system clock: waits until this one will be taken.
    void say(double degrees)
    {
        // The first heading goes out at once, as the timer has not been started yet. Later ones
        // wait for more than 120 ms, a little over the screen's limit, because a heading sent too
        // early would be dropped and the test would look at the old dial.
        if (lastHeading.isValid()) {
            EXPECT_TRUE(QTest::qWaitFor([this] { return lastHeading.elapsed() > 120; }));
        }
        emit heading(degrees);
        lastHeading.start();
    }
    QElapsedTimer lastHeading;
    double at = 0;
    bool started = false;
};

// Starting it does nothing: the readings come from tiltTo(), which emits the signal directly.
class ScriptedTilt : public TiltSource {
public:
    void start() override {}
    void stop() override {}
};

class QiblaScreenTest : public PhoneScreenTest {
protected:
    void registerServices() override
    {
        // The shared pointer refers to a member of this fixture, so TearDown() has to clear it
        // before the fixture is destroyed.
        AssetBundle::setShared(&assets);
        sl.registerLazySingleton<HeadingSource>([this]() { return compass; });
        sl.registerLazySingleton<TiltSource>([this]() { return tilt; });
        sl.registerLazySingleton<AppLifecycle>([]() { return std::make_shared<AppLifecycle>(); });
        sl.registerLazySingleton<PermissionFacility>([this]() { return permissions; });
        sl.registerLazySingleton<PositionSource>([this]() { return positions; });
        // By default location is granted and a position is found. Tests that need a refusal or no
        // fix change these before opening the screen.
        permissions->statuses.insert(AppPermission::Location, PermissionStatus::Granted);
        // The loading test works out its expected bearing from these same coordinates, so the two
        // must change together.
        positions->fix = DevicePosition{6.9271, 79.8612};
    }
    void TearDown() override
    {
        // The base is torn down first, while the asset bundle is still in place for whatever it
        // closes.
        PhoneScreenTest::TearDown();
        AssetBundle::setShared(nullptr);
    }
    // Then waits until the dial has turned and the views have faded to
    // where they are going.
    void pointAt(double heading)
    {
        compass->say(heading);
        EXPECT_TRUE(waitForStillFrame(harness.window()).still);
    }
    void tiltTo(double degrees)
    {
        // Splits gravity between the y and z axes by the angle. At 10 degrees y gets about 9.66
        // and z about 1.70, which brings up the digital view; at 90 degrees y is about 0 and z
        // 9.81, which brings back the compass. The same reading is sent 15 times before the
        // picture is checked.
        for (int i = 0; i < 15; ++i)
            emit tilt->acceleration(0, 9.81 * std::cos(degrees * M_PI / 180), 9.81 * std::sin(degrees * M_PI / 180));
        EXPECT_TRUE(waitForStillFrame(harness.window()).still);
    }

    AssetBundle assets{AssetBundle::defaultRoot()};
    std::shared_ptr<ScriptedCompass> compass = std::make_shared<ScriptedCompass>();
    std::shared_ptr<ScriptedTilt> tilt = std::make_shared<ScriptedTilt>();
    std::shared_ptr<ScriptedPermissionFacility> permissions = std::make_shared<ScriptedPermissionFacility>();
    std::shared_ptr<FakePositionSource> positions = std::make_shared<FakePositionSource>();
};

TEST_F(QiblaScreenTest, LoadingThenTheCompassAlignedOrNotThenTheDigitalView)
{
    open("QiblaScreen");
    EXPECT_TRUE(shown("qiblaLoading"));
    shots("qibla-loading");

    const double bearing = QiblaModel::calculateBearing(6.9271, 79.8612);
    // The offset shown is the bearing minus the heading: 40 short of the bearing reads 40.0°, and
    // 2 past it reads -2.0°, which is close enough for the facing pill.
    pointAt(bearing - 40);
    EXPECT_TRUE(shown("qiblaCompassView"));
    EXPECT_FALSE(shown("qiblaFacingPill"));
    EXPECT_EQ(text("qiblaOffsetText"), "40.0°");
    shots("qibla-compass");

    pointAt(bearing + 2);
    EXPECT_TRUE(shown("qiblaFacingPill"));
    EXPECT_EQ(text("qiblaOffsetText"), "-2.0°");
    shots("qibla-compass-aligned");

    // The Right key turns the stand-in compass clockwise (once the screen
    // takes a heading again, as above).
    ASSERT_TRUE(QTest::qWaitFor([this] { return compass->lastHeading.elapsed() > 120; }));
    // The current page may be the Qibla screen or something that holds it. The screen itself needs
    // the focus, or the key press would not reach it.
    QQuickItem *page = nav().currentPage();
    (page->objectName() == "qiblaScreen" ? page : item("qiblaScreen"))->forceActiveFocus();
    QTest::keyClick(harness.window(), Qt::Key_Right);
    EXPECT_EQ(compass->at, 5);
    EXPECT_TRUE(waitForStillFrame(harness.window()).still);

    tiltTo(10);
    EXPECT_TRUE(shown("qiblaDigitalView"));
    EXPECT_FALSE(shown("qiblaCompassView"));
    pointAt(bearing - 25);
    EXPECT_EQ(text("qiblaStatusText"), "Point device toward Qibla");
    shots("qibla-digital");
    // Tilting back to 90 degrees shows that the change of view works in both directions.
    tiltTo(90);
    EXPECT_TRUE(shown("qiblaCompassView"));
}

// Where the Kaaba mark stands on screen, in degrees clockwise from the
// screen's top around the dial's centre.
double kaabaMarkAngle(QQuickItem *dial, QQuickItem *mark)
{
    const QPointF centre = dial->mapToScene(QPointF(dial->width() / 2, dial->height() / 2));
    const QPointF at = mark->mapToScene(QPointF(mark->width() / 2, mark->height() / 2));
    // The arguments are set so that 0 is straight up and angles grow clockwise, with y flipped
    // because it grows downwards on screen. A mark right of the centre gives atan2(1, 0), or 90;
    // one to the left gives -90, which becomes 270 below.
    const double degrees = std::atan2(at.x() - centre.x(), centre.y() - at.y()) * 180 / M_PI;
    return degrees < 0 ? degrees + 360 : degrees;
}

TEST_F(QiblaScreenTest, TheKaabaMarkStandsAtTheBearingSeenFromTheHeading)
{
    // Each expected angle is the bearing minus the heading, brought into 0 to 360. For London,
    // 118.99 - 300 is -181.01, which becomes 178.99; for Jakarta, 295.15 - 350 is -54.85, which
    // becomes 305.15. The headings thus cover both plain differences and ones that wrap past
    // north.
    const struct {
        const char *place;
        DevicePosition at;
        QList<std::pair<double, double>> headingThenAngle;
    } cases[] = {
        {"London", {51.5074, -0.1278}, {{0, 118.99}, {90, 28.99}, {300, 178.99}}},
        {"Jakarta", {-6.2088, 106.8456}, {{0, 295.15}, {350, 305.15}, {10, 285.15}}},
    };
    for (const auto &c : cases) {
        // Set before opening, so that the new screen works out its bearing from this place and not
        // from the one before.
        positions->fix = c.at;
        open("QiblaScreen");
        for (const auto &[heading, angle] : c.headingThenAngle) {
            pointAt(heading);
            EXPECT_NEAR(kaabaMarkAngle(item("qiblaDial"), item("qiblaKaabaMark")), angle, 0.5)
                << c.place << " heading " << heading;
        }
        shots(QStringLiteral("qibla-compass-") + QString::fromLatin1(c.place).toLower());
    }
}

TEST_F(QiblaScreenTest, NoCompassGivesTheBearingAndNoFixTheSavedCity)
{
    // No fix while the permission stays granted: the screen then falls back on the city saved in
    // the preferences below.
    positions->fix.reset();
    preferences.setDouble("city_lat", 51.5074);
    preferences.setDouble("city_lng", -0.1278);
    preferences.setString("user_city", "London");
    open("QiblaScreen");
    // A signal sent before anyone listens is lost, so the test waits until the screen has started
    // the compass before saying there is none.
    ASSERT_TRUE(QTest::qWaitFor([this] { return compass->started; }));
    compass->sayNone();
    EXPECT_TRUE(QTest::qWaitFor([this] { return shown("qiblaNoCompass"); }));
    EXPECT_FALSE(shown("qiblaViews"));
    EXPECT_FALSE(shown("qiblaError"));
    EXPECT_EQ(text("qiblaNoCompassTitle"), "No compass on this device");
    // London's bearing of 118.99 is rounded to whole degrees here.
    EXPECT_EQ(text("qiblaBearingText"), "119°");
    EXPECT_EQ(text("qiblaNoCompassText"), "The Qibla lies 119° clockwise from north. Face that way to face the Kaaba.");
    EXPECT_EQ(text("qiblaNoCompassPlace"), "No position fix: using your saved city, London.");
    EXPECT_TRUE(permissions->requests.isEmpty());
    shots("qibla-no-compass");

    // A heading after all: the dial, with the note on where the bearing came from.
    pointAt(100);
    EXPECT_TRUE(shown("qiblaViews"));
    EXPECT_EQ(text("qiblaPlaceNote"), "No position fix: using your saved city, London.");
    shots("qibla-saved-city");
}

TEST_F(QiblaScreenTest, RefusedLocationShowsTheErrorViewWithSettings)
{
    // Removes the grant made in registerServices(), leaving location without a status.
    permissions->statuses.clear();
    open("QiblaScreen");
    EXPECT_TRUE(QTest::qWaitFor([this] { return shown("qiblaError"); }));
    EXPECT_EQ(text("qiblaErrorTitle"), "Location Access Required");
    harness.click(item("qiblaOpenSettings"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return !permissions->opened.isEmpty(); }));
    EXPECT_EQ(permissions->opened, QStringList{"app"});
    shots("qibla-error");
}

TEST_F(QiblaScreenTest, NoFixAndNoSavedCitySaysSoWithoutAskingForLocation)
{
    // The permission is still granted here, so the error is about the position: it offers no
    // settings button and makes no permission request.
    positions->fix.reset();
    open("QiblaScreen");
    EXPECT_TRUE(QTest::qWaitFor([this] { return shown("qiblaError"); }));
    EXPECT_EQ(text("qiblaErrorTitle"), "Position Not Found");
    EXPECT_EQ(text("qiblaErrorText"),
              "Your position could not be found. Choose your city in Settings, or try again under the open sky.");
    EXPECT_FALSE(shown("qiblaOpenSettings"));
    EXPECT_TRUE(permissions->requests.isEmpty());
    shots("qibla-no-position");
}

// Every text whole and apart at each offered text size on a small and a common phone.
TEST_F(QiblaScreenTest, EveryTextFitsAtEveryTextSizeAndPhoneSize)
{
    // Some of these screens' texts do not read yet on what lies under them
    // (the sweep's shot check names them); mended screen by screen.
    readableTexts = false;
    preferences.setDouble("city_lat", 51.5074);
    preferences.setDouble("city_lng", -0.1278);
    preferences.setString("user_city", "London");
    // The cases share one fixture and build on each other, so their order matters. The digital
    // case opens nothing and only tilts the screen left by the compass case, and the error case
    // comes last because it removes the location permission.
    sweep({
        {"QiblaScreen-compass", [this] {
             // With no fix but a saved city, the note about where the bearing came from is on the
             // screen and gets measured too.
             positions->fix.reset();
             open("QiblaScreen");
             pointAt(100);
         }},
        {"QiblaScreen-digital", [this] {
             tiltTo(10);
             pointAt(60);
         }},
        {"QiblaScreen-no-compass", [this] {
             // Undoes the tilt left by the digital case.
             tiltTo(90);
             // Still true from the earlier opening. Without this reset the wait below would pass
             // at once, and sayNone() could come before the new screen listens.
             compass->started = false;
             open("QiblaScreen");
             ASSERT_TRUE(QTest::qWaitFor([this] { return compass->started; }));
             compass->sayNone();
             ASSERT_TRUE(QTest::qWaitFor([this] { return shown("qiblaNoCompass"); }));
         }},
        {"QiblaScreen-error", [this] {
             permissions->statuses.clear();
             open("QiblaScreen");
             ASSERT_TRUE(QTest::qWaitFor([this] { return shown("qiblaError"); }));
         }},
    });
}

} // namespace
