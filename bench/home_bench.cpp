// Budgets of the phone home: a load against a warm day cache and an
// in-memory history ≤ 10 ms; one tick of its one-second clock ≤ 0.2 ms of
// CPU; one paint of the immersive sky at 390 × 420 ≤ 2 ms; one second on the
// home screen (the tick and the screen's recompute with its lists) ≤ 1 ms of
// CPU.

#include "bench_application.h"
#include "box_store/box_store.h"
#include "data/repositories/cycle_tracking_repository.h"
#include "data/repositories/iqamah_repository.h"
#include "data/repositories/prayer_day_cache.h"
#include "data/repositories/prayer_times_repository.h"
#include "data/repositories/prayer_window_repository.h"
#include "data/repositories/streak_repository.h"
#include "data/services/notifications/notification_service.h"
#include "data/services/user_profile_service.h"
#include "domain/models/box_adapters.h"
#include "fake_time.h"
#include "preferences/preferences.h"
#include "task_wait.h"
#include "ui/features/home/view_models/home_screen_model.h"
#include "ui/features/home/view_models/home_view_model.h"
#include "ui/features/home/views/sky/home_sky_items.h"
#include "utils/day_key.h"
#include "utils/service_locator.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The repositories on a fresh store: nine days cached for the city and a
// history of 112 days (every prayer of every other day marked).
struct Fixture {
    // The order matters: the store and the preferences are filled and shared first, then the
    // repositories are registered, and the view model comes last because it is given the locator
    // and the clock. The member time already exists here, since its initialiser runs before this
    // body.
    Fixture()
    {
        ensureApplication();
        boxes = std::make_unique<BoxStore>(folder.path());
        registerBoxAdapters(*boxes);
        for (const char *name : {"prayer_data", "prayer_history", "achievements", "iqamah_data"})
            boxes->openBox(name);
        BoxStore::setShared(boxes.get());
        preferences = std::make_unique<Preferences>(folder.filePath("preferences.sqlite"));
        Preferences::setShared(preferences.get());
        // The city must match the one in the cache keys written below, or the load would not find
        // those days.
        preferences->setString("user_city", "London");
        preferences->setString("user_country", "United Kingdom");

        const QDate today = time.now().date();
        // Sixteen days are written, from 25 February to 12 March around the fixture's 4 March.
        // That is more than the nine days a load is expected to end with.
        for (int offset = -7; offset <= 8; ++offset) {
            const QDate date = today.addDays(offset);
            // Gives local time without a zone or seconds: at(5, 0) on 4 March becomes
            // "2026-03-04T05:00".
            const auto at = [&date](int h, int m) { return QDateTime(date, QTime(h, m)).toString("yyyy-MM-dd'T'HH:mm"); };
            PrayerDayCache(*preferences).write(PrayerDayCache::key("London", date),
                                               PrayerDayMap{{"fajr", at(5, 0)}, {"sunrise", at(6, 15)},
                                                            {"dhuhr", at(12, 30)}, {"asr", at(15, 45)},
                                                            {"maghrib", at(18, 20)}, {"isha", at(19, 35)}});
        }
        // Odd offsets from 1 to 111 mark 56 days, from 3 March back to 13 November, with five
        // prayers each. Today stays unmarked, and no two marked days are adjacent.
        for (int i = 1; i < 112; i += 2) {
            QVariantMap marks;
            for (const char *name : {"Fajr", "Dhuhr", "Asr", "Maghrib", "Isha"})
                marks.insert(name, true);
            boxes->box("prayer_history").put(dayKey(today.addDays(-i)), marks);
        }

        // The factories may run after this constructor has returned, so they must not hold on to
        // its locals. The clock is a reference to the member time, and the two pointers are
        // captured by value, so all three stay valid as long as the fixture does.
        const Clock &clock = time;
        Preferences *prefs = preferences.get();
        ServiceLocator *sl = &locator;
        locator.registerLazySingleton<PrayerWindowRepository>(
            [prefs, &clock]() { return std::make_shared<PrayerWindowRepository>(prefs, clock); });
        locator.registerLazySingleton<CycleTrackingRepository>(
            [&clock]() { return std::make_shared<CycleTrackingRepository>(std::make_shared<CycleLocalStorage>(), clock); });
        locator.registerLazySingleton<UserProfileService>([]() { return std::make_shared<UserProfileService>(); });
        locator.registerLazySingleton<StreakRepository>([sl, &clock]() { return std::make_shared<StreakRepository>(sl, clock); });
        locator.registerLazySingleton<PrayerTimesRepository>([]() { return std::make_shared<PrayerTimesRepository>(nullptr); });
        locator.registerLazySingleton<IqamahRepository>(
            []() { return std::make_shared<IqamahRepository>(std::make_shared<IqamahLocalStorage>()); });
        locator.registerLazySingleton<NotificationService>([]() { return std::make_shared<NotificationService>(); });

        HomeViewModel::Dependencies deps;
        deps.locator = &locator;
        // One fake time serves as both clock and timers, so advancing it moves the hour and fires
        // what is due, without real waiting.
        deps.clock = &time;
        deps.timers = &time;
        model = std::make_unique<HomeViewModel>(deps);
    }
    ~Fixture()
    {
        // The model goes first, while the store and the preferences are still shared. The shared
        // pointers are cleared next, before the members they point to are destroyed.
        model.reset();
        BoxStore::setShared(nullptr);
        Preferences::setShared(nullptr);
    }

    QTemporaryDir folder;
    std::unique_ptr<BoxStore> boxes;
    std::unique_ptr<Preferences> preferences;
    ServiceLocator locator;
    // At 10:00 the day stands between sunrise at 06:15 and Dhuhr at 12:30, so ticks cross no
    // prayer time for two and a half hours.
    FakeTime time{QDateTime(QDate(2026, 3, 4), QTime(10, 0))};
    std::unique_ptr<HomeViewModel> model;
};

void BM_HomeLoad(benchmark::State &state)
{
    Fixture fixture;
    // The same model is loaded in every round, so only the first round meets a model that has
    // never been loaded.
    for (auto _ : state) {
        runTask(fixture.model->load());
        if (fixture.model->days().size() != 9) {
            state.SkipWithError("the load did not end with nine days");
            // SkipWithError does not leave the loop by itself, so the break is needed.
            break;
        }
    }
}
BENCHMARK(BM_HomeLoad)->Unit(benchmark::kMillisecond);

// One tick of the clock between two events: the countdown moves.
void BM_HomeTick(benchmark::State &state)
{
    Fixture fixture;
    runTask(fixture.model->load());
    for (auto _ : state) {
        state.PauseTiming();
        // Stay inside the morning: back to 10:00 before Dhuhr comes, and
        // loaded again there so the clock's timer follows.
        if (fixture.time.now().time() >= QTime(12, 0)) {
            // From 10:00:00, 7,200 ticks reach 12:00:00. The next round then steps back two hours
            // with the timing paused, so Dhuhr is never reached however many rounds are run.
            fixture.time.jump(std::chrono::hours(-2));
            runTask(fixture.model->load());
        }
        state.ResumeTiming();
        fixture.time.advance(std::chrono::seconds(1));
    }
}
BENCHMARK(BM_HomeTick)->Unit(benchmark::kMicrosecond);

// One second on the home screen: the tick, then the screen model's texts,
// timeline, strip and heat map computed again.
void BM_HomeScreenSecond(benchmark::State &state)
{
    // The screen gets a view model of its own, built on the fixture's locator and time. The
    // fixture's model is never loaded here, so the load and the ticks concern the screen's one.
    Fixture fixture;
    HomeScreenModel::Dependencies deps;
    deps.home.locator = &fixture.locator;
    deps.home.clock = &fixture.time;
    deps.home.timers = &fixture.time;
    deps.open = [](QString) {};
    // The load is started by hand below and run to its end, so the first timed second finds the
    // data in place.
    deps.loadOnStart = false;
    HomeScreenModel screen(deps);
    runTask(screen.vm()->load());
    for (auto _ : state) {
        state.PauseTiming();
        if (fixture.time.now().time() >= QTime(12, 0)) {
            fixture.time.jump(std::chrono::hours(-2));
            runTask(screen.vm()->load());
        }
        state.ResumeTiming();
        fixture.time.advance(std::chrono::seconds(1));
        benchmark::DoNotOptimize(screen.countdownText());
    }
    // The map has a cell for each of the 112 days, marked or not, so the count is 112 although
    // only 56 days carry marks. It is checked after the loop to keep it out of the timing.
    if (screen.heatMap()->count() != 112)
        state.SkipWithError("the heat map is not full");
}
BENCHMARK(BM_HomeScreenSecond)->Unit(benchmark::kMicrosecond);

void BM_HomeSkyPaint(benchmark::State &state, HomeSkyState sky)
{
    const SkyScene scene = HomeSky::copyWith(HomeSky::scene(sky), 0.4);
    // The image has the size the budget names, in a format QPainter's raster engine draws to
    // efficiently.
    QImage image(390, 420, QImage::Format_ARGB32_Premultiplied);
    // This first render is not timed and its result is dropped, so one-time costs it meets do not
    // fall on the first round.
    HomeSkyItem::render(scene, {390, 420});
    for (auto _ : state) {
        // The painter is made and ended within each round, so its setup counts. The image is not
        // cleared in between: each sky is painted over the last.
        QPainter painter(&image);
        HomeSkyItem::paintSky(painter, scene, QSizeF(390, 420));
    }
}
BENCHMARK_CAPTURE(BM_HomeSkyPaint, Dhuhr, HomeSkyState::dhuhr)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HomeSkyPaint, Isha, HomeSkyState::isha)->Unit(benchmark::kMillisecond);

} // namespace
