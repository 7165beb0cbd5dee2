// Budget: one tick of the Today page ≤ 1 ms of CPU: every text of the hero
// and the countdown, the five prayer cards and the information cards
// worked out again from the model and one moment.

#include "today_model_fixture.h"
#include "ui/features/desktop/view_models/today_presenter.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>

namespace {

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "today_presenter_bench";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *application = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)application;
}

// The moment the presenter reads; moved by hand, one second per tick, while
// the model stays as loaded.
class SteppedClock : public Clock {
public:
    QDateTime now() const override { return current; }
    QDateTime current;
};

// During Asr on a Friday, with a Hijri date: every card and fact is shown.
struct Fixture {
    Fixture()
    {
        ensureApplication();
        ::setenv("TZ", "Asia/Colombo", 1);
        ::tzset();
        clock.current = QDateTime(QDate(2026, 3, 6), QTime(15, 43));
        today.hijri = HijriDateInfo{17, 9, 1447, QStringLiteral("Ramadan")};
        today.start(clock.current);
        presenter.setClock(&clock);
        presenter.setInfoRowWidth(1120);
        presenter.setViewModel(today.model.get());
    }
    ~Fixture() { presenter.setViewModel(nullptr); }

    TodayModelFixture today;
    SteppedClock clock;
    TodayPresenter presenter;
};

void BM_PresenterTick(benchmark::State &state)
{
    Fixture fixture;
    for (auto _ : state) {
        fixture.clock.current = fixture.clock.current.addSecs(1);
        fixture.presenter.recompute();
        benchmark::DoNotOptimize(fixture.presenter.hmsText());
    }
    state.counters["cards"] = double(fixture.presenter.cards()->rowCount());
    state.counters["infoCards"] = double(fixture.presenter.infoCards()->rowCount());
}
BENCHMARK(BM_PresenterTick);

} // namespace
