// Budget: one search of the city picker over the largest country of the
// catalogue (the United States, about 22,000 places), ranked as it is shown
// (the named place first, then the larger ones), ≤ 5 ms. Also measured: the
// country's list as the picker takes it when the country is chosen (sorted
// by name, each name folded for search), on a worker.

#include "asset_bundle/asset_bundle.h"
#include "bench_application.h"
#include "data/services/geo/city_catalog.h"
#include "task_wait.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

AssetCityCatalog &shippedCatalog()
{
    static AssetBundle assets(AssetBundle::defaultRoot());
    static AssetCityCatalog catalog(&assets);
    return catalog;
}

// The code of the country with the most places.
const QString &largestCountryCode()
{
    static const QString largest = [] {
        ensureApplication();
        QString code;
        size_t largestSize = 0;
        for (const CatalogCountry &country : runTask(shippedCatalog().countries())) {
            const size_t size = runTask(shippedCatalog().citiesOf(country.isoCode)).size();
            if (size > largestSize) {
                code = country.isoCode;
                largestSize = size;
            }
        }
        return code;
    }();
    return largest;
}

// The largest country's cities, loaded once.
const CountryCities &largestCountry()
{
    static const CountryCities cities = runTask(shippedCatalog().citiesOf(largestCountryCode()));
    return cities;
}

void BM_ChooseTheLargestCountry(benchmark::State &state)
{
    const QString &code = largestCountryCode();
    for (auto _ : state) {
        CountryCities cities = runTask(shippedCatalog().citiesOf(code));
        benchmark::DoNotOptimize(cities);
    }
}

void citySearch(benchmark::State &state, const char *text)
{
    const CountryCities &cities = largestCountry();
    const QString needle = QString::fromUtf8(text);
    for (auto _ : state) {
        CountryCities::Matches matches = cities.search(needle, 100);
        benchmark::DoNotOptimize(matches);
    }
    state.counters["cities"] = double(cities.size());
}

} // namespace

BENCHMARK(BM_ChooseTheLargestCountry)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(citySearch, empty_text, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(citySearch, two_letters, "sa")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(citySearch, a_name, "springfield")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(citySearch, one_letter, "a")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(citySearch, accented, "é")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(citySearch, typed_plainly, "tromso")->Unit(benchmark::kMillisecond);
