// Budget of the journey dashboard: one load with thirty days of history in
// the box store, its figures and list models included, ≤ 3 ms of CPU (it
// repeats every 30 seconds on the UI thread).

#include "bench_application.h"
#include "box_store/box_store.h"
#include "data/repositories/cycle_tracking_repository.h"
#include "data/repositories/prayer_window_repository.h"
#include "data/repositories/streak_repository.h"
#include "data/services/user_profile_service.h"
#include "domain/models/box_adapters.h"
#include "fake_time.h"
#include "preferences/preferences.h"
#include "task_wait.h"
#include "ui/features/tracking/view_models/streak_dashboard_model.h"
#include "utils/day_key.h"
#include "utils/service_locator.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Member order carries the lifetimes: destruction runs bottom up, so the locator, whose factories
// hold raw pointers and references to the preferences, the clock and the fixture, goes before what
// they point to, and the folder goes last, after the stores with files in it.
struct JourneyFixture {
    JourneyFixture()
    {
        ensureApplication();
        boxes = std::make_unique<BoxStore>(folder.path());
        registerBoxAdapters(*boxes);
        for (const char *name : {"prayer_data", "prayer_history", "achievements", "activity_tracker"})
            boxes->openBox(name);
        BoxStore::setShared(boxes.get());
        preferences = std::make_unique<Preferences>(folder.filePath("preferences.sqlite"));
        Preferences::setShared(preferences.get());
        preferences->setBool("cycle_tracking_enabled", true);

        const QDate today = time.now().date();
        // Starts at 1, so today has no entry: the loop fills the 29 days from 11 February to 11
        // March 2025.
        for (int i = 1; i < 30; ++i) {
            QVariantMap entry;
            // The letter's code shifts the pattern so that misses vary by day: at i = 1 Dhuhr, Asr
            // and Maghrib are false, at i = 2 Fajr and Isha, and at i = 3 none, after which it
            // repeats.
            for (const char *name : {"Fajr", "Dhuhr", "Asr", "Maghrib", "Isha"})
                entry.insert(QString::fromLatin1(name), (i + name[0]) % 3 != 0);
            boxes->box("prayer_history").put(dayKey(today.addDays(-i)), entry);
        }
        Preferences *prefs = preferences.get();
        const Clock &clock = time;
        ServiceLocator *sl = &locator;
        locator.registerLazySingleton<PrayerWindowRepository>(
            [prefs, &clock]() { return std::make_shared<PrayerWindowRepository>(prefs, clock); });
        cycles = std::make_shared<CycleTrackingRepository>(std::make_shared<CycleLocalStorage>(), clock);
        // Hands out the same object the model receives below, so the period added to it is seen
        // through both.
        locator.registerLazySingleton<CycleTrackingRepository>([this]() { return cycles; });
        locator.registerLazySingleton<UserProfileService>([]() { return std::make_shared<UserProfileService>(); });
        locator.registerLazySingleton<StreakRepository>(
            [sl, &clock]() { return std::make_shared<StreakRepository>(sl, clock); });
        // Runs from 28 February to 4 March, inside the filled history, and is added before the
        // model exists.
        runTask(cycles->addCycle(CyclePeriod{today.addDays(-12).startOfDay(Qt::UTC),
                                             today.addDays(-8).startOfDay(Qt::UTC)}));
        model = std::make_unique<StreakDashboardModel>(StreakDashboardModel::Services{
            locator.get<StreakRepository>(), cycles, nullptr, locator.get<UserProfileService>(), nullptr, &time,
            &time});
    }
    ~JourneyFixture()
    {
        // The model goes while the shared store and preferences are still set; these are then
        // cleared before the members they point to are destroyed.
        model.reset();
        BoxStore::setShared(nullptr);
        Preferences::setShared(nullptr);
    }

    QTemporaryDir folder;
    // A fixed moment keeps the day keys and the cycle period the same in every run.
    FakeTime time{QDateTime(QDate(2025, 3, 12), QTime(14, 0))};
    std::unique_ptr<BoxStore> boxes;
    std::unique_ptr<Preferences> preferences;
    ServiceLocator locator;
    std::shared_ptr<CycleTrackingRepository> cycles;
    std::unique_ptr<StreakDashboardModel> model;
};

void BM_JourneyDashboardLoad(benchmark::State &state)
{
    // Built outside the loop, so filling the store is not timed; each iteration reloads the same
    // model.
    JourneyFixture fixture;
    for (auto _ : state)
        runTask(fixture.model->load());
    benchmark::DoNotOptimize(fixture.model->completionText());
}
BENCHMARK(BM_JourneyDashboardLoad)->Unit(benchmark::kMillisecond);

} // namespace
