// Budget: marking an ayah read with three years of reading days stored
// (1,100 days of 20 ayahs), the save of the whole record included, ≤ 10 ms
// median. A reader marks ayahs as the user scrolls, so this is paid often.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <memory>

#include "bench_application.h"
#include "data/repositories/quran/quran_reading_local_storage.h"
#include "data/repositories/quran/quran_reading_repository.h"
#include "preferences/preferences.h"
#include "task_wait.h"
#include "utils/day_key.h"

namespace {

constexpr int kDays = 1100;
constexpr int kAyahsPerDay = 20;

class FixedClock : public Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 3, 10), QTime(9, 0)); }
};

// A store holding the long record, and a repository that has loaded it.
class LongRecord {
public:
    LongRecord() : m_preferences(m_dir.filePath(QStringLiteral("preferences.sqlite")))
    {
        Preferences::setShared(&m_preferences);
        QuranReadingProgress progress;
        const QDate today = m_clock.now().date();
        for (int d = 1; d <= kDays; ++d) {
            QuranReadingDay day;
            for (int a = 0; a < kAyahsPerDay; ++a)
                day.ayahs << QStringLiteral("%1:%2").arg((d + a) % 114 + 1).arg(a + 1);
            day.seconds = 600;
            day.goalReached = true;
            progress.days.insert(dayKey(today.addDays(-d)), day);
        }
        auto storage = std::make_shared<QuranReadingLocalStorage>();
        runTask(storage->write(progress.toJson()));
        repository = std::make_unique<QuranReadingRepository>(storage, m_clock);
        runTask(repository->load());
    }
    ~LongRecord() { Preferences::setShared(nullptr); }

    std::unique_ptr<QuranReadingRepository> repository;

private:
    QTemporaryDir m_dir;
    Preferences m_preferences;
    FixedClock m_clock;
};

void BM_RecordReadsWithThreeYearsStored(benchmark::State &state)
{
    ensureApplication();
    LongRecord record;
    int ayah = 0;
    for (auto _ : state) {
        const QString key = QStringLiteral("2:%1").arg(ayah++ % 286 + 1);
        const QuranReadingPosition position{2, ayah % 286 + 1, 2, QStringLiteral("Al-Baqarah")};
        benchmark::DoNotOptimize(runTask(record.repository->recordReads({key}, position)));
        // The change event each save posts.
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_RecordReadsWithThreeYearsStored)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
