#pragma once

#include <QSet>

#include <coroutine>
#include <exception>
#include <memory>
#include <vector>

#include "../tracking/tracking_fixture.h"
#include "data/repositories/iqamah_repository.h"
#include "data/repositories/prayer_day_cache.h"
#include "data/repositories/prayer_times_repository.h"
#include "providers/app_mode_provider.h"
#include "ui/features/home/view_models/home_screen_model.h"
#include "ui/features/home/view_models/home_view_model.h"
#include "utils/guarded.h"

// Iqamah on for every prayer, ten minutes after the adhan.
class IqamahOn : public IqamahLocalStorage {
public:
    std::optional<QVariantMap> readConfigRaw() const override
    {
        if (!on)
            return std::nullopt;
        QVariantMap enabled, offsets;
        for (const char *name : {"Fajr", "Dhuhr", "Asr", "Maghrib", "Isha"}) {
            enabled.insert(name, true);
            offsets.insert(name, 10);
        }
        return QVariantMap{{"enabled", true}, {"notificationEnabled", false}, {"prayerEnabled", enabled},
                           {"offsets", offsets}};
    }
    bool on = false;
};

// The home model over the real tracking and prayer-time repositories, on a
// fresh store in London (from TrackingTest), with days cached for the cities
// the tests use. Every day: Fajr 05:00, sunrise 06:15, Dhuhr 12:30, Asr 15:45,
// Maghrib 18:20, Isha 19:35 (Paris ten minutes later).
class HomeModelTest : public TrackingTest {
protected:
    void SetUp() override
    {
        TrackingTest::SetUp();
        locator.registerLazySingleton<PrayerTimesRepository>(
            []() { return std::make_shared<PrayerTimesRepository>(nullptr); });
        locator.registerLazySingleton<IqamahRepository>([this]() { return std::make_shared<IqamahRepository>(iqamah); });
        preferences->setString("user_city", "London");
        preferences->setString("user_country", "United Kingdom");
        for (int offset = -8; offset <= 10; ++offset) {
            cacheDay("London", today().addDays(offset), 0);
            cacheDay("Paris", today().addDays(offset), 10);
        }
    }

    void TearDown() override
    {
        model.reset();
        releaseHeld();
        TrackingTest::TearDown();
    }

    void cacheDay(const QString &city, QDate date, int laterBy)
    {
        const auto at = [&](int h, int m) {
            return QDateTime(date, QTime(h, m)).addSecs(laterBy * 60).toString("yyyy-MM-dd'T'HH:mm");
        };
        const PrayerDayMap day{{"date", date.toString(Qt::ISODate)}, {"city", city},
                               {"fajr", at(5, 0)},   {"sunrise", at(6, 15)},
                               {"dhuhr", at(12, 30)}, {"asr", at(15, 45)},
                               {"maghrib", at(18, 20)}, {"isha", at(19, 35)}};
        PrayerDayCache(*preferences).write(PrayerDayCache::key(city, date), day);
    }

    HomeViewModel &create()
    {
        HomeViewModel::Dependencies deps;
        deps.locator = &locator;
        deps.clock = &time;
        deps.timers = &time;
        deps.fetchDay = [this](QString city, QString country, QDate date) { return fetch(city, country, date); };
        model = std::make_unique<HomeViewModel>(deps);
        return *model;
    }
    HomeViewModel &start()
    {
        create();
        runTask(model->load());
        return *model;
    }
    // A home screen over the same model, its screens recorded in opened and
    // its mode kept by appMode; it loads when the test says.
    HomeScreenModel::Dependencies screenDependencies(QStringList &opened, AppModeProvider &appMode)
    {
        HomeScreenModel::Dependencies deps;
        deps.home.locator = &locator;
        deps.home.clock = &time;
        deps.home.timers = &time;
        deps.home.fetchDay = [this](QString city, QString country, QDate date) { return fetch(city, country, date); };
        deps.open = [&opened](QString route) { opened << route; };
        deps.appMode = &appMode;
        deps.loadOnStart = false;
        return deps;
    }
    void at(QDate date, QTime clock) { setNow(QDateTime(date, clock)); }

    MarkResult toggle(int slot) { return runTask(model->toggleMark(slot)); }
    MarkResult togglePast(int day, int slot) { return runTask(model->togglePastMark(day, slot)); }
    void releaseHeld()
    {
        for (std::coroutine_handle<> handle : std::exchange(held, {}))
            handle.resume();
    }

    // Fetches through the day cache; failures and holds as the test sets them.
    QCoro::Task<PrayerDayMap> fetch(QString city, QString country, QDate date)
    {
        fetched << city + "/" + country;
        if (holdCity == city)
            co_await Hold{this};
        if (failingDays.contains(today().daysTo(date)))
            std::rethrow_exception(failure);
        // Colombo's days are London's here (Sri Lanka would ask the backend
        // about its Hijri dates).
        if (city == "Colombo") {
            city = "London";
            country = "United Kingdom";
        }
        QCoro::Task<PrayerDayMap> day = locator.get<PrayerTimesRepository>()->fetchDay(city, country, date);
        co_return co_await std::move(day);
    }

    std::shared_ptr<IqamahOn> iqamah = std::make_shared<IqamahOn>();
    std::unique_ptr<HomeViewModel> model;
    QStringList fetched;
    // Offsets from today whose fetch throws failure.
    QSet<qint64> failingDays;
    std::exception_ptr failure = std::make_exception_ptr(std::runtime_error("network down"));
    QString holdCity;
    std::vector<std::coroutine_handle<>> held;

private:
    struct Hold {
        HomeModelTest *owner;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) const { owner->held.push_back(handle); }
        void await_resume() const noexcept {}
    };
};

// The phone home's screen model over that fixture, with the screens it opens
// recorded; the test makes the screen when it needs one.
class HomeScreenModelTest : public HomeModelTest {
protected:
    void TearDown() override
    {
        screen.reset();
        HomeModelTest::TearDown();
    }

    // The day card's prayers' entry states ("missed", "current", ...), in order.
    QStringList states() const
    {
        QStringList result;
        for (const QVariantMap &row : screen->timeline()->rows())
            if (!row.value("sunrise").toBool())
                result << row.value("entryState").toString();
        return result;
    }

    AppModeProvider appMode{AppMode::standard, nullptr};
    std::unique_ptr<HomeScreenModel> screen;
    QStringList opened;
};
