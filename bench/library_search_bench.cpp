// The local part of one search cycle over the shipped du'a pack: the pack's
// du'a search, the entry list, the All tab and every card's excerpt, with
// the hadith and Quran sources answering at once from fakes (one hadith row,
// or a full answer of 500 generated rows, and one verse). Arabic queries are
// folded (diacritics, letter forms) against the pack's folded index.
// Budget: 5 ms per query.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <memory>

#include "asset_bundle/asset_bundle.h"
#include "bench_application.h"
#include "data/repositories/dua_repository.h"
#include "data/services/content_pack_service.h"
#include "hadith_fixture.h"
#include "preferences/preferences.h"
#include "screens/search_results_model.h"
#include "task_wait.h"

namespace {

class NoTimers : public TimerDriver {
public:
    TimerId start(std::chrono::milliseconds, std::function<void()>) override { return ++m_next; }
    void cancel(TimerId) override {}

private:
    TimerId m_next = 0;
};

struct ShippedSearch {
    QTemporaryDir folder;
    std::unique_ptr<AssetBundle> assets;
    std::unique_ptr<Preferences> preferences;
    std::shared_ptr<ContentPackService> pack;
    std::shared_ptr<DuaRepository> duas;
    NoTimers timers;
    std::unique_ptr<SearchResultsModel> model;

    explicit ShippedSearch(int hadithRows = 1)
    {
        // The asset folder is found beside the program, which needs the application object.
        ensureApplication();
        assets = std::make_unique<AssetBundle>(AssetBundle::defaultRoot());
        // The cycle keeps its recent searches, as it does in the application.
        preferences = std::make_unique<Preferences>(folder.filePath("preferences.sqlite"));
        Preferences::setShared(preferences.get());
        ContentPackOptions options;
        options.documentsFolder = folder.path();
        options.assets = assets.get();
        pack = std::make_shared<ContentPackService>(
            ContentPackDescriptor{"duas", "assets/content_packs/duas.sqlite", "duas.sqlite"}, options);
        runTask(pack->ensureReady());
        duas = std::make_shared<DuaRepository>(pack);
        SearchSources sources;
        QJsonArray rows{QJsonObject{{"id", 1}, {"collection", "sahih bukhari"}, {"english_text", "about hadith"}}};
        for (int i = 1; i < hadithRows; ++i)
            rows.append(hadith_fixture::generatedRow(i + 1, QStringLiteral("sahih bukhari"), i + 1,
                                                     QStringLiteral("Chapter %1").arg(i % 20)));
        sources.hadithRows = [rows](QString) -> QCoro::Task<QJsonArray> {
            const QJsonArray answer = rows;
            co_return answer;
        };
        const std::shared_ptr<DuaRepository> repository = duas;
        sources.duas = [repository](QString text) { return repository->searchDuas(std::move(text)); };
        sources.quran = [](QString text) -> QCoro::Task<QList<QuranSearchHit>> {
            co_return QList<QuranSearchHit>{{"2:255", "", {"verse about " + text}}};
        };
        model = std::make_unique<SearchResultsModel>(sources, timers, nullptr);
    }
};

void runCycles(benchmark::State &state, ShippedSearch &search, const char *query)
{
    const QString text = QString::fromUtf8(query);
    SearchResultListModel *results = search.model->results();
    for (auto _ : state) {
        runTask(search.model->performSearch(text));
        qsizetype bytes = 0;
        for (int row = 0; row < results->rowCount(); ++row)
            bytes += results->value(row, SearchResultListModel::ExcerptRole).toString().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["cards"] = double(results->rowCount());
}

void BM_LocalSearchCycle(benchmark::State &state, const char *query)
{
    static ShippedSearch search;
    runCycles(state, search, query);
}

void BM_LocalSearchCycleWithAFullHadithAnswer(benchmark::State &state, const char *query)
{
    static ShippedSearch search(500);
    runCycles(state, search, query);
}
BENCHMARK_CAPTURE(BM_LocalSearchCycle, allah, "allah")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LocalSearchCycle, arabic_bare, "الحمد لله")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LocalSearchCycle, arabic_marked, "الْحَمْدُ لِلَّهِ")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LocalSearchCycleWithAFullHadithAnswer, arabic_bare, "الحمد لله")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LocalSearchCycleWithAFullHadithAnswer, arabic_marked, "الْحَمْدُ لِلَّهِ")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LocalSearchCycle, forgive, "forgive")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LocalSearchCycle, a, "a")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LocalSearchCycle, nothing, "zqxjv")->Unit(benchmark::kMillisecond);

} // namespace
