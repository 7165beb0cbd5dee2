// Budget: one tick of the Today page ≤ 1 ms of CPU. Most seconds only the
// countdown moves; the tick that turns a minute works every text of the
// hero, the five prayer cards and the information cards out again.

#include "bench_application.h"
#include "today_model_fixture.h"
#include "ui/features/desktop/view_models/today_presenter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>

namespace {

// During Asr on a Friday, with a Hijri date: every card and fact is shown.
struct Fixture {
    Fixture()
    {
        ensureApplication();
        ::setenv("TZ", "Asia/Colombo", 1);
        ::tzset();
        today.hijri = HijriDateInfo{17, 9, 1447, QStringLiteral("Ramadan")};
        today.start(clock.now());
        presenter.setClock(&clock);
        presenter.setInfoRowWidth(1120);
        presenter.setViewModel(today.model.get());
    }
    ~Fixture() { presenter.setViewModel(nullptr); }

    TodayModelFixture today;
    FakeTime clock{QDateTime(QDate(2026, 3, 6), QTime(15, 43))}; // moved by hand, one second per tick
    TodayPresenter presenter;
};

void presenterTicks(benchmark::State &state, std::chrono::seconds step)
{
    Fixture fixture;
    for (auto _ : state) {
        fixture.clock.advance(step);
        fixture.presenter.recompute();
        benchmark::DoNotOptimize(fixture.presenter.hmsText());
    }
    state.counters["cards"] = double(fixture.presenter.cards()->rowCount());
    state.counters["infoCards"] = double(fixture.presenter.infoCards()->rowCount());
}

void BM_PresenterTick(benchmark::State &state) { presenterTicks(state, std::chrono::seconds(1)); }
BENCHMARK(BM_PresenterTick);

void BM_PresenterMinuteTurn(benchmark::State &state) { presenterTicks(state, std::chrono::seconds(60)); }
BENCHMARK(BM_PresenterMinuteTurn);

} // namespace
