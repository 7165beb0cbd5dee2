/*
 * Connects the Preferences page's three interfaces to the services of the running process. Each
 * adapter holds no state of its own and looks its target up on every call: the Today model through
 * runningToday, the repositories through the service locator, the alerts through their single
 * service. The process() factories at the end are the way in, as the adapter classes are local to
 * this source.
 */
#include "preferences_group_services.h"

#include "data/repositories/permission_repository.h"
#include "data/repositories/prayer_times_repository.h"
#include "data/services/windows_alerts/windows_prayer_notification_service.h"
#include "ui/features/desktop/view_models/running_today.h"
#include "ui/features/desktop/view_models/today_view_model.h"
#include "utils/service_locator.h"

namespace {

// Without a running Today model, the reload and the re-plan do nothing and the alert list is
// empty, so callers need no check of their own.
class ProcessToday : public PreferencesToday {
public:
    void load() override
    {
        if (TodayViewModel *today = model())
            today->load();
    }
    QCoro::Task<> refreshNotifications() override
    {
        TodayViewModel *today = model();
        if (!today)
            co_return;
        // The model is used before the wait only and not touched afterwards, since it may be
        // replaced in the meantime.
        auto refreshing = today->refreshNotifications();
        co_await refreshing;
    }
    QList<WindowsPrayerAlert> currentAlerts() const override
    {
        QList<WindowsPrayerAlert> alerts;
        if (TodayViewModel *today = model()) {
            // Only the name and time of a slot go into its alert, in the order the model lists
            // them.
            for (const PrayerSlot &slot : today->prayerSlots())
                alerts.append({slot.name, slot.time});
        }
        return alerts;
    }

private:
    // Looked up at each use: the root may be replaced while the page lives.
    static TodayViewModel *model()
    {
        return runningToday();
    }
};

// The location calls ask the locator anew each time. An exception from a repository passes through
// the awaiting task to the page.
class ProcessPlaceServices : public PreferencesPlaceServices {
public:
    QCoro::Task<bool> requestLocationPermission() override
    {
        const auto permissions = sl.get<PermissionRepository>();
        auto asking = permissions->requestLocationPermission();
        const bool granted = co_await asking;
        co_return granted;
    }
    QCoro::Task<std::optional<DetectedLocationChange>> checkForLocationChange() override
    {
        const auto locations = sl.get<AutoLocationRepository>();
        auto checking = locations->checkForLocationChange();
        const std::optional<DetectedLocationChange> change = co_await checking;
        co_return change;
    }
    QCoro::Task<> applyLocationChange(DetectedLocationChange change) override
    {
        const auto locations = sl.get<AutoLocationRepository>();
        auto applying = locations->applyLocationChange(change);
        co_await applying;
    }
    QCoro::Task<> clearDayCache(QString city) override
    {
        // Called on the class itself, so this one needs no repository from the locator.
        auto clearing = PrayerTimesRepository::clearDayCache(city);
        co_await clearing;
    }
};

// The alert lists come from the caller, usually from PreferencesToday, and are passed on
// unchanged; nothing is read from the Today model here.
class ProcessAlertSettings : public PrayerAlertSettings {
public:
    QCoro::Task<> setEnabled(bool on, QList<WindowsPrayerAlert> alerts) override
    {
        auto setting = service().setEnabled(on, alerts);
        co_await setting;
    }
    QCoro::Task<> setPrayerEnabled(QString name, bool on, QList<WindowsPrayerAlert> alerts) override
    {
        auto setting = service().setPrayerEnabled(name, on, alerts);
        co_await setting;
    }
    QCoro::Task<> setSound(WindowsAlertSound sound) override
    {
        // The service's call is synchronous, so the sound is set by the time this returns and the
        // task is already finished.
        service().setSound(sound);
        co_return;
    }
    QCoro::Task<QString> showTest() override
    {
        auto showing = service().showTest();
        co_await showing;
        // The destination is read after the test alert has been shown, so the answer describes the
        // service as it stands then.
        co_return service().toastDestination();
    }

private:
    static WindowsPrayerNotificationService &service() { return WindowsPrayerNotificationService::instance(); }
};

} // namespace

std::shared_ptr<PreferencesToday> PreferencesToday::process() { return std::make_shared<ProcessToday>(); }
std::shared_ptr<PreferencesPlaceServices> PreferencesPlaceServices::process()
{
    return std::make_shared<ProcessPlaceServices>();
}
std::shared_ptr<PrayerAlertSettings> PrayerAlertSettings::process() { return std::make_shared<ProcessAlertSettings>(); }
