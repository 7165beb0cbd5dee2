// Budget: one tick of the Today view's one-second clock ≤ 1 ms of CPU, both a
// steady tick and one that sends the host a new tray title.

#include "bench_application.h"
#include "data/services/host_channels/host_channels.h"
#include "engine/binary_messenger.h"
#include "engine/method_channel.h"
#include "fake_time.h"
#include "preferences/preferences.h"
#include "task_wait.h"
#include "ui/features/desktop/services/menubar_channel.h"
#include "ui/features/desktop/view_models/today_view_model.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

QString at(QDate date, int hour, int minute)
{
    return QDateTime(date, QTime(hour, minute)).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm"));
}

QCoro::Task<PrayerDayMap> dayMap(QDate date)
{
    co_return PrayerDayMap{{"fajr", at(date, 5, 0)},     {"sunrise", at(date, 6, 15)}, {"dhuhr", at(date, 12, 15)},
                           {"asr", at(date, 15, 30)},    {"maghrib", at(date, 18, 20)}, {"isha", at(date, 19, 35)}};
}

// A model with today's schedule built, a host that answers every send, and
// the process's own time-zone signature.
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
        HostChannels::setShared(&channels);
        hostTray.setMethodCallHandler([](const engine::MethodCall &, engine::MethodResult result) { result.success(); });
        TodayViewModel::Dependencies deps;
        deps.clock = &clock;
        deps.timers = &timers;
        deps.fetchDay = [](QString, QString, QDate date) { return dayMap(date); };
        deps.hijriText = [](QDate, QString) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; };
        deps.hijriDetails = [](QDate, QString) -> QCoro::Task<std::optional<HijriDateInfo>> { co_return std::nullopt; };
        model = std::make_unique<TodayViewModel>(deps);
        runTask(model->loadAndWait());
    }
    ~Fixture()
    {
        model.reset();
        HostChannels::setShared(nullptr);
        Preferences::setShared(nullptr);
    }

    // Keeps the ticks inside one countdown minute: at its last second the
    // clock goes back and one untimed tick takes the earlier time in (a
    // step back of more than 30 s re-arms the alerts, which is not what is
    // measured).
    void stayInMinute()
    {
        if (clock.now().time().second() != 59)
            return;
        clock.advance(std::chrono::seconds(-58));
        model->didChangeAppLifecycleState(Qt::ApplicationActive);
    }

    // One tick as the clock's timer runs it, one second later.
    void tick()
    {
        clock.advance(std::chrono::seconds(1));
        model->didChangeAppLifecycleState(Qt::ApplicationActive);
    }

    QTemporaryDir folder;
    std::unique_ptr<Preferences> preferences;
    engine::InProcessMessengerLink link;
    HostChannels channels{link.appSide()};
    engine::MethodChannel hostTray{link.hostSide(), HostChannels::kTrayChannel};
    FakeTime clock{QDateTime(QDate(2026, 3, 2), QTime(10, 0))}; // moved by hand, one second per tick
    FakeTime timers;
    std::unique_ptr<TodayViewModel> model;
};

// Within one minute of the countdown nothing is sent: next prayer and slots
// recomputed, changes signalled.
void BM_SteadyTick(benchmark::State &state)
{
    Fixture fixture;
    MenubarChannel::setFormat(MenubarTitleFormat::nameCountdown);
    for (auto _ : state) {
        state.PauseTiming();
        fixture.stayInMinute();
        state.ResumeTiming();
        fixture.tick();
    }
}
BENCHMARK(BM_SteadyTick);

// The title's text changes on every tick and is sent through the channel.
void BM_TickSendingTitle(benchmark::State &state)
{
    Fixture fixture;
    bool timeFormat = false;
    for (auto _ : state) {
        state.PauseTiming();
        timeFormat = !timeFormat;
        MenubarChannel::setFormat(timeFormat ? MenubarTitleFormat::time : MenubarTitleFormat::nameCountdown);
        fixture.stayInMinute();
        state.ResumeTiming();
        fixture.tick();
    }
}
BENCHMARK(BM_TickSendingTitle);

} // namespace
