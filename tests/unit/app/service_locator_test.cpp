/*
 * Checks what registerDependencies puts into a ServiceLocator: which types resolve to one object,
 * which are built anew, which need a name, and how the edition changes the smart reminders. The
 * fixture runs the registration coroutine on a fresh locator before each of its tests, which then
 * look types up and compare the returned pointers or the objects' settings. The last test
 * registers a single type by hand to check lazy building and the refusal of a second registration.
 * The edition is shared state outside the locator, so it has to be put back to Desktop after a
 * change.
 */
#include <QCoroTask>
#include <gtest/gtest.h>

#include "app/app_edition.h"
#include "app/register_dependencies.h"
#include "data/repositories/achievement_checker.h"
#include "data/repositories/achievement_notification_repository.h"
#include "data/repositories/activity_tracker_repository.h"
#include "data/repositories/auto_location_repository.h"
#include "data/repositories/bookmark_repository.h"
#include "data/repositories/social/buddy_repository.h"
#include "data/repositories/social/community_repository.h"
#include "data/repositories/cycle_tracking_repository.h"
#include "data/repositories/dua_repository.h"
#include "data/repositories/social/family_repository.h"
#include "data/repositories/iqamah_repository.h"
#include "data/repositories/places/nearby_masjids_repository.h"
#include "data/repositories/notification_settings_repository.h"
#include "data/repositories/permission_repository.h"
#include "data/repositories/prayer_times_repository.h"
#include "data/repositories/prayer_window_repository.h"
#include "data/repositories/quran/quran_reading_repository.h"
#include "data/repositories/quran/quran_repository.h"
#include "data/repositories/smart_reminder_repository.h"
#include "data/repositories/streak_repository.h"
#include "data/repositories/tasbih_repository.h"
#include "data/repositories/travel/travel_mode_repository.h"
#include "data/services/auth/connectivity_service.h"
#include "data/services/calendar/ics_busy_time_source.h"
#include "data/services/content_pack_service.h"
#include "data/services/notifications/notification_service.h"
#include "data/services/quran/quran_audio_player.h"
#include "data/services/quran/quran_font_loader.h"
#include "data/services/quran/reference/quran_reference_service.h"
#include "data/services/quran/quran_tafsir_service.h"
#include "data/services/url_launcher.h"
#include "data/services/user_profile_service.h"
#include "data/services/widgets/prayer_sync_monitor_service.h"
#include "data/services/widgets/widget_storage.h"
#include "task_wait.h"
#include "utils/service_locator.h"

namespace {

class ServiceLocatorTest : public testing::Test {
protected:
    // Registration is a coroutine, so SetUp blocks until it has finished; a lookup before that
    // could find a type not yet registered.
    void SetUp() override { QCoro::waitFor(registerDependencies(locator)); }
    void TearDown() override { setCurrentEdition(Edition::Desktop); }
    ServiceLocator locator;
};

template <typename T>
void expectSameObject(ServiceLocator &locator)
{
    // Both returned pointers live until the comparison is done, so two separate objects could not
    // pass by reusing one address. The type name is printed because every instantiation fails on
    // this same line.
    EXPECT_EQ(locator.get<T>(), locator.get<T>()) << typeid(T).name();
}

// The fold makes one call per type, from left to right. The check inside is an EXPECT, so one
// failing type does not hide the ones after it.
template <typename... T>
void expectSameObjectOnEveryLookup(ServiceLocator &locator)
{
    (expectSameObject<T>(locator), ...);
}

} // namespace

TEST_F(ServiceLocatorTest, EveryTypeButTheAudioPlayerIsOneObject)
{
    // The list is kept by hand: a newly registered singleton is covered only once it is added
    // here.
    expectSameObjectOnEveryLookup<
        QuranReadingLocalStorage, QuranReadingRepository, TasbihLocalStorage, TasbihRepository, IqamahLocalStorage,
        IqamahRepository, BookmarkLocalStorage, BookmarkRepository, CycleLocalStorage, CycleTrackingRepository,
        TravelModeLocalStorage, TravelModeRepository, NearbyMasjidsRepository, CommunityRepository, BuddyRepository,
        FamilyRepository, PrayerTimesRepository, PrayerWindowRepository, AutoLocationRepository, PermissionRepository,
        StreakRepository, ActivityTrackerRepository, AchievementNotificationRepository, NotificationSettingsRepository,
        IcsBusyTimeSource, SmartReminderRepository, QuranFontLoader, QuranReferenceService, QuranTafsirService,
        DuaRepository, QuranRepository, UserProfileService, NotificationService, WidgetStorage,
        PrayerSyncMonitorService, ConnectivityService, UrlLauncher, AchievementChecker>(locator);

    // The player is the exception: each lookup builds a new one, so two users never control the
    // same playback object.
    EXPECT_NE(locator.get<QuranAudioPlayer>(), locator.get<QuranAudioPlayer>());
    // The locator has to hand out the loader's own static instance, or code using instance() and
    // code using the locator would work on different objects.
    EXPECT_EQ(locator.get<QuranFontLoader>().get(), &QuranFontLoader::instance());
    // One object is reachable under two types. The cast comes before the comparison because a
    // pointer to the AchievementChecker part may hold another address than the StreakRepository
    // pointer.
    EXPECT_EQ(locator.get<AchievementChecker>().get(),
              static_cast<AchievementChecker *>(locator.get<StreakRepository>().get()));
}

TEST_F(ServiceLocatorTest, TheTwoContentPacksAreDistinctAndNamed)
{
    // Both packs have the same C++ type, so the name is the only thing that tells the two
    // registrations apart.
    auto duas = locator.get<ContentPackService>("duasPack");
    auto quran = locator.get<ContentPackService>("quranPack");
    EXPECT_NE(duas, quran);
    EXPECT_EQ(duas->descriptor(), (ContentPackDescriptor{"duas", "assets/content_packs/duas.sqlite", "duas.sqlite"}));
    EXPECT_EQ(quran->descriptor(), (ContentPackDescriptor{"quran", "assets/content_packs/quran.sqlite", "quran.sqlite"}));
    // A named registration does not answer for the unnamed key: asking without a name throws
    // instead of picking one of the two packs.
    EXPECT_FALSE(locator.isRegistered<ContentPackService>());
    EXPECT_THROW(locator.get<ContentPackService>(), ServiceLocatorError);
}

TEST_F(ServiceLocatorTest, CoordinateUsersDoNotShareTheirResolver)
{
    EXPECT_NE(locator.get<PrayerTimesRepository>()->coordinateResolver(),
              locator.get<AutoLocationRepository>()->coordinateResolver());
}

TEST_F(ServiceLocatorTest, DesktopSmartRemindersSeeNoRestDaysAndNoMarks)
{
    auto reminders = locator.get<SmartReminderRepository>();
    // Both are callables that may be empty, and the next lines call them, so the test has to stop
    // here if one is missing.
    ASSERT_TRUE(reminders->cycleDayTest() && reminders->completionLookup());
    const QDateTime day(QDate(2026, 3, 1), QTime(0, 0));
    EXPECT_FALSE(runTask(reminders->cycleDayTest()(day)));
    EXPECT_TRUE(runTask(reminders->completionLookup()(day)).isEmpty());
    // Taking the address makes a wrong type give a null pointer that the check can report; a cast
    // of the reference would throw instead.
    EXPECT_NE(dynamic_cast<IcsBusyTimeSource *>(&reminders->busyTimeSource()), nullptr);
}

// This is a plain TEST because the fixture would already have registered everything before the
// body could choose the phone edition. The edition has to be set before registerDependencies runs.
TEST(ServiceLocator, PhoneSmartRemindersUseTheirOwnDefaults)
{
    setCurrentEdition(Edition::Phone);
    ServiceLocator locator;
    QCoro::waitFor(registerDependencies(locator));
    auto reminders = locator.get<SmartReminderRepository>();
    EXPECT_FALSE(reminders->cycleDayTest());
    EXPECT_FALSE(reminders->completionLookup());
    EXPECT_NE(dynamic_cast<UnsupportedBusyTimeSource *>(&reminders->busyTimeSource()), nullptr);
    // No TearDown does this here. The checks above are EXPECTs, so a failed one still reaches this
    // line and later tests start from Desktop.
    setCurrentEdition(Edition::Desktop);
}

TEST(ServiceLocator, AKeyIsRegisteredOnceAndBuiltLazily)
{
    ServiceLocator locator;
    int built = 0;
    locator.registerLazySingleton<StreakRepository>([&] {
        ++built;
        return std::make_shared<StreakRepository>();
    });
    EXPECT_EQ(built, 0);
    // A second registration of the same type throws rather than replacing the first; the counter
    // reaching 1 below shows that the first factory is still the one in use.
    EXPECT_THROW(locator.registerLazySingleton<StreakRepository>([] { return std::make_shared<StreakRepository>(); }),
                 ServiceLocatorError);
    locator.get<StreakRepository>();
    locator.get<StreakRepository>();
    // Two lookups ran the factory once, the first of them building the object and the second
    // reusing it.
    EXPECT_EQ(built, 1);
}
