// Budgets: the first resolve, which reads the whole world city table (made
// from the JSON list at build time) on a worker, ≤ 50 ms; the memory it leaves in the process ≤ 20 MB;
// a city resolved while the parsed list is kept ≤ 5 ms.

#include "asset_bundle/asset_bundle.h"
#include "bench_application.h"
#include "data/services/geo/desktop_coordinate_resolver.h"
#include "task_wait.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtConcurrent>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>

namespace {

// What the process holds: the heap bytes in use (every arena, mapped blocks
// included) and the resident set.
struct MemoryUse {
    double heapBytes;
    double residentBytes;
};

// The CPU time of every thread of the process, workers included: on a busy
// machine the wall time holds the waits for a core, this only the work.
double processCpuMs()
{
    struct rusage use {};
    getrusage(RUSAGE_SELF, &use);
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(use.ru_utime) + ms(use.ru_stime);
}

// The pages the process has touched for the first time, workers included:
// on some machines each costs far more than the work done on it.
double processPageFaults()
{
    struct rusage use {};
    getrusage(RUSAGE_SELF, &use);
    return double(use.ru_minflt + use.ru_majflt);
}

MemoryUse memoryNow()
{
    const struct mallinfo2 heap = mallinfo2();
    long pages = 0;
    long resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return MemoryUse{double(heap.uordblks + heap.hblkhd), double(resident) * double(sysconf(_SC_PAGESIZE))};
}

// A lookup run to its end; nothing when the list is missing or unreadable.
std::optional<Coordinates> coordinatesOf(DesktopCoordinateResolver &resolver, const char *city, const char *country,
                                         benchmark::State &state)
{
    try {
        return runTask(resolver.coordinatesFor(city, country));
    } catch (const std::exception &error) {
        state.SkipWithError((std::string("the city list cannot be read (build the app_assets target): ") + error.what()).c_str());
        return std::nullopt;
    }
}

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

// The process's first lookup, as a user meets it: wall time of the read, the
// parse and the scan on a worker, and the memory it leaves behind once the
// resolver that asked is gone (the parsed list stays for later lookups).
// Registered first, so that nothing before it has parsed the list or left
// freed memory for it to reuse. Two memory counters: the growth of the heap
// in use (what the tables hold) and of the resident set (what the system
// sees, including freed memory the allocator keeps).
void BM_FirstResolve(benchmark::State &state)
{
    ensureApplication();
    // The worker pool's thread exists before the first measure.
    QtConcurrent::run([] {}).waitForFinished();
    for (auto _ : state) {
        const MemoryUse before = memoryNow();
        const double cpuBefore = processCpuMs();
        const double faultsBefore = processPageFaults();
        {
            AssetBundle assets(AssetBundle::defaultRoot());
            DesktopCoordinateResolver resolver(&assets);
            benchmark::DoNotOptimize(coordinatesOf(resolver, "Colombo", "Sri Lanka", state));
        }
        state.PauseTiming();
        state.counters["process_cpu_ms"] = processCpuMs() - cpuBefore;
        state.counters["page_faults"] = processPageFaults() - faultsBefore;
        const MemoryUse after = memoryNow();
        state.counters["heap_kept_MB"] = (after.heapBytes - before.heapBytes) / 1e6;
        state.counters["resident_kept_MB"] = (after.residentBytes - before.residentBytes) / 1e6;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstResolve)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The list read again under a new folder name, for a steadier figure than
// the single first lookup (the allocator reuses what the last parse freed).
void BM_ParseAgain(benchmark::State &state)
{
    ensureApplication();
    for (auto _ : state) {
        state.PauseTiming();
        AssetAlias alias;
        AssetBundle assets(alias.root());
        DesktopCoordinateResolver resolver(&assets);
        state.ResumeTiming();
        benchmark::DoNotOptimize(coordinatesOf(resolver, "Colombo", "Sri Lanka", state));
    }
}
BENCHMARK(BM_ParseAgain)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_SecondResolve(benchmark::State &state)
{
    ensureApplication();
    AssetBundle assets(AssetBundle::defaultRoot());
    DesktopCoordinateResolver resolver(&assets);
    coordinatesOf(resolver, "Colombo", "Sri Lanka", state);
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
    coordinatesOf(resolver, "Colombo", "Sri Lanka", state);
    for (auto _ : state) {
        auto place = QCoro::waitFor(resolver.resolve(48.8566, 2.3522));
        benchmark::DoNotOptimize(place);
    }
}
BENCHMARK(BM_SecondPositionResolve)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
