// Budget: one tick of the Today page ≤ 1 ms of CPU: every text of the hero
// and the countdown, the five prayer cards and the information cards
// worked out again from the model and one moment.

#include "preferences/preferences.h"
#include "task_wait.h"
#include "ui/features/desktop/view_models/today_alerts.h"
#include "ui/features/desktop/view_models/today_presenter.h"
#include "ui/features/desktop/view_models/today_view_model.h"
#include "fake_time.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "today_presenter_bench";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *application = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)application;
}

// The wall clock both read; moved by hand, one second per tick.
class SteppedClock : public Clock {
public:
    QDateTime now() const override { return current; }
    QDateTime current;
};

QString at(QDate date, int hour, int minute)
{
    return QDateTime(date, QTime(hour, minute)).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm"));
}

QCoro::Task<PrayerDayMap> dayMap(QDate date)
{
    co_return PrayerDayMap{{"fajr", at(date, 4, 58)},  {"sunrise", at(date, 6, 12)}, {"dhuhr", at(date, 13, 5)},
                           {"asr", at(date, 15, 16)},  {"maghrib", at(date, 17, 48)}, {"isha", at(date, 19, 2)}};
}

class QuietAlerts : public TodayAlerts {
public:
    QList<DesktopReminder> planDay(const QList<DesktopPrayerTime> &, const std::optional<QDateTime> &,
                                   const std::optional<QDateTime> &, const std::optional<QDateTime> &) override
    {
        return {};
    }
    QCoro::Task<QList<DesktopReminder>> applyFollowUps(QDateTime, QList<DesktopPrayerTime>,
                                                       QList<DesktopReminder> reminders, std::optional<QDateTime>,
                                                       std::optional<QDateTime>) override
    {
        co_return reminders;
    }
    QCoro::Task<> refresh(QList<DesktopReminder>, QList<WindowsPrayerAlert>) override { co_return; }
    void cancelTimers() override {}
};

// During Asr on a Friday, with a Hijri date: every card and fact is shown.
struct Fixture {
    Fixture()
    {
        ensureApplication();
        ::setenv("TZ", "Asia/Colombo", 1);
        ::tzset();
        preferences = std::make_unique<Preferences>(folder.filePath("preferences.sqlite"));
        Preferences::setShared(preferences.get());
        preferences->setString("user_city", "Colombo");
        preferences->setString("user_country", "Sri Lanka");
        clock.current = QDateTime(QDate(2026, 3, 6), QTime(15, 43));
        TodayViewModel::Dependencies deps;
        deps.clock = &clock;
        deps.timers = &timers;
        deps.zoneSignature = [](const QDateTime &) { return QStringLiteral("fixed"); };
        deps.fetchDay = [](QString, QString, QDate date) { return dayMap(date); };
        deps.hijriText = [](QDate, QString) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; };
        deps.hijriDetails = [](QDate, QString) -> QCoro::Task<std::optional<HijriDateInfo>> {
            co_return HijriDateInfo{17, 9, 1447, QStringLiteral("Ramadan")};
        };
        deps.alerts = std::make_shared<QuietAlerts>();
        model = std::make_unique<TodayViewModel>(deps);
        runTask(model->loadAndWait());
        presenter.setClock(&clock);
        presenter.setInfoRowWidth(1120);
        presenter.setViewModel(model.get());
    }
    ~Fixture()
    {
        presenter.setViewModel(nullptr);
        model.reset();
        Preferences::setShared(nullptr);
    }

    QTemporaryDir folder;
    std::unique_ptr<Preferences> preferences;
    SteppedClock clock;
    FakeTime timers;
    std::unique_ptr<TodayViewModel> model;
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
