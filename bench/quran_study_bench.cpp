// Budget of the study reference's Topics tab: one keystroke in its search
// field over a tree of 400 topics four levels deep, which rebuilds every
// visible row (the branch matches, the counts and the rows' list) ≤ 3 ms
// median.

#include "bench_application.h"
#include "data/services/quran/reference/quran_reference_service.h"
#include "quran/quran_reference_fixture.h"
#include "task_wait.h"
#include "ui/features/quran_reference/view_models/quran_reference_model.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Ten top-level topics, each with three children, three grandchildren and
// three great-grandchildren: 400 topics, each with a few ayahs of its own.
QList<QuranTopic> generatedTree()
{
    static const char *const words[] = {"prayer", "patience", "charity", "mercy", "fasting",
                                        "family", "justice", "knowledge", "repentance", "gratitude"};
    QList<QuranTopic> topics;
    qint64 next = 1;
    const auto add = [&](std::optional<qint64> parent, int depth, int index) {
        const qint64 id = next++;
        const QString name = QStringLiteral("%1 %2 level %3").arg(QString::fromLatin1(words[(id * 7 + index) % 10])).arg(id).arg(depth);
        topics << QuranTopic{id, name, parent, {id % 6236 + 1, (id * 13) % 6236 + 1, (id * 29) % 6236 + 1}};
        return id;
    };
    for (int r = 0; r < 10; ++r) {
        const qint64 root = add(std::nullopt, 0, r);
        for (int a = 0; a < 3; ++a) {
            const qint64 child = add(root, 1, a);
            for (int b = 0; b < 3; ++b) {
                const qint64 grandchild = add(child, 2, b);
                for (int c = 0; c < 3; ++c)
                    add(grandchild, 3, c);
            }
        }
    }
    return topics;
}

void BM_TopicSearchKeystroke(benchmark::State &state)
{
    ensureApplication();
    QuranReferenceAssets assets;
    assets.writeTopics(generatedTree());
    const std::shared_ptr<QuranReferenceService> service = assets.service();
    runTask(service->topicTree());
    QuranReferenceModel::Dependencies dependencies;
    dependencies.service = service;
    QuranReferenceModel model(dependencies);
    model.buildTopicsTab();

    // The keystrokes of typing two words and erasing them, over and over.
    const QStringList typed{QString(), "p", "pa", "pat", "pati", "patie", "patien", "patienc", "patience",
                            "patienc", "patien", "patie", "pati", "pat", "pa", "p", QString(), "l", "le",
                            "lev", "leve", "level", "level 2", "level", "leve", "lev",
                            "le", "l"};
    qsizetype next = 0;
    qsizetype rows = 0;
    for (auto _ : state) {
        next = (next + 1) % typed.size();
        model.setSearchText(typed[next]);
        rows += model.topicRows()->rowCount();
    }
    benchmark::DoNotOptimize(rows);
}
BENCHMARK(BM_TopicSearchKeystroke)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
