// Budgets: a cached day read ≤ 20 µs; a city resolved while the parsed city
// list is kept ≤ 5 ms; the first resolve, which parses the whole list off
// the UI thread, ≤ 1.5 s on one core (run under `taskset -c 0`).

#include "asset_bundle/asset_bundle.h"
#include "data/repositories/prayer_times_repository.h"
#include "data/services/desktop_coordinate_resolver.h"
#include "preferences/preferences.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>

namespace {

// Coroutines resume through the event loop, which needs an application object.
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "prayer_day_bench";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *application = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)application;
}

void useLondonClock()
{
    ::setenv("TZ", "Europe/London", 1);
    ::tzset();
}

// Awaited as a caller on the UI thread awaits it: a cached read never
// suspends, so this completes before it returns and needs no event loop.
QCoro::Task<> readDay(PrayerTimesRepository &repository, QDate date, PrayerDayMap &day)
{
    day = co_await repository.fetchDay("London", "United Kingdom", date);
}

// The budget is for the read as the Today view makes it: one preferences
// read, one JSON decode and, in the worst case, all five offsets applied.
void BM_CachedDayRead(benchmark::State &state)
{
    ensureApplication();
    useLondonClock();
    QTemporaryDir folder;
    Preferences preferences(folder.filePath("preferences.sqlite"));
    Preferences::setShared(&preferences);
    preferences.setDouble("city_lat_London_United Kingdom", 51.5074);
    preferences.setDouble("city_lng_London_United Kingdom", -0.1278);
    const bool withOffsets = state.range(0) != 0;
    if (withOffsets) {
        for (const char *prayer : {"Fajr", "Dhuhr", "Asr", "Maghrib", "Isha"})
            preferences.setInt(PrayerTimesRepository::offsetKey(prayer), 3);
    }
    PrayerTimesRepository repository(nullptr);
    const QDate date(2025, 3, 1);
    QCoro::waitFor(repository.fetchDay("London", "United Kingdom", date)); // computes and caches it
    for (auto _ : state) {
        PrayerDayMap day;
        readDay(repository, date, day);
        if (day.isEmpty()) {
            state.SkipWithError("a cached read suspended");
            break;
        }
        benchmark::DoNotOptimize(day);
    }
    Preferences::setShared(nullptr);
}
BENCHMARK(BM_CachedDayRead)->Arg(0)->Arg(1)->ArgName("offsets")->Unit(benchmark::kMicrosecond);

// A fresh folder naming the built asset folder, so that the resolver takes
// it for a new list and parses it again.
class AssetAlias {
public:
    AssetAlias()
    {
        QFile::link(QDir(AssetBundle::defaultRoot()).filePath("assets"), m_folder.filePath("assets"));
    }
    QString root() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
};

// Wall time: the parse and the scan run on a worker thread.
void BM_FirstResolve(benchmark::State &state)
{
    ensureApplication();
    for (auto _ : state) {
        state.PauseTiming();
        AssetAlias alias;
        AssetBundle assets(alias.root());
        DesktopCoordinateResolver resolver(&assets);
        state.ResumeTiming();
        auto found = QCoro::waitFor(resolver.coordinatesFor("Colombo", "Sri Lanka"));
        if (!found)
            state.SkipWithError("the city list is missing: build the app_assets target");
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FirstResolve)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_SecondResolve(benchmark::State &state)
{
    ensureApplication();
    AssetBundle assets(AssetBundle::defaultRoot());
    DesktopCoordinateResolver resolver(&assets);
    if (!QCoro::waitFor(resolver.coordinatesFor("Colombo", "Sri Lanka")))
        state.SkipWithError("the city list is missing: build the app_assets target");
    const std::pair<const char *, const char *> cities[] = {
        {"Kandy", "Sri Lanka"}, {"Springfield", "United States"}, {"Sao Paulo", "Brazil"}, {"Greater London", "United Kingdom"}};
    size_t next = 0;
    for (auto _ : state) {
        const auto &[city, country] = cities[next++ % std::size(cities)];
        auto found = QCoro::waitFor(resolver.coordinatesFor(city, country));
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_SecondResolve)->UseRealTime()->Unit(benchmark::kMillisecond);

// The position side of the resolver: every city of the world is measured.
void BM_SecondPositionResolve(benchmark::State &state)
{
    ensureApplication();
    AssetBundle assets(AssetBundle::defaultRoot());
    DesktopCoordinateResolver resolver(&assets);
    QCoro::waitFor(resolver.resolve(6.0535, 80.221));
    for (auto _ : state) {
        auto place = QCoro::waitFor(resolver.resolve(48.8566, 2.3522));
        benchmark::DoNotOptimize(place);
    }
}
BENCHMARK(BM_SecondPositionResolve)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
