// Budget: a cached day read ≤ 20 µs. (The city list's budgets are measured
// in city_list_bench.)

#include "bench_application.h"
#include "data/repositories/prayer_times_repository.h"
#include "preferences/preferences.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>

namespace {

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

} // namespace
