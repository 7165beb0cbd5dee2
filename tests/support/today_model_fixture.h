#pragma once

#include <QTemporaryDir>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "fake_time.h"
#include "preferences/preferences.h"
#include "task_wait.h"
#include "ui/features/desktop/view_models/today_alerts.h"
#include "ui/features/desktop/view_models/today_view_model.h"

// A TodayViewModel for tests of the screens built on it: one day of prayers
// (the same times every day), a Hijri date the test chooses, alerts that do
// nothing, and a fake clock shared with whatever the test builds on top.
class TodayModelFixture {
public:
    // Fajr 04:58, sunrise 06:12, Dhuhr 13:05, Asr 15:16, Maghrib 17:48, Isha 19:02.
    struct Day {
        QTime fajr{4, 58}, sunrise{6, 12}, dhuhr{13, 5}, asr{15, 16}, maghrib{17, 48}, isha{19, 2};
    };

    TodayModelFixture()
    {
        preferences = std::make_unique<Preferences>(folder.filePath("preferences.sqlite"));
        Preferences::setShared(preferences.get());
        preferences->setString("user_city", "Colombo");
        preferences->setString("user_country", "Sri Lanka");
    }
    ~TodayModelFixture()
    {
        model.reset();
        Preferences::setShared(nullptr);
    }

    // A new model at that moment, loaded.
    void start(const QDateTime &now)
    {
        create(now);
        runTask(model->loadAndWait());
    }

    // A new model at that moment whose first load has only started.
    void startLoading(const QDateTime &now)
    {
        create(now);
        model->load();
    }

    // Reloads, e.g. after fetchFails or the place changed.
    void reload() { runTask(model->loadAndWait()); }

    Day day;
    std::optional<HijriDateInfo> hijri = HijriDateInfo{14, 9, 1447, QStringLiteral("Ramadan")};
    bool fetchFails = false;
    bool fetchHangs = false;
    // Thrown by every fetch while set.
    std::exception_ptr fetchError;
    // Gives each day instead of `day` while set.
    std::function<PrayerDayMap(QDate)> dayOf;

    QTemporaryDir folder;
    std::unique_ptr<Preferences> preferences;
    FakeTime time;
    std::unique_ptr<TodayViewModel> model;

private:
    void create(const QDateTime &now)
    {
        model.reset();
        time = FakeTime(now);
        TodayViewModel::Dependencies deps;
        deps.clock = &time;
        deps.timers = &time;
        deps.zoneSignature = [](const QDateTime &) { return QStringLiteral("fixed"); };
        deps.fetchDay = [this](QString, QString, QDate date) { return fetch(date); };
        deps.hijriText = [](QDate, QString) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; };
        deps.hijriDetails = [this](QDate, QString) -> QCoro::Task<std::optional<HijriDateInfo>> {
            const std::optional<HijriDateInfo> info = hijri;
            co_return info;
        };
        deps.alerts = std::make_shared<QuietAlerts>();
        model = std::make_unique<TodayViewModel>(deps);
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

    struct Never {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };

    static QString at(QDate date, QTime time)
    {
        return QDateTime(date, time).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm"));
    }

    QCoro::Task<PrayerDayMap> fetch(QDate date)
    {
        if (fetchHangs)
            co_await Never{};
        if (fetchFails)
            throw std::runtime_error("network down");
        if (fetchError)
            std::rethrow_exception(fetchError);
        if (dayOf)
            co_return dayOf(date);
        co_return PrayerDayMap{{"date", date.toString(Qt::ISODate)}, {"fajr", at(date, day.fajr)},
                               {"sunrise", at(date, day.sunrise)},    {"dhuhr", at(date, day.dhuhr)},
                               {"asr", at(date, day.asr)},            {"maghrib", at(date, day.maghrib)},
                               {"isha", at(date, day.isha)}};
    }
};
