/*
 * Fills a service locator with the application's services. Nearly all are registered as factories
 * that look up what they need when they run, so the order of the registrations hardly matters, but
 * the locator must outlive them. Factories also read the edition, the configuration and the data
 * folder at that moment. The hook for changed prayer marks and the settings at the end are the
 * exception: they are applied during the call, so the edition and the configuration must be in
 * place before it. Bootstrap sets both first.
 */
#include "app/register_dependencies.h"

#include "app/app_edition.h"
#include "utils/env_config.h"
#include "app/widget_refresh_entry.h"
#include "asset_bundle/asset_bundle.h"
#include "data/repositories/achievement_checker.h"
#include "data/repositories/achievement_notification_repository.h"
#include "data/repositories/activity_tracker_repository.h"
#include "data/repositories/auto_location_repository.h"
#include "data/repositories/bookmark_repository.h"
#include "data/repositories/social/buddy_repository.h"
#include "data/services/geo/qt_position_source.h"
#include "data/services/permissions/local_permission_facility.h"
#include "ui/features/social/services/contact_picker.h"
#include "ui/features/social/view_models/contact_actions.h"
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
#include "data/repositories/quran/quran_repository.h"
#include "data/repositories/quran/quran_reading_repository.h"
#include "data/repositories/smart_reminder_repository.h"
#include "data/repositories/streak_repository.h"
#include "data/repositories/tasbih_repository.h"
#include "data/repositories/travel/travel_mode_repository.h"
#include "data/services/geo/geocoder.h"
#include "data/services/auth/connectivity_service.h"
#include "data/services/auth/google_sign_in_client.h"
#include "data/services/calendar/ics_busy_time_source.h"
#include "data/services/content_pack_service.h"
#include "data/services/notifications/background_refresh.h"
#include "data/services/notifications/local_scheduled_notifications.h"
#include "data/services/notifications/notification_service.h"
#include "data/services/windows_alerts/dbus_toast_sink.h"
#include "data/services/phone/app_lifecycle.h"
#include "data/services/phone/background_tasks.h"
#include "data/services/phone/haptics.h"
#include "data/services/phone/push_messaging.h"
#include "data/services/phone/system_chrome.h"
#include "data/services/quran/audio/qt_audio_backend.h"
#include "data/services/sensors/qt_sensor_sources.h"
#include "data/services/quran/quran_audio_player.h"
#include "data/services/quran/mushaf_page_drawings.h"
#include "data/services/quran/quran_font_loader.h"
#include "data/services/quran/reference/quran_reference_service.h"
#include "data/services/quran/quran_tafsir_service.h"
#include "data/services/url_launcher.h"
#include "data/services/user_profile_service.h"
#include "data/services/widgets/local_widget_storage.h"
#include "data/services/widgets/prayer_sync_monitor_service.h"
#include "data/services/widgets/prayer_widget_sync.h"
#include "data/services/widgets/prayer_widget_sync_service.h"
#include "data/services/widgets/widget_storage.h"
#include "data/services/sharing/share_signature.h"
#include "screens/search_sources.h"
#include "ui/core/app_fonts.h"
#include "ui/features/content/services/hadith_reads.h"
#include "paths/app_directories.h"
#include "ui/core/safe_area.h"
#include "ui/features/content/view_models/phone_library_home_navigator.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"
#include "utils/shared_stores.h"

namespace {

// For a type that needs nothing from the locator: T is made with its default constructor. The name
// tells apart several registrations of one type; left out, it is the empty string.
template <typename T>
void lazy(ServiceLocator &locator, const QString &name = {})
{
    locator.registerLazySingleton<T>([]() { return std::make_shared<T>(); }, name);
}

// For a repository over one storage object. The storage is looked up when T is built, so it may be
// registered after T, but it must be there by the first request for T.
template <typename T, typename Storage>
void lazyOver(ServiceLocator &locator)
{
    locator.registerLazySingleton<T>([l = &locator]() { return std::make_shared<T>(l->get<Storage>()); });
}

// Reads the shared configuration anew at each call. A service built from the result keeps the
// values of the moment it was built, and a later change of the configuration does not reach it.
QuranSources configuredQuranSources()
{
    return QuranSources::fromEntries([](const QString &key) { return EnvConfig::shared().get(key); });
}

// Takes the bundle that is shared at the time of the call, so AssetBundle::setShared must have run
// before the first request for a repository that uses a resolver. AppLauncher::prepare does this
// before it creates the Bootstrap.
std::shared_ptr<DesktopCoordinateResolver> newCoordinateResolver()
{
    return std::make_shared<DesktopCoordinateResolver>(AssetBundle::shared());
}

// The phone's system facilities as this machine stands in for them. The
// desktop edition never asks for them.
void registerPhoneStandIns(ServiceLocator &locator)
{
    // The entries a widget host or the scheduler starts by name register
    // with the tasks where they are created.
    locator.registerLazySingleton<BackgroundTasks>([l = &locator]() {
        // Held as the concrete type until both entries are registered, so nobody can get the tasks
        // from the locator without them.
        auto tasks = std::make_shared<LocalBackgroundTasks>();
        registerWidgetRefresh(*tasks);
        // Passed as a function instead of a finished context: this factory itself then asks for
        // neither the notifications nor the widget storage, and each call of the function takes
        // the services as they are at that time.
        callbackDispatcher(*tasks, [l]() {
            BackgroundRefreshContext context;
            // A plain pointer that owns nothing; the shared preferences must outlive every use of
            // the context.
            context.preferences = &sharedPreferences();
            context.notifications = l->get<NotificationService>();
            context.storage = l->get<WidgetStorage>();
            return context;
        });
        return tasks;
    });
    locator.registerLazySingleton<Haptics>([]() { return std::make_shared<RecordedHaptics>(); });
    locator.registerLazySingleton<PositionSource>([]() { return devicePositionSource(); });
    // The permission repository and the contact picker call devicePermissionFacility() themselves,
    // so replacing this registration does not change what those two use.
    locator.registerLazySingleton<PermissionFacility>([]() { return devicePermissionFacility(); });
    locator.registerLazySingleton<HeadingSource>([]() { return std::make_shared<QtHeadingSource>(); });
    locator.registerLazySingleton<TiltSource>([]() { return std::make_shared<QtTiltSource>(); });
    locator.registerLazySingleton<SafeArea>([]() { return std::make_shared<WindowSafeArea>(); });
    locator.registerLazySingleton<SystemChrome>([]() { return std::make_shared<RecordedSystemChrome>(); });
}

// The phone's plan of local notifications over the local-notification
// client; on the desktop the client does nothing.
void registerPhoneNotifications(ServiceLocator &locator)
{
    ServiceLocator *const sl = &locator;
    // The return type is spelled out because the branches return pointers to different classes,
    // from which a lambda cannot deduce one type. The edition is read when the client is first
    // built, and the singleton then keeps that choice.
    sl->registerLazySingleton<LocalNotificationClient>([]() -> std::shared_ptr<LocalNotificationClient> {
        if (isDesktopEdition())
            return std::make_shared<InertNotificationClient>();
        // The folder is the one set by the time the client is built. Bootstrap::openStores sets it
        // before the registration, and it may be the temporary copy that stands in for an
        // unwritable data folder.
        return std::make_shared<LocalScheduledNotifications>(AppDirectories::documents(),
                                                             std::make_shared<DbusToastSink>(),
                                                             SystemClock::instance(), QtTimerDriver::instance());
    });
    sl->registerLazySingleton<NotificationService>([sl]() {
        NotificationService::Dependencies deps;
        deps.client = sl->get<LocalNotificationClient>();
        deps.settings = sl->get<NotificationSettingsRepository>();
        deps.windows = sl->get<PrayerWindowRepository>();
        // The desktop's service ends here: the smart reminders and the functions set below keep
        // the defaults of Dependencies.
        if (isDesktopEdition())
            return std::make_shared<NotificationService>(std::move(deps));
        // Fetched at once, like the client, settings and windows above, so building the
        // notification service builds these too. They must not ask for the notification service
        // while they are being built.
        deps.smartReminders = sl->get<SmartReminderRepository>();
        // This function and the ones below look up their service only when called. That matters
        // most for the iqamah repository, which calls back into the notification service: if each
        // fetched the other while being built, neither could be finished.
        deps.streakTrackingEnabled = [sl]() { return sl->get<UserProfileService>()->isStreakTrackingEnabled(); };
        deps.markPrayer = [sl](QString prayer) { return sl->get<StreakRepository>()->markPrayerCompleted(prayer); };
        deps.syncWidget = [sl]() { return sl->get<PrayerWidgetSyncService>()->syncToWidget(); };
        deps.iqamahAlerts = [sl](QList<IqamahAdhan> adhans) {
            return sl->get<IqamahRepository>()->scheduleIqamahNotifications(adhans);
        };
        return std::make_shared<NotificationService>(std::move(deps));
    });
}

} // namespace

// Does all its work without suspending, as nothing in it is awaited. The locator is kept by
// address in the factories, so it must neither move nor go away while they can still run.
QCoro::Task<> registerDependencies(ServiceLocator &locator)
{
    // Factories keep a pointer to the locator: they run long after this returns.
    ServiceLocator *const sl = &locator;

    // The storage classes are registered in their own right, so whoever else asks for one shares
    // the instance its repository uses.
    lazy<QuranReadingLocalStorage>(*sl);
    sl->registerLazySingleton<QuranReadingRepository>([sl]() {
        return std::make_shared<QuranReadingRepository>(sl->get<QuranReadingLocalStorage>(), SystemClock::instance());
    });
    lazy<TasbihLocalStorage>(*sl);
    lazyOver<TasbihRepository, TasbihLocalStorage>(*sl);
    lazy<IqamahLocalStorage>(*sl);
    sl->registerLazySingleton<IqamahRepository>([sl]() {
        // The desktop's repository is built without a function for scheduling notifications.
        if (isDesktopEdition())
            return std::make_shared<IqamahRepository>(sl->get<IqamahLocalStorage>());
        return std::make_shared<IqamahRepository>(
            sl->get<IqamahLocalStorage>(), [sl](QDateTime time, QString displayName, QString prayer) {
                // Looked up at the call and not captured, the other half of the loop with the
                // notification service: that service's iqamahAlerts calls this repository, which
                // calls scheduleIqamahNotification for its alerts.
                return sl->get<NotificationService>()->scheduleIqamahNotification(time, displayName, prayer);
            });
    });
    lazy<BookmarkLocalStorage>(*sl);
    lazyOver<BookmarkRepository, BookmarkLocalStorage>(*sl);
    lazy<CycleLocalStorage>(*sl);
    lazyOver<CycleTrackingRepository, CycleLocalStorage>(*sl);
    lazy<TravelModeLocalStorage>(*sl);
    lazyOver<TravelModeRepository, TravelModeLocalStorage>(*sl);
    sl->registerLazySingleton<Geocoder>([]() -> std::shared_ptr<Geocoder> { return std::make_shared<LocalGeocoder>(); });
    lazy<NearbyMasjidsRepository>(*sl);
    lazy<CommunityRepository>(*sl);
    lazy<BuddyRepository>(*sl);
    lazy<FamilyRepository>(*sl);
    // The two coordinate users get separate resolvers on purpose: each keeps
    // its own loaded tables.
    sl->registerLazySingleton<PrayerTimesRepository>(
        []() { return std::make_shared<PrayerTimesRepository>(newCoordinateResolver()); });
    lazy<PrayerWindowRepository>(*sl);
    sl->registerLazySingleton<AutoLocationRepository>(
        []() { return std::make_shared<AutoLocationRepository>(newCoordinateResolver()); });
    sl->registerLazySingleton<PermissionRepository>([sl]() {
        if (isDesktopEdition())
            return std::make_shared<PermissionRepository>();
        // The notification service asks the system; the stand-in facility
        // keeps the phone's answer, which is a grant.
        return std::make_shared<PermissionRepository>(devicePositionSource(), devicePermissionFacility(),
                                                      [sl]() -> QCoro::Task<> {
                                                          // The captured sl is used only here, before the
                                                          // first suspension. The captures of a coroutine
                                                          // lambda live in the lambda object and not in the
                                                          // coroutine's frame, so using sl after a co_await
                                                          // would need that object to be still alive. The task
                                                          // has a name of its own for the compiler reason
                                                          // given in Bootstrap::_prepare.
                                                          QCoro::Task<> asking = sl->get<NotificationService>()->requestExactAlarms();
                                                          co_await std::move(asking);
                                                          // Asked second: if the notification service's
                                                          // request throws, the facility is not asked at all.
                                                          // The status it returns is not used; awaiting it
                                                          // only makes sure the request has ended before this
                                                          // function does.
                                                          QCoro::Task<PermissionStatus> granting =
                                                              devicePermissionFacility()->request(AppPermission::ExactAlarm);
                                                          co_await std::move(granting);
                                                      });
    });
    lazy<StreakRepository>(*sl);
    // The counters' re-check is the streak repository's achievement check.
    sl->registerLazySingleton<AchievementChecker>([sl]() { return sl->get<StreakRepository>(); });
    lazy<ActivityTrackerRepository>(*sl);
    lazy<AchievementNotificationRepository>(*sl);
    lazy<UserProfileService>(*sl);
    sl->registerLazySingleton<ConnectivityService>([]() { return std::make_shared<QtConnectivityService>(); });
    sl->registerLazySingleton<GoogleSignInClient>([]() { return std::make_shared<LocalGoogleSignInClient>(); });
    sl->registerLazySingleton<UrlLauncher>([]() { return std::make_shared<DesktopUrlLauncher>(); });
    registerPhoneNotifications(*sl);
    sl->registerLazySingleton<WidgetStorage>([]() -> std::shared_ptr<WidgetStorage> {
        // Windows has no home-screen widget bridge: every widget call fails.
        if (isDesktopEdition())
            return std::make_shared<UnavailableWidgetStorage>();
        // The same folder as the scheduled notifications use, again as it stands when the storage
        // is first built.
        return std::make_shared<LocalWidgetStorage>(AppDirectories::documents());
    });
    registerPhoneStandIns(*sl);
    sl->registerLazySingleton<PrayerWidgetSyncService>([sl]() {
        return std::make_shared<PrayerWidgetSync>(sl->get<WidgetStorage>(), sl->get<StreakRepository>(),
                                                  sl->get<PrayerWindowRepository>());
    });
    // On the phone every change of the marks reaches the home-screen
    // widgets, whichever screen made it; otherwise the next import of the
    // widget's marks would take the widget's older flags for new ones. The
    // hook is process-wide, so only the process's own locator sets it (a
    // locator of shorter life would leave it pointing at nothing).
    if (isDesktopEdition()) {
        // An empty hook removes one that an earlier registration for the phone may have left in
        // this process. Unlike the phone's branch, this one acts for any locator.
        StreakRepository::setMarksChangedHook({});
    } else if (sl == &::sl) {
        // Captures nothing and reaches the process's locator by its global name; the :: is needed
        // because the local pointer sl hides it.
        StreakRepository::setMarksChangedHook([]() {
            // Checked again at each change, because the hook stays set if the current edition is
            // switched later without another registration.
            if (isDesktopEdition())
                return;
            // The lookup and the call of syncToWidget() run before spawnGuarded receives a task,
            // so an exception from either would pass it by; the outer guard is there for that
            // step. The sync is not awaited, so the change of the mark does not wait for the
            // widgets.
            runGuarded(QStringLiteral("widget sync after a mark"), []() {
                spawnGuarded(QStringLiteral("widget sync after a mark"),
                             ::sl.get<PrayerWidgetSyncService>()->syncToWidget());
            });
        });
    }
    sl->registerLazySingleton<PrayerSyncMonitorService>([sl]() {
        // Registered a few lines above, so the monitor gets null only if the sync has been taken
        // out of the locator by the time this runs.
        auto widgetSync =
            sl->isRegistered<PrayerWidgetSyncService>() ? sl->get<PrayerWidgetSyncService>() : nullptr;
        return std::make_shared<PrayerSyncMonitorService>(sl->get<WidgetStorage>(), std::move(widgetSync),
                                                          sl->get<StreakRepository>());
    });
    // Registered after the notification service that needs it. This works because that service's
    // factory asks for the settings only when it runs.
    lazy<NotificationSettingsRepository>(*sl);
    sl->registerLazySingleton<AppLifecycle>([]() { return std::make_shared<LocalAppLifecycle>(); });
    sl->registerLazySingleton<PushMessaging>([]() { return std::make_shared<LocalPushMessaging>(); });
    sl->registerLazySingleton<IcsBusyTimeSource>(
        []() { return std::make_shared<IcsBusyTimeSource>(createCalendarLinkStore()); });
    sl->registerLazySingleton<SmartReminderRepository>([sl]() {
        if (isDesktopEdition()) {
            // The desktop has neither rest-day nor completion data for the
            // planner: no day is a rest day and no prayer is marked.
            return std::make_shared<SmartReminderRepository>(
                sl->get<IcsBusyTimeSource>(), [](QDateTime) -> QCoro::Task<bool> { co_return false; },
                [](QDateTime) -> QCoro::Task<QMap<QString, bool>> { co_return QMap<QString, bool>(); });
        }
        // The phone reads no calendar links here: the IcsBusyTimeSource registered above is asked
        // for by the desktop's branch alone. The two functions about days are left to the
        // repository's defaults.
        return std::make_shared<SmartReminderRepository>(std::make_shared<UnsupportedBusyTimeSource>());
    });
    // The locator hands out the loader's own single instance, never a copy.
    sl->registerLazySingleton<QuranFontLoader>([]() {
        QuranFontLoader &loader = QuranFontLoader::instance();
        // Happens only when the loader is first asked for through the locator. Code that goes
        // straight to QuranFontLoader::instance() before that does not get this configuration.
        loader.configure(configuredQuranSources(), AppFonts::quran());
        // The deleter does nothing because the loader is not the pointer's to free: when the
        // locator lets go of it, the instance lives on. A default deleter would destroy an object
        // it does not own.
        return std::shared_ptr<QuranFontLoader>(&loader, [](QuranFontLoader *) {});
    });
    lazy<QuranReferenceService>(*sl);
    sl->registerLazySingleton<QuranTafsirService>(
        []() { return std::make_shared<QuranTafsirService>(configuredQuranSources()); });
    // A plain player per screen that plays a file or a clip of its own.
    sl->registerFactory<AudioBackend>(
        []() { return std::make_shared<QtAudioBackend>(configuredQuranSources().allowLoopbackHttp); });
    // A factory, so each request makes a new player with a backend of its own. The caller has to
    // keep the pointer, since asking again gives a different player. The backend is made here
    // directly, so replacing the AudioBackend registration does not affect these players.
    sl->registerFactory<QuranAudioPlayer>(
        []() {
            // Plain http reaches a loopback host only where the Quran sources allow it (local fixtures).
            return std::make_shared<QuranAudioPlayer>(
                std::make_shared<QtAudioBackend>(configuredQuranSources().allowLoopbackHttp));
        });
    // The type is registered twice and only the name tells the packs apart. Bootstrap uses the
    // same two names to make the packs ready, and duasPack again for the update check, so a
    // renamed pack must be renamed there too.
    sl->registerLazySingleton<ContentPackService>(
        []() {
            ContentPackOptions options;
            // The function is named directly instead of going through a DuaRepository object,
            // because that repository is itself built from this service. The Quran pack below is
            // made with the service's default options.
            options.verify = &DuaRepository::checkPack;
            return std::make_shared<ContentPackService>(
                ContentPackDescriptor{QStringLiteral("duas"), QStringLiteral("assets/content_packs/duas.sqlite"),
                                      QStringLiteral("duas.sqlite")},
                options);
        },
        QStringLiteral("duasPack"));
    sl->registerLazySingleton<ContentPackService>(
        []() {
            return std::make_shared<ContentPackService>(ContentPackDescriptor{
                QStringLiteral("quran"), QStringLiteral("assets/content_packs/quran.sqlite"), QStringLiteral("quran.sqlite")});
        },
        QStringLiteral("quranPack"));
    // Building the repository does not wait for its pack. Bootstrap awaits ensureReady()
    // separately and goes on with the start when that fails, so a repository can exist over a pack
    // that never became ready.
    sl->registerLazySingleton<DuaRepository>(
        [sl]() { return std::make_shared<DuaRepository>(sl->get<ContentPackService>(QStringLiteral("duasPack"))); });
    sl->registerLazySingleton<MushafPageDrawings>(
        []() { return std::make_shared<MushafPageDrawings>(configuredQuranSources()); });
    sl->registerLazySingleton<QuranRepository>([sl]() {
        // Combines the named pack with the sources as configured when the repository is first
        // built; as with the duas, nothing here checks that the pack is ready.
        return std::make_shared<QuranRepository>(sl->get<ContentPackService>(QStringLiteral("quranPack")),
                                                 configuredQuranSources());
    });
    sl->registerLazySingleton<SearchSources>([]() { return std::make_shared<SearchSources>(SearchSources::standard()); });
    sl->registerLazySingleton<LibraryHomeNavigator>(
        [sl]() { return std::make_shared<PhoneLibraryHomeNavigator>(sl->get<Haptics>()); });
    sl->registerLazySingleton<ContactPicker>(
        []() { return std::make_shared<LocalContactPicker>(devicePermissionFacility()); });
    // Applied now and not in a factory, so EnvConfig::setShared must have run before; Bootstrap
    // shares an empty configuration when .env cannot be loaded. A missing key gives an empty
    // string, which also replaces a value set by an earlier registration.
    ContactActions::setClickToChatBase(EnvConfig::shared().get(QStringLiteral("CLICK_TO_CHAT_URL")).value_or(QString()));
    ShareSignature::setStoreListingUrl(EnvConfig::shared().get(QStringLiteral("STORE_LISTING_URL")).value_or(QString()));
    // Both entries are passed on without a fallback, so a missing key is left for
    // fromConfiguration to deal with.
    HadithSettings::setCurrent(HadithSettings::fromConfiguration(
        EnvConfig::shared().get(QStringLiteral("HADITH_FIXED_COLLECTIONS")),
        EnvConfig::shared().get(QStringLiteral("HADITH_COUNT_KEYS"))));
    // This is what makes the function a coroutine, as it awaits nothing: without it no task would
    // be returned to the caller.
    co_return;
}
