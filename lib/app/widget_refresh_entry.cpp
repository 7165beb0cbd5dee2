/*
 * Prepares and runs a widget refresh as a background task. The registered task builds a context
 * first and hands it to the refresh pass only if that succeeds. Building it opens whichever shared
 * stores the process lacks, then tries the backend, then wires up the repositories, widget storage
 * and text sources. A store failure ends the task with false, while a backend failure is logged
 * and the pass still runs.
 */
#include "app/widget_refresh_entry.h"

#include "utils/env_config.h"
#include "asset_bundle/asset_bundle.h"
#include "backend/backend_client.h"
#include "box_store/box_store.h"
#include "data/app_stores.h"
#include "data/repositories/cycle_local_storage.h"
#include "data/repositories/cycle_tracking_repository.h"
#include "data/repositories/prayer_times_repository.h"
#include "data/repositories/prayer_window_repository.h"
#include "data/repositories/streak_repository.h"
#include "data/services/library/daily_content_service.h"
#include "data/services/library/supabase_daily_content_service.h"
#include "data/services/user_profile_service.h"
#include "data/services/phone/background_tasks.h"
#include "data/services/widgets/local_widget_storage.h"
#include "paths/app_directories.h"
#include "preferences/preferences.h"
#include "utils/crash_reporter.h"
#include "utils/debug_print.h"
#include "utils/edition.h"
#include "utils/service_locator.h"

namespace {

// Stores this process opened for a refresh; they stay open until it ends,
// like the ones start-up opens.
struct OwnStores {
    std::unique_ptr<BoxStore> boxes;
    std::unique_ptr<Preferences> preferences;
};

// Built on the first call and kept until the process ends, so the plain pointers given to
// setShared outlive each refresh.
OwnStores &ownStores()
{
    static OwnStores stores;
    return stores;
}

// Each store is checked on its own, so one that start-up already opened is reused. If the
// preferences fail to open after the boxes did, the boxes stay shared and a later call retries
// only the preferences.
void ensureStores()
{
    const QString folder = AppDirectories::documents();
    if (!BoxStore::shared()) {
        ownStores().boxes = app_stores::openBoxStore(folder);
        BoxStore::setShared(ownStores().boxes.get());
    }
    if (!Preferences::shared()) {
        ownStores().preferences = app_stores::openPreferences(folder);
        Preferences::setShared(ownStores().preferences.get());
    }
}

void ensureBackend()
{
    BackendClient &backend = BackendClient::instance();
    if (backend.isInitialized())
        return;
    try {
        // Values already loaded win. The bundle is read only when nothing is loaded and a bundle
        // exists; with neither, the lookups below go to the unloaded shared config.
        const EnvConfig env = EnvConfig::shared().isLoaded() || !AssetBundle::shared()
            ? EnvConfig::shared()
            : EnvConfig::load(*AssetBundle::shared());
        const auto url = env.get(QStringLiteral("SUPABASE_URL"));
        const auto key = env.get(QStringLiteral("SUPABASE_ANON_KEY"));
        // Caught below, so a missing value is logged and initialize is not reached; the next
        // refresh tries again.
        if (!url || !key)
            throw std::runtime_error("SUPABASE_URL or SUPABASE_ANON_KEY missing from .env");
        backend.initialize(*url, *key);
    } catch (...) {
        // The texts fall back to their built-in entries; a Sri Lanka day
        // cannot be fetched and ends the pass.
        debugPrint(QStringLiteral("⚠️ (Widget) The backend is not available: ")
                   + describeException(std::current_exception()));
    }
}

} // namespace

WidgetRefreshContext openWidgetRefreshContext()
{
    ensureStores();
    ensureBackend();

    // What the streak repository's reads ask its locator for (the new-day
    // rollover reads the window rules, the profile and the rest periods).
    auto neighbours = std::make_shared<ServiceLocator>();
    neighbours->registerLazySingleton<PrayerWindowRepository>([]() { return std::make_shared<PrayerWindowRepository>(); });
    neighbours->registerLazySingleton<UserProfileService>([]() { return std::make_shared<UserProfileService>(); });
    neighbours->registerLazySingleton<CycleTrackingRepository>(
        []() { return std::make_shared<CycleTrackingRepository>(std::make_shared<CycleLocalStorage>()); });

    WidgetRefreshContext context;
    context.preferences = Preferences::shared();
    if (isDesktopEdition())
        context.storage = std::make_shared<UnavailableWidgetStorage>();
    else
        context.storage = std::make_shared<LocalWidgetStorage>(AppDirectories::documents());
    // The repository gets a plain pointer to the locator, so keepAlive below must hold the shared
    // ownership for as long as the context is in use.
    context.streaks = std::make_shared<StreakRepository>(neighbours.get());
    context.days = std::make_shared<PrayerTimesRepository>(std::make_shared<DesktopCoordinateResolver>(AssetBundle::shared()));
    context.dailyText = []() { return DailyContentService::getDailyContent(); };
    context.backendDailyText = []() { return SupabaseDailyContentService::getDailyContent(); };
    context.keepAlive = neighbours;
    return context;
}

void registerWidgetRefresh(BackgroundTasks &tasks)
{
    tasks.registerTask(QString::fromLatin1(kWidgetRefreshTask), [](std::optional<QString> argument) -> QCoro::Task<bool> {
        WidgetRefreshContext context;
        try {
            // Only the opening is guarded here. The context is declared outside the try so that it
            // is still there to be moved into the pass.
            context = openWidgetRefreshContext();
        } catch (...) {
            debugPrint(QStringLiteral("Error in backgroundCallback: ") + describeException(std::current_exception()));
            co_return false;
        }
        QCoro::Task<bool> pass = backgroundCallback(std::move(argument), std::move(context));
        const bool done = co_await std::move(pass);
        co_return done;
    });
}
