/*
 * Lets a test steer the Preferences page through in-memory services: flags and values choose the
 * answers and failures, while counters and lists keep the calls. Where both are used, a failure is
 * thrown only after the call is noted, so a failed call still shows. Only refreshNotifications(),
 * requestLocationPermission() and setEnabled() wait for `hold`; the others answer without it.
 */
#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <optional>
#include <stdexcept>

#include "ui/features/desktop/services/preferences_group_services.h"

// Fakes of the Preferences page's seams that record what they were asked.
// A test that needs to hold an answer back sets `hold` to a task that ends
// when the test opens its gate.

class FakePreferencesToday : public PreferencesToday {
public:
    void load() override { ++loads; }
    QCoro::Task<> refreshNotifications() override
    {
        if (hold) {
            auto waiting = hold();
            co_await waiting;
        }
        // Counted after the wait, so the number stays unchanged until the test opens the gate.
        ++refreshes;
    }
    QList<WindowsPrayerAlert> currentAlerts() const override { return alerts; }

    int loads = 0;
    int refreshes = 0;
    QList<WindowsPrayerAlert> alerts;
    std::function<QCoro::Task<>()> hold;
};

class FakePlaceServices : public PreferencesPlaceServices {
public:
    QCoro::Task<bool> requestLocationPermission() override
    {
        if (hold) {
            auto waiting = hold();
            co_await waiting;
        }
        // Read after the wait, so a test may still change the answer while it holds the call.
        co_return granted;
    }
    QCoro::Task<std::optional<DetectedLocationChange>> checkForLocationChange() override
    {
        if (checkFails)
            throw std::runtime_error("position unreadable");
        co_return change;
    }
    QCoro::Task<> applyLocationChange(DetectedLocationChange applied) override
    {
        // The parameter hides the member of the same name, hence this->.
        this->applied.append(applied);
        co_return;
    }
    QCoro::Task<> clearDayCache(QString city) override
    {
        clearedCities.append(city);
        if (clearFails)
            throw std::runtime_error("cache locked");
        // Makes the function a coroutine even though it returns nothing, so the exception above
        // reaches whoever awaits the task.
        co_return;
    }

    bool granted = true;
    bool checkFails = false;
    bool clearFails = false;
    // Empty means that no change of place was detected.
    std::optional<DetectedLocationChange> change;
    QList<DetectedLocationChange> applied;
    QStringList clearedCities;
    std::function<QCoro::Task<>()> hold;
};

class FakeAlertSettings : public PrayerAlertSettings {
public:
    QCoro::Task<> setEnabled(bool on, QList<WindowsPrayerAlert> alerts) override
    {
        // The switch is written as 1 or 0 and only the number of alerts is kept: "enabled 1 with
        // 3".
        calls << QStringLiteral("enabled %1 with %2").arg(on).arg(alerts.size());
        if (hold) {
            auto waiting = hold();
            co_await waiting;
        }
        // Checked after the wait, so the failure can be chosen while the call is held.
        if (fails)
            throw std::runtime_error("Windows notifications could not be started.");
    }
    QCoro::Task<> setPrayerEnabled(QString name, bool on, QList<WindowsPrayerAlert>) override
    {
        calls << QStringLiteral("prayer %1 %2").arg(name).arg(on);
        if (fails)
            throw std::runtime_error("store refused");
        co_return;
    }
    QCoro::Task<> setSound(WindowsAlertSound sound) override
    {
        calls << QStringLiteral("sound ") + windowsAlertSoundName(sound);
        if (fails)
            throw std::runtime_error("store refused");
        co_return;
    }
    QCoro::Task<QString> showTest() override
    {
        calls << QStringLiteral("test");
        if (fails)
            throw std::runtime_error("alerts are off");
        co_return QStringLiteral("your desktop\u2019s notifications");
    }

    bool fails = false;
    QStringList calls;
    std::function<QCoro::Task<>()> hold;
};
