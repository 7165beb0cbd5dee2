/*
 * Exercises the travel repository against a real preferences file in a temporary folder and a
 * scripted position source. Home and madhab are written and read through the shared Preferences,
 * so the tests can look at the stored keys from the other side. The distance tests follow the
 * order home, service, permission, position, and check where the chain stops. A missing home, a
 * refusal or a timeout gives an empty result, while other position failures reach the caller as
 * exceptions.
 */
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "../prayer_day/location_fakes.h"
#include "data/repositories/travel/travel_mode_repository.h"
#include "preferences/preferences.h"
#include "task_wait.h"

namespace {

class TravelModeRepositoryTest : public testing::Test {
protected:
    // The local storage is built without arguments and finds its store through this shared
    // pointer, so it has to be set before a test body runs and cleared before the preferences
    // member is destroyed.
    void SetUp() override { Preferences::setShared(&preferences); }
    void TearDown() override { Preferences::setShared(nullptr); }

    // Must stay above preferences, whose initializer takes its file path from this folder.
    QTemporaryDir folder;
    Preferences preferences{folder.filePath("preferences.sqlite")};
    // Shared with the repository, so a test can change the service, permission and fix after the
    // repository is built.
    std::shared_ptr<FakePositionSource> positions = std::make_shared<FakePositionSource>();
    TravelModeRepository repository{std::make_shared<TravelModeLocalStorage>(), positions};
};

TEST_F(TravelModeRepositoryTest, HomeNeedsBothCoordinatesAndLabelDefaultsToEmpty)
{
    EXPECT_EQ(runTask(repository.getHomeLocation()), std::nullopt);
    // A latitude alone is no home. Once the longitude follows, the missing label reads as an empty
    // string.
    preferences.setDouble("travel_home_lat", 21.4);
    EXPECT_EQ(runTask(repository.getHomeLocation()), std::nullopt);
    preferences.setDouble("travel_home_lng", 39.8);
    EXPECT_EQ(runTask(repository.getHomeLocation()), (HomeLocation{21.4, 39.8, ""}));

    runTask(repository.setHomeLocation(6.9271, 79.8612, "Colombo"));
    EXPECT_EQ(preferences.getDouble("travel_home_lat"), 6.9271);
    EXPECT_EQ(preferences.getDouble("travel_home_lng"), 79.8612);
    EXPECT_EQ(preferences.getString("travel_home_label"), "Colombo");
    EXPECT_EQ(runTask(repository.getHomeLocation()), (HomeLocation{6.9271, 79.8612, "Colombo"}));
}

TEST_F(TravelModeRepositoryTest, MadhabDefaultsToShafiiAndIsReadBackUnchecked)
{
    EXPECT_EQ(runTask(repository.getMadhab()), "shafii");
    // The repository stores the id as given, so a value outside the four offered schools survives
    // the round trip.
    runTask(repository.setMadhab("zaydi"));
    EXPECT_EQ(preferences.getString("travel_madhab"), "zaydi");
    EXPECT_EQ(runTask(repository.getMadhab()), "zaydi");
}

TEST_F(TravelModeRepositoryTest, HaversineOnTheMeanRadius)
{
    EXPECT_DOUBLE_EQ(TravelModeRepository::_haversineKm(21.3891, 39.8579, 21.3891, 39.8579), 0.0);
    // One degree along a meridian is 6371 km × π / 180 ≈ 111.19 km.
    EXPECT_NEAR(TravelModeRepository::_haversineKm(10, 20, 11, 20), 111.19, 0.01);
}

TEST_F(TravelModeRepositoryTest, EightyOneKilometresForEveryMadhab)
{
    for (const char *madhab : {"hanafi", "shafii", "maliki", "hanbali", "zaydi"}) {
        SCOPED_TRACE(madhab);
        EXPECT_EQ(repository.checkQasrEligibility(madhab, 81.0), (TravelEligibility{true, 81.0}));
        EXPECT_EQ(repository.checkQasrEligibility(madhab, 80.99), (TravelEligibility{false, 81.0}));
        // NaN compares false with any threshold, so the check has to be phrased such that a false
        // comparison means not eligible.
        EXPECT_FALSE(repository.checkQasrEligibility(madhab, std::numeric_limits<double>::quiet_NaN()).eligible);
    }
}

TEST_F(TravelModeRepositoryTest, NoHomeAsksNeitherPermissionNorPosition)
{
    positions->failChecks = true; // a permission check would throw
    EXPECT_EQ(runTask(repository.getDistanceFromHome()), std::nullopt);
    EXPECT_EQ(positions->permissionRequests, 0);
    // No accuracy was recorded, so the source was not asked for a position either.
    EXPECT_FALSE(positions->askedAccuracy);
}

TEST_F(TravelModeRepositoryTest, DistanceFromHomeWhenPositionComes)
{
    runTask(repository.setHomeLocation(21.3891, 39.8579, "Makkah"));
    // One degree north of home, hence the same 111.19 km as above.
    positions->fix = DevicePosition{22.3891, 39.8579};
    const std::optional<double> distance = runTask(repository.getDistanceFromHome());
    ASSERT_TRUE(distance);
    EXPECT_NEAR(*distance, 111.19, 0.01);
    EXPECT_EQ(positions->askedTimeLimit, TravelModeRepository::kPositionTimeLimit);
}

TEST_F(TravelModeRepositoryTest, NoPositionGivesNoDistance)
{
    struct Case {
        const char *name;
        bool serviceOn;
        LocationPermission permission;
        LocationPermission answer;
        std::chrono::milliseconds fixTakes;
        // How often the user may be asked. A service that is off and a permanent denial must end
        // without a request, even where the scripted answer would have granted it; a plain denial
        // is asked about once.
        int expectedRequests;
    };
    using P = LocationPermission;
    // Short enough that the fix itself is not what fails in the first four cases; the last one
    // takes an hour and runs into the time limit.
    const std::chrono::milliseconds quick{300};
    const Case cases[] = {
        {"service off", false, P::WhileInUse, P::WhileInUse, quick, 0},
        {"denied, then refused", true, P::Denied, P::Denied, quick, 1},
        {"denied, then denied forever", true, P::Denied, P::DeniedForever, quick, 1},
        {"denied forever", true, P::DeniedForever, P::WhileInUse, quick, 0},
        {"silent service", true, P::WhileInUse, P::WhileInUse, std::chrono::hours(1), 0},
    };
    runTask(repository.setHomeLocation(21.3891, 39.8579, "Makkah"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        positions->serviceOn = c.serviceOn;
        positions->permission = c.permission;
        positions->answer = c.answer;
        positions->fixTakes = c.fixTakes;
        // The source is shared by all cases, so the counter starts again for each.
        positions->permissionRequests = 0;
        EXPECT_EQ(runTask(repository.getDistanceFromHome()), std::nullopt);
        EXPECT_EQ(positions->permissionRequests, c.expectedRequests);
    }
}

TEST_F(TravelModeRepositoryTest, OtherLocationFailuresPassToTheCaller)
{
    runTask(repository.setHomeLocation(21.3891, 39.8579, "Makkah"));
    // With permission in place but no fix to give, the source fails, and that error is passed on
    // instead of becoming an empty distance.
    positions->fix.reset();
    EXPECT_THROW(runTask(repository.getDistanceFromHome()), PositionError);
}

} // namespace
