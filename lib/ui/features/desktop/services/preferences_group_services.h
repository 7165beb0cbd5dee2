#pragma once

#include <QList>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

#include "data/repositories/auto_location_repository.h"
#include "domain/models/windows_alert_sound.h"
#include "domain/models/windows_prayer_alert.h"

// Today's schedule as the Preferences page uses it: a reload after a change
// that moves a prayer time, a re-plan of the alerts after an alert change,
// and today's five prayers for the alert service.
class PreferencesToday {
public:
    virtual ~PreferencesToday() = default;
    // Starts a reload and does not wait for it.
    virtual void load() = 0;
    virtual QCoro::Task<> refreshNotifications() = 0;
    // One alert per prayer slot of today, in the slots' order.
    virtual QList<WindowsPrayerAlert> currentAlerts() const = 0;

    // The process's Today model, when the root has one.
    static std::shared_ptr<PreferencesToday> process();
};

// Where the place and the prayer-time settings come from and go to.
class PreferencesPlaceServices {
public:
    virtual ~PreferencesPlaceServices() = default;
    virtual QCoro::Task<bool> requestLocationPermission() = 0;
    virtual QCoro::Task<std::optional<DetectedLocationChange>> checkForLocationChange() = 0;
    virtual QCoro::Task<> applyLocationChange(DetectedLocationChange change) = 0;
    // Drops the city's cached days so they are computed again.
    virtual QCoro::Task<> clearDayCache(QString city) = 0;

    static std::shared_ptr<PreferencesPlaceServices> process();
};

// The Windows prayer alerts' settings.
class PrayerAlertSettings {
public:
    virtual ~PrayerAlertSettings() = default;
    virtual QCoro::Task<> setEnabled(bool on, QList<WindowsPrayerAlert> alerts) = 0;
    virtual QCoro::Task<> setPrayerEnabled(QString name, bool on, QList<WindowsPrayerAlert> alerts) = 0;
    virtual QCoro::Task<> setSound(WindowsAlertSound sound) = 0;
    // Answers where the alert shows ("your desktop’s notifications").
    virtual QCoro::Task<QString> showTest() = 0;

    static std::shared_ptr<PrayerAlertSettings> process();
};
