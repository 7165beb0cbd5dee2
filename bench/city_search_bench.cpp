// Budget: one search of the city picker over the largest country of the
// catalogue (the United States, about 21,000 places), ranked as it is shown
// (the named place first, then the larger ones), ≤ 5 ms.

#include "asset_bundle/asset_bundle.h"
#include "bench_application.h"
#include "data/services/geo/city_catalog.h"
#include "task_wait.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// The largest country's cities, loaded once.
const CountryCities &largestCountry()
{
    static const CountryCities cities = [] {
        ensureApplication();
        AssetBundle assets(AssetBundle::defaultRoot());
        AssetCityCatalog catalog(&assets);
        QString largest;
        size_t largestSize = 0;
        for (const CatalogCountry &country : runTask(catalog.countries())) {
            const size_t size = runTask(catalog.citiesOf(country.isoCode)).size();
            if (size > largestSize) {
                largest = country.isoCode;
                largestSize = size;
            }
        }
        return runTask(catalog.citiesOf(largest));
    }();
    return cities;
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

BENCHMARK_CAPTURE(citySearch, empty_text, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(citySearch, two_letters, "sa")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(citySearch, a_name, "springfield")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(citySearch, one_letter, "a")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(citySearch, accented, "é")->Unit(benchmark::kMillisecond);
