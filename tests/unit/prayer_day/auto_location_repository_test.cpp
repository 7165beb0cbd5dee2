/*
 * Runs location detection and the applying of its result against a fake position source, a fake
 * place resolver, a backend fixture and a real preferences file in a temporary folder. Detection
 * compares the resolved place and position with what the preferences hold; applying writes the
 * place, position and zone there, and so decides what the next detection offers. BackendClient and
 * the shared Preferences are process-wide, so the fixture sets them before each test and releases
 * them afterwards. Tests that loop over cases clear or overwrite the state they depend on at the
 * start of each pass.
 */
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "backend/backend_client.h"
#include "backend_fixture.h"
#include "data/repositories/auto_location_repository.h"
#include "data/repositories/stored_place_calculation.h"
#include "location_fakes.h"
#include "preferences/preferences.h"
#include "task_wait.h"

namespace {

// The first test expects these coordinates without setting a fix, so they must equal the position
// the fake source starts with.
constexpr double kColomboLatitude = 6.9271;
constexpr double kColomboLongitude = 79.8612;
// Kilometres along a meridian per degree of latitude on the 6371 km sphere.
constexpr double kKmPerDegree = 111.19492664;

class AutoLocationTest : public testing::Test {
protected:
    void SetUp() override
    {
        preferences = std::make_unique<Preferences>(folder.filePath("preferences.sqlite"));
        // The shared pointer is a raw one into this fixture, which keeps the ownership; TearDown
        // must clear it before the members are destroyed.
        Preferences::setShared(preferences.get());
        BackendClient::instance().initialize(backend.url(), backend.anonKey());
        resolver->place = ResolvedDesktopPlace{"Colombo District", "Sri Lanka", "LK"};
    }
    void TearDown() override
    {
        BackendClient::instance().resetForTests();
        Preferences::setShared(nullptr);
    }

    // Runs the coroutine to its end, so tests can treat detection as a plain call; an empty result
    // means nothing is offered.
    std::optional<DetectedLocationChange> detect() { return runTask(repository.checkForLocationChange()); }

    // Declared first so that it is destroyed last: the preferences file lives in this folder and
    // must be closed before the folder is removed.
    QTemporaryDir folder;
    std::unique_ptr<Preferences> preferences;
    BackendFixture backend;
    std::shared_ptr<FakeResolver> resolver = std::make_shared<FakeResolver>();
    std::shared_ptr<FakePositionSource> positions = std::make_shared<FakePositionSource>();
    // Must stay below the two fakes, since members are initialised in declaration order and this
    // one is built from them. The tests keep their own pointers to the fakes and can change the
    // answers between calls.
    AutoLocationRepository repository{resolver, positions};
};

} // namespace

TEST_F(AutoLocationTest, OffersAPlaceThatDiffersOrAPositionThatMoved)
{
    const struct {
        const char *name;
        const char *userCity;
        const char *userCountry;
        // The 10 km and 30 km rows lie on either side of the 25 km limit, so in an unchanged city
        // only the second is offered. A changed city or country is offered even at 10 km, while a
        // change of letter case alone is not.
        std::optional<double> lastKmSouth; // the last applied position; none: never applied
        bool offered;
    } cases[] = {
        {"first detection, same city", "Colombo District", "Sri Lanka", std::nullopt, true},
        {"same city, 10 km on", "Colombo District", "Sri Lanka", 10, false},
        {"same city, 30 km on", "Colombo District", "Sri Lanka", 30, true},
        {"same city in other letter case", "colombo district", "SRI LANKA", 10, false},
        {"another city close by", "Gampaha District", "Sri Lanka", 10, true},
        {"same city name, other country", "Colombo District", "India", 10, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        preferences->clear();
        preferences->setString("user_city", c.userCity);
        preferences->setString("user_country", c.userCountry);
        // With no distance given, the clear above leaves both keys absent, which stands for a
        // position that was never applied.
        if (c.lastKmSouth) {
            // Moving along the meridian needs no correction for latitude: 10 km is 10 / 111.19 =
            // 0.0899 degrees, which puts the last position at 6.8372.
            preferences->setDouble("auto_loc_last_lat", kColomboLatitude - *c.lastKmSouth / kKmPerDegree);
            preferences->setDouble("auto_loc_last_lng", kColomboLongitude);
        }
        const auto change = detect();
        EXPECT_EQ(change.has_value(), c.offered);
        if (change) {
            EXPECT_EQ(*change,
                      (DetectedLocationChange{"Colombo District", "Sri Lanka", kColomboLatitude, kColomboLongitude}));
        }
    }
    // The fake keeps what it was asked for, so this reads the request left by the detections
    // above.
    EXPECT_EQ(positions->askedAccuracy, LocationAccuracy::Low);
    EXPECT_EQ(positions->askedTimeLimit, std::chrono::seconds(8));
}

TEST_F(AutoLocationTest, GivesNothingWhenThePositionOrItsPlaceCannotBeHad)
{
    using namespace std::chrono_literals;
    // Each refused row differs from the working "always allowed" or while-in-use setup in one
    // condition, so a failure points at that condition. The 7.9 s and 9 s fixes bracket the 8 s
    // limit. No city or last position is stored in this test, so a place that is found counts as a
    // first detection and is offered.
    const struct {
        const char *name;
        bool serviceOn;
        LocationPermission permission;
        std::chrono::milliseconds fixTakes;
        bool hasFix;
        bool hasPlace;
        bool resolverFails;
        bool offered;
    } cases[] = {
        {"a fix inside the time limit", true, LocationPermission::WhileInUse, 7900ms, true, true, false, true},
        {"always allowed", true, LocationPermission::Always, 300ms, true, true, false, true},
        {"location service off", false, LocationPermission::WhileInUse, 300ms, true, true, false, false},
        {"permission denied", true, LocationPermission::Denied, 300ms, true, true, false, false},
        {"permission denied for ever", true, LocationPermission::DeniedForever, 300ms, true, true, false, false},
        {"permission unknown", true, LocationPermission::UnableToDetermine, 300ms, true, true, false, false},
        {"no fix within 8 seconds", true, LocationPermission::WhileInUse, 9s, true, true, false, false},
        {"no fix at all", true, LocationPermission::WhileInUse, 300ms, false, true, false, false},
        {"no known place there", true, LocationPermission::WhileInUse, 300ms, true, false, false, false},
        {"the city list fails", true, LocationPermission::WhileInUse, 300ms, true, true, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every field of the fakes is set again for each case, so a refusal cannot leak into the
        // next one.
        positions->serviceOn = c.serviceOn;
        positions->permission = c.permission;
        positions->fixTakes = c.fixTakes;
        positions->fix = c.hasFix ? std::optional(DevicePosition{kColomboLatitude, kColomboLongitude}) : std::nullopt;
        resolver->place = c.hasPlace ? std::optional(ResolvedDesktopPlace{"Colombo District", "Sri Lanka", "LK"})
                                     : std::nullopt;
        resolver->fail = c.resolverFails;
        EXPECT_EQ(detect().has_value(), c.offered);
        EXPECT_EQ(positions->permissionRequests, 0) << "detection never asks for the permission";
    }
}

TEST_F(AutoLocationTest, ApplyingStoresThePlaceItsZoneAndDropsItsStaleDays)
{
    backend.seed("city_zone_map", QJsonArray{QJsonObject{{"city_name", "Colombo District"}, {"zone_id", 1}},
                                             QJsonObject{{"city_name", "Kandy District"}, {"zone_id", 7}}});
    const struct {
        const char *city;
        const char *country;
        bool backendUp;
        // The zone expected afterwards; none means the key must be gone, not left at its old
        // value.
        std::optional<qint64> zone;
        bool daysCleared;
    } cases[] = {
        {"Colombo District", "Sri Lanka", true, 1, false},
        {"Matara District", "Sri Lanka", true, std::nullopt, false}, // not in the zone table
        {"Colombo District", "Sri Lanka", false, std::nullopt, false},
        {"Kandy District", "sri lanka", true, 7, true}, // calculated days: they depend on the position
        {"Paris", "France", true, std::nullopt, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.city) + ", " + c.country + (c.backendUp ? "" : ", backend down"));
        preferences->clear();
        // Forgetting the earlier lookups here lets the check after the loop speak for the last
        // case alone.
        backend.clearRequests();
        if (!c.backendUp)
            BackendClient::instance().resetForTests();
        // Zone 5 is not among the seeded ids, so an old zone that survives is caught in every
        // case, also where the lookup finds nothing or the backend is down.
        preferences->setInt("prayer_zone_id", 5);
        const QString city = c.city;
        // Days cached for the old coordinates, today and well ahead, and another city's.
        const QStringList ownDays{city + "_2026-03-01", city + "_2026-03-02", city + "_2026-03-14"};
        // Only the presence of these keys is checked later, not their content. The other city's
        // key shows that clearing goes by city and does not empty the whole cache.
        for (const QString &key : ownDays + QStringList{"Elsewhere_2026-03-01"})
            preferences->setString(key, R"({"fajr":"05:00"})");

        // The coordinates are the same for every city, as the test checks where they are stored
        // and not whether they fit the place.
        const DetectedLocationChange change{c.city, c.country, 6.05, 80.22};
        runTask(repository.applyLocationChange(change));

        EXPECT_EQ(preferences->getString("user_city"), c.city);
        EXPECT_EQ(preferences->getString("user_country"), c.country);
        // One latitude must reach four keys: the current city's, the one named after city and
        // country, the user's, and the last applied position that later detections measure from.
        for (const QString &key : {QString("city_lat"), "city_lat_" + city + "_" + c.country, QString("user_latitude"),
                                   QString("auto_loc_last_lat")})
            EXPECT_EQ(preferences->getDouble(key), 6.05) << key.toStdString();
        for (const QString &key : {QString("city_lng"), "city_lng_" + city + "_" + c.country, QString("user_longitude"),
                                   QString("auto_loc_last_lng")})
            EXPECT_EQ(preferences->getDouble(key), 80.22) << key.toStdString();
        EXPECT_EQ(preferences->getInt("prayer_zone_id"), c.zone);
        for (const QString &key : ownDays)
            EXPECT_EQ(preferences->containsKey(key), !c.daysCleared) << key.toStdString();
        EXPECT_TRUE(preferences->containsKey("Elsewhere_2026-03-01"));

        if (!c.backendUp)
            BackendClient::instance().initialize(backend.url(), backend.anonKey());
    }
    // This relies on France being the last case: requests are cleared at the start of each pass,
    // so a row added after it would change what is checked.
    EXPECT_TRUE(backend.requestsTo("/rest/v1/city_zone_map").isEmpty()) << "France asks for no zone";
}

// A day loaded while the zone lookup is on its way must not pair the new
// district with the old zone: it would cache the old zone's times under the
// new district's key.
TEST_F(AutoLocationTest, TheCityAndItsZoneAreWrittenTogetherAfterTheLookup)
{
    backend.seed("city_zone_map", QJsonArray{QJsonObject{{"city_name", "Kandy District"}, {"zone_id", 7}}});
    preferences->setString("user_city", "Colombo District");
    preferences->setString("user_country", "Sri Lanka");
    preferences->setInt("prayer_zone_id", 1);

    // A QCoro task starts running when called and stops at its first wait. No event loop turns
    // before the checks below, so they see the preferences exactly as they are during the lookup.
    QCoro::Task<> applying = repository.applyLocationChange({"Kandy District", "Sri Lanka", 7.29, 80.63});
    EXPECT_FALSE(applying.isReady()) << "the lookup waits for the backend";
    EXPECT_EQ(preferences->getString("user_city"), "Colombo District");
    EXPECT_EQ(preferences->getInt("prayer_zone_id"), 1);

    runTask(std::move(applying));
    EXPECT_EQ(preferences->getString("user_city"), "Kandy District");
    EXPECT_EQ(preferences->getInt("prayer_zone_id"), 7);
}

// A located city takes its country's own method as a city picked from the
// list does: Karachi's, chosen in Pakistan, does not follow the user to
// France or Sri Lanka; a move within the country keeps the user's choice.
TEST_F(AutoLocationTest, ALocatedCityInAnotherCountryTakesThatCountrysMethod)
{
    // The stored choice and the method in effect are checked apart. With no stored value the
    // method follows from the new country, 12 or 3 here; in Lahore the key itself must survive,
    // even though "pakistan" is written in lower case.
    const struct {
        DetectedLocationChange change;
        std::optional<qint64> storedAfter;
        int methodAfter;
    } cases[] = {
        {{"Paris", "France", 48.86, 2.35}, std::nullopt, 12},
        {{"Colombo District", "Sri Lanka", kColomboLatitude, kColomboLongitude}, std::nullopt, 3},
        {{"Lahore", "pakistan", 31.55, 74.34}, 1, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.change.city.toStdString());
        preferences->clear();
        preferences->setString("user_city", "Karachi");
        preferences->setString("user_country", "Pakistan");
        preferences->setInt("prayer_calculation_method", 1);
        runTask(repository.applyLocationChange(c.change));
        EXPECT_EQ(preferences->getInt("prayer_calculation_method"), c.storedAfter);
        EXPECT_EQ(StoredPlaceCalculation::methodOf(*preferences), c.methodAfter);
    }
}

TEST_F(AutoLocationTest, AfterApplyingOnlyAMoveOf25KmOrMoreIsOfferedAgain)
{
    preferences->setString("user_city", "Colombo District");
    preferences->setString("user_country", "Sri Lanka");
    const auto first = detect();
    ASSERT_TRUE(first) << "the first detection is offered even in the chosen city";
    runTask(repository.applyLocationChange(*first));

    positions->fix = DevicePosition{kColomboLatitude + 10 / kKmPerDegree, kColomboLongitude};
    EXPECT_FALSE(detect());
    // Distance counts from the applied position, not from the last fix seen. Measured from the 10
    // km fix this would be a move of only 20 km and would not be offered.
    positions->fix = DevicePosition{kColomboLatitude + 30 / kKmPerDegree, kColomboLongitude};
    EXPECT_TRUE(detect());
}
