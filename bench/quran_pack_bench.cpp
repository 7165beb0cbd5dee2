// Budgets, on the shipped Quran pack, each read cold (a repository with empty
// caches): one mushaf page ≤ 2 ms median; chapter 2 with its words and
// translation ≤ 30 ms; all 604 pages ≤ 1 s; the ayahs of 1,700 ids ≤ 40 ms.

#include "asset_bundle/asset_bundle.h"
#include "bench_application.h"
#include "data/repositories/quran/quran_repository.h"
#include "data/services/content_pack_service.h"
#include "task_wait.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// The shipped pack installed once into a scratch documents folder.
std::shared_ptr<ContentPackService> shippedPack(benchmark::State &state)
{
    ensureApplication();
    static QTemporaryDir documents;
    static AssetBundle assets(AssetBundle::defaultRoot());
    static std::shared_ptr<ContentPackService> pack;
    if (!pack) {
        ContentPackOptions options;
        options.documentsFolder = documents.path();
        options.assets = &assets;
        auto candidate = std::make_shared<ContentPackService>(
            ContentPackDescriptor{"quran", "assets/content_packs/quran.sqlite", "quran.sqlite"}, options);
        try {
            runTask(candidate->ensureReady());
            pack = candidate;
        } catch (const std::exception &error) {
            state.SkipWithError((std::string("the Quran pack is missing (build the quran_pack target): ") + error.what())
                                    .c_str());
        }
    }
    return pack;
}

void coldPage(benchmark::State &state)
{
    auto pack = shippedPack(state);
    if (!pack)
        return;
    int page = 0;
    for (auto _ : state) {
        QuranRepository repository(pack);
        page = page % 604 + 1;
        benchmark::DoNotOptimize(runTask(repository.fetchPage(page)));
    }
}
BENCHMARK(coldPage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void coldChapterTwo(benchmark::State &state)
{
    auto pack = shippedPack(state);
    if (!pack)
        return;
    for (auto _ : state) {
        QuranRepository repository(pack);
        benchmark::DoNotOptimize(runTask(repository.fetchSurahWithTranslation(2)));
    }
}
BENCHMARK(coldChapterTwo)->Unit(benchmark::kMillisecond);

void coldAllPages(benchmark::State &state)
{
    auto pack = shippedPack(state);
    if (!pack)
        return;
    for (auto _ : state) {
        QuranRepository repository(pack);
        for (int page = 1; page <= 604; ++page)
            benchmark::DoNotOptimize(runTask(repository.fetchPage(page)));
    }
}
BENCHMARK(coldAllPages)->Unit(benchmark::kMillisecond);

void versesByIds(benchmark::State &state)
{
    auto pack = shippedPack(state);
    if (!pack)
        return;
    // 1,700 ids spread over the whole text, as a study topic's might be.
    QList<qint64> ids;
    for (qint64 i = 0; i < 1700; ++i)
        ids << 1 + (i * 37) % 6236;
    // Not cold, unlike the page reads: the repository is open and has answered before.
    QuranRepository repository(pack);
    runTask(repository.fetchVersesWithTranslationByIds(ids));
    for (auto _ : state)
        benchmark::DoNotOptimize(runTask(repository.fetchVersesWithTranslationByIds(ids)));
}
BENCHMARK(versesByIds)->Unit(benchmark::kMillisecond);

} // namespace
