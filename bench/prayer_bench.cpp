// Budgets (design.md §7): the six instants of a day ≤ 2 µs, the whole day map
// with its texts and Hijri sub-map ≤ 10 µs, the 14-method comparison ≤ 150 µs.

#include "data/services/astronomy/prayer_instants.h"
#include "data/services/astronomy/prayer_time_calculator.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>

namespace {

using namespace std::chrono;

constexpr double kLondonLatitude = 51.5074;
constexpr double kLondonLongitude = -0.1278;
constexpr int kComparedMethods[] = {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15};

void useLondonClock()
{
    ::setenv("TZ", "Europe/London", 1);
    ::tzset();
}

void BM_SixInstants(benchmark::State &state)
{
    const CalculationParameters parameters = PrayerTimeCalculator::_getMethodFromId(2);
    year_month_day day = 2025y / March / 1;
    for (auto _ : state) {
        auto instants = computePrayerInstants({kLondonLatitude, kLondonLongitude}, day, parameters);
        benchmark::DoNotOptimize(instants);
    }
}
BENCHMARK(BM_SixInstants);

void BM_DayMap(benchmark::State &state)
{
    useLondonClock();
    const QDate date(2025, 3, 1);
    const QString city = QStringLiteral("London");
    for (auto _ : state) {
        PrayerDayMap day = PrayerTimeCalculator::calculatePrayerTimes(city, date, kLondonLatitude, kLondonLongitude, 2);
        benchmark::DoNotOptimize(day);
    }
}
BENCHMARK(BM_DayMap);

// The method-selection screen's comparison: one date, every method in a row.
void BM_FourteenMethodComparison(benchmark::State &state)
{
    useLondonClock();
    const QDate date(2025, 3, 1);
    const QString city = QStringLiteral("London");
    for (auto _ : state) {
        for (int id : kComparedMethods) {
            PrayerDayMap day =
                PrayerTimeCalculator::calculatePrayerTimes(city, date, kLondonLatitude, kLondonLongitude, id);
            benchmark::DoNotOptimize(day);
        }
    }
}
BENCHMARK(BM_FourteenMethodComparison);

} // namespace
