#pragma once

#include <QCoroTask>

#include <functional>
#include <memory>

#include "data/services/geo/qt_position_source.h"
#include "data/services/permissions/local_permission_facility.h"
#include "utils/ordered_variant_map.h"
#include "utils/timer_driver.h"

// Checks and requests the operating-system permissions: the device location
// on every platform; notifications, exact alarms and the battery-optimisation
// exemption on phones. Every operation answers and never fails: a failure is
// logged and becomes a fixed answer.
class PermissionRepository {
public:
    // The phone notification plan's request for exact alarms.
    using ExactAlarmRequest = std::function<QCoro::Task<>()>;

    static constexpr std::chrono::milliseconds kAlarmRecheckDelay{500};
    static constexpr const char *kExactAlarmSettingsAction = "android.settings.REQUEST_SCHEDULE_EXACT_ALARM";
    static constexpr const char *kPackageData = "package:com.yarrowbyte.miqvera";
    static constexpr int kNewTaskFlag = 268435456;

    explicit PermissionRepository(std::shared_ptr<PositionSource> geolocation = devicePositionSource(),
                                  std::shared_ptr<PermissionFacility> permissions = devicePermissionFacility(),
                                  ExactAlarmRequest requestExactAlarms = {},
                                  TimerDriver &timers = QtTimerDriver::instance());
    virtual ~PermissionRepository() = default;

    // `location`, `battery_optimization`, `background_autostart`,
    // `notification`, `alarm`, in that order, each true when granted.
    QCoro::Task<OrderedVariantMap> checkAllPermissions();
    QCoro::Task<bool> requestLocationPermission();
    QCoro::Task<bool> requestNotificationPermission();
    QCoro::Task<bool> requestAlarmPermission();
    QCoro::Task<bool> requestBatteryOptimizationPermission();
    QCoro::Task<bool> requestBackgroundAutostartPermission();
    QCoro::Task<> openAppSettings();
    QCoro::Task<bool> checkBackgroundRefreshPermission();
    // Every phone permission a screen counts: checkAllPermissions's, then
    // `background_refresh`. The onboarding step and the settings card read
    // this one answer, so what one says is granted the other says too.
    QCoro::Task<OrderedVariantMap> checkPhonePermissions();
    // Background refresh cannot be asked for: the user turns it on in the
    // system's settings for the app, and it is checked again `recheck` after
    // the settings opened (with `timers`; at once without them).
    static constexpr std::chrono::milliseconds kBackgroundRefreshRecheck{500};
    QCoro::Task<bool> requestBackgroundRefreshPermission(TimerDriver *timers);

private:
    QCoro::Task<bool> _checkLocationPermission();
    QCoro::Task<bool> _checkNotificationPermission();
    QCoro::Task<bool> _checkAlarmPermission();
    QCoro::Task<bool> _checkBatteryOptimizationPermission();
    QCoro::Task<bool> _checkBackgroundAutostartPermission();
    QCoro::Task<bool> granted(AppPermission permission);

    std::shared_ptr<PositionSource> m_geolocation;
    std::shared_ptr<PermissionFacility> m_permissions;
    ExactAlarmRequest m_requestExactAlarms;
    TimerDriver &m_timers;
};
