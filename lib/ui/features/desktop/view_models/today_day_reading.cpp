#include "ui/features/desktop/view_models/today_day_reading.h"

#include <QVariant>

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

#include "utils/iso_date_time.h"

namespace TodayDayReading {

QDateTime parseDayTime(const PrayerDayMap &day, QDate date, const QString &name)
{
    const QVariant value = day.value(name);
    if (value.typeId() != QMetaType::QString)
        throw DayMapError(QStringLiteral("The day has no %1 time").arg(name).toStdString());
    const std::optional<QDateTime> parsed = iso_date_time::parse(value.toString());
    if (!parsed)
        throw DayMapError(QStringLiteral("Invalid %1 time: %2").arg(name, value.toString()).toStdString());
    // A time written on the next day stays there: on short summer nights far
    // from the equator Isha falls after midnight, and on the day itself it
    // would read as the small hours before Fajr.
    const QDateTime local = parsed->toLocalTime();
    const QDate onDay = local.date() == date.addDays(1) ? local.date() : date;
    return QDateTime(onDay, QTime(local.time().hour(), local.time().minute()));
}

std::optional<QDateTime> parseSunrise(const PrayerDayMap &day, QDate date)
{
    if (day.value(QStringLiteral("sunrise")).typeId() != QMetaType::QString)
        return std::nullopt;
    try {
        return parseDayTime(day, date, QStringLiteral("sunrise"));
    } catch (const DayMapError &) {
        return std::nullopt;
    }
}

namespace {

// Where a raced call meets the one waiting for it: its answer, or the limit
// running out first. Whichever comes first wins; the other is dropped.
struct RaceState {
    std::optional<PrayerDayMap> value;
    std::exception_ptr error;
    bool done = false;
    std::coroutine_handle<> waiter;
    TimerDriver::TimerId timer = 0;

    void finish()
    {
        done = true;
        if (std::coroutine_handle<> handle = std::exchange(waiter, {}))
            handle.resume();
    }
};

struct RaceAwaitable {
    std::shared_ptr<RaceState> state;

    bool await_ready() const noexcept { return state->done; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { state->waiter = handle; }
    PrayerDayMap await_resume() const
    {
        if (state->error)
            std::rethrow_exception(state->error);
        return std::move(*state->value);
    }
};

QCoro::Task<> feedRace(QCoro::Task<PrayerDayMap> task, std::shared_ptr<RaceState> state, TimerDriver *timers)
{
    std::optional<PrayerDayMap> value;
    std::exception_ptr error;
    try {
        value.emplace(co_await std::move(task));
    } catch (...) {
        error = std::current_exception();
    }
    if (state->done)
        co_return; // the limit ran out first
    timers->cancel(state->timer);
    state->value = std::move(value);
    state->error = error;
    state->finish();
}

} // namespace

QCoro::Task<PrayerDayMap> fetchWithinLimit(TimerDriver *timers, std::chrono::milliseconds limit,
                                           std::function<QCoro::Task<PrayerDayMap>()> fetch)
{
    auto state = std::make_shared<RaceState>();
    state->timer = timers->start(limit, [state]() {
        if (state->done)
            return;
        state->error = std::make_exception_ptr(DayFetchTimeout("Loading prayer times took too long"));
        state->finish();
    });
    QCoro::Task<PrayerDayMap> fetching = fetch();
    feedRace(std::move(fetching), state, timers);
    RaceAwaitable race{state};
    const PrayerDayMap day = co_await race;
    co_return day;
}

} // namespace TodayDayReading
