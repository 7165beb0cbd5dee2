// The hadith screens against a server that ignores the offset of every page
// (it answers each page from the collection's first row): the chapters
// screen's and the reader's first load of a 2,500-hadith collection over
// the backend fixture. Reported per opening: the requests made (bounded at
// two: the first page, then its repetition ends the read) and the process's
// resident memory, its peak included.
//
// And the reader against servers that answer what they like: a million
// empty rows a page, or every page a thousand rows of about 14 KB with ids
// never sent before. Reported: the requests, the resident memory at its
// peak, once the reader is gone (as after Back) and once the memory it let
// go has been handed back to the system, and how long that took.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <memory>

#include "backend/backend_client.h"
#include "backend_fixture.h"
#include "bench_application.h"
#include "fake_library_navigator.h"
#include "hadith_fixture.h"
#include "process_memory.h"
#include "task_wait.h"
#include "ui/features/content/view_models/hadith_chapters_model.h"
#include "ui/features/content/view_models/hadith_reader_model.h"
#include "utils/freed_memory.h"

namespace {

const QString kHadithPath = QStringLiteral("/rest/v1/hadiths_detailed");

struct MisbehavingServer {
    BackendFixture fixture;
    BackendClient client;

    MisbehavingServer()
    {
        hadith_fixture::seed(fixture);
        hadith_fixture::ignoreOffsets(fixture);
        client.initialize(fixture.url(), fixture.anonKey());
    }
};

MisbehavingServer &server()
{
    // The fixture's server needs the application before it is made.
    ensureApplication();
    static MisbehavingServer instance;
    return instance;
}

void report(benchmark::State &state, qsizetype requests, double rssBefore)
{
    state.counters["requests_per_opening"] = double(requests) / double(state.iterations());
    state.counters["rss_mb"] = statusMegabytes("VmRSS");
    state.counters["rss_growth_mb"] = statusMegabytes("VmRSS") - rssBefore;
    state.counters["peak_rss_mb"] = statusMegabytes("VmHWM");
}

void BM_ChaptersScreenOpening(benchmark::State &state)
{
    MisbehavingServer &s = server();
    const auto navigator = std::make_shared<FakeLibraryNavigator>();
    s.fixture.clearRequests();
    const double before = statusMegabytes("VmRSS");
    for (auto _ : state) {
        HadithChaptersModel model(HadithReads(&s.client), navigator);
        model.setCollection(hadith_fixture::kSecond);
        runTask(model.load());
        benchmark::DoNotOptimize(model.chapters().size());
    }
    report(state, s.fixture.requestsTo(kHadithPath).size(), before);
}
BENCHMARK(BM_ChaptersScreenOpening)->Unit(benchmark::kMillisecond);

void BM_ReaderOpening(benchmark::State &state)
{
    MisbehavingServer &s = server();
    s.fixture.clearRequests();
    const double before = statusMegabytes("VmRSS");
    for (auto _ : state) {
        HadithReaderModel reader(ReaderServices{}, HadithReads(&s.client));
        reader.setCollection(hadith_fixture::kSecond);
        runTask(reader.load(false));
        benchmark::DoNotOptimize(reader.count());
    }
    report(state, s.fixture.requestsTo(kHadithPath).size(), before);
}
BENCHMARK(BM_ReaderOpening)->Unit(benchmark::kMillisecond);

// The reader over a server made to answer as the attack does; a server of
// its own for each attack.
struct HostileServer {
    BackendFixture fixture;
    BackendClient client;

    explicit HostileServer(int attack)
    {
        if (attack == 0)
            hadith_fixture::answerMillionEmptyRows(fixture);
        else
            hadith_fixture::answerFreshRows(fixture, 14 * 1024);
        client.initialize(fixture.url(), fixture.anonKey());
    }
};

void BM_ReaderOpeningAgainstAHostileServer(benchmark::State &state)
{
    ensureApplication();
    HostileServer s(int(state.range(0)));
    resetPeakMemory();
    const double before = statusMegabytes("VmRSS");
    qsizetype hadiths = 0;
    for (auto _ : state) {
        HadithReaderModel reader(ReaderServices{}, HadithReads(&s.client));
        reader.setCollection(hadith_fixture::kSecond);
        runTask(reader.load(false));
        hadiths += reader.count();
    }
    report(state, s.fixture.requestsTo(kHadithPath).size(), before);
    state.counters["hadiths_per_opening"] = double(hadiths) / double(state.iterations());
    // The reader is gone and what it held is freed, but the allocator still
    // keeps it until the event loop runs the return the reader asked for.
    state.counters["rss_freed_kept_mb"] = statusMegabytes("VmRSS");
    QElapsedTimer returning;
    returning.start();
    while (FreedMemory::returnPending())
        QCoreApplication::processEvents();
    state.counters["return_ms"] = double(returning.nsecsElapsed()) / 1e6;
    state.counters["rss_after_back_mb"] = statusMegabytes("VmRSS");
}
BENCHMARK(BM_ReaderOpeningAgainstAHostileServer)
    ->ArgName("fresh_14kb_rows")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
