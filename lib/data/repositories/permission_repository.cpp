/*
 * Answers permission questions from two sources: m_permissions for the stored status and the
 * system dialogs, m_geolocation for asking about location. The _check methods await granted(),
 * which may throw, and turn a failure into a logged default answer; the request methods mostly
 * start with such a check and prompt only when it says no. checkAllPermissions and
 * checkPhonePermissions gather the checks into one ordered map. The methods are coroutines using
 * the object's members, so the repository must outlive the tasks it hands out.
 */
#include "data/repositories/permission_repository.h"

#include "utils/crash_reporter.h"
#include "utils/debug_print.h"

namespace {

// Must be called inside a catch block: std::current_exception() is empty elsewhere, and the log
// line would lose its cause.
void logFailure(const char *line)
{
    CrashReporter::log(QString::fromUtf8(line) + describeException(std::current_exception()));
}

bool isGranted(LocationPermission permission)
{
    return permission == LocationPermission::Always || permission == LocationPermission::WhileInUse;
}

QString notificationResultName(PermissionStatus status)
{
    switch (status) {
    case PermissionStatus::Denied: return QStringLiteral("Denied");
    case PermissionStatus::Granted: return QStringLiteral("Granted");
    // Any status besides the two above is logged as "Restricted". The name goes into the debug
    // line alone and does not affect the answer.
    default: return QStringLiteral("Restricted");
    }
}

} // namespace

// The timer driver is kept by reference, so it must live at least as long as the repository and a
// pending alarm recheck.
PermissionRepository::PermissionRepository(std::shared_ptr<PositionSource> geolocation,
                                           std::shared_ptr<PermissionFacility> permissions,
                                           ExactAlarmRequest requestExactAlarms, TimerDriver &timers)
    : m_geolocation(std::move(geolocation)), m_permissions(std::move(permissions)),
      m_requestExactAlarms(std::move(requestExactAlarms)), m_timers(timers)
{
}

// Lets the facility's exceptions pass through, because the right answer after a failure differs by
// permission: callers return false for most, true for exact alarms and background refresh. A
// status other than Granted counts as not granted.
QCoro::Task<bool> PermissionRepository::granted(AppPermission permission)
{
    const PermissionStatus status = co_await m_permissions->status(permission);
    co_return status == PermissionStatus::Granted;
}

// Reads the general facility, while requestLocationPermission talks to the position source; the
// two answers come from separate places.
QCoro::Task<bool> PermissionRepository::_checkLocationPermission()
{
    try {
        const bool answer = co_await granted(AppPermission::Location);
        co_return answer;
    } catch (...) {
        logFailure("Error checking location permission: ");
    }
    co_return false;
}

QCoro::Task<bool> PermissionRepository::_checkNotificationPermission()
{
    try {
        const bool answer = co_await granted(AppPermission::Notification);
        co_return answer;
    } catch (...) {
        logFailure("Error checking notification permission: ");
    }
    co_return false;
}

// A failure here also ends requestAlarmPermission at its first check with true, so no prompt or
// settings page appears where the status cannot be read.
QCoro::Task<bool> PermissionRepository::_checkAlarmPermission()
{
    try {
        const bool answer = co_await granted(AppPermission::ExactAlarm);
        co_return answer;
    } catch (...) {
        logFailure("Error checking alarm permission: ");
    }
    // Platforms without exact alarms fail here; nothing stands in the way there.
    co_return true;
}

QCoro::Task<bool> PermissionRepository::_checkBatteryOptimizationPermission()
{
    try {
        const bool answer = co_await granted(AppPermission::BatteryOptimizationExemption);
        co_return answer;
    } catch (...) {
        logFailure("Error checking battery optimization permission: ");
    }
    co_return false;
}

QCoro::Task<bool> PermissionRepository::_checkBackgroundAutostartPermission()
{
    // Autostart has no permission of its own: the battery exemption answers for it.
    try {
        const bool answer = co_await granted(AppPermission::BatteryOptimizationExemption);
        co_return answer;
    } catch (...) {
        logFailure("Error checking background autostart permission: ");
    }
    co_return false;
}

// The checks run one after another, and each handles its own failure, so one that fails still
// leaves its key in the map. With a facility that throws on every status, the first four entries
// are false and "alarm" is true.
QCoro::Task<OrderedVariantMap> PermissionRepository::checkAllPermissions()
{
    OrderedVariantMap result;
    const bool location = co_await _checkLocationPermission();
    result.insert(QStringLiteral("location"), location);
    const bool battery = co_await _checkBatteryOptimizationPermission();
    result.insert(QStringLiteral("battery_optimization"), battery);
    const bool autostart = co_await _checkBackgroundAutostartPermission();
    result.insert(QStringLiteral("background_autostart"), autostart);
    const bool notification = co_await _checkNotificationPermission();
    result.insert(QStringLiteral("notification"), notification);
    const bool alarm = co_await _checkAlarmPermission();
    result.insert(QStringLiteral("alarm"), alarm);
    co_return result;
}

// Always and WhileInUse skip the prompt and give true; Denied prompts once and takes the new
// answer; a permanent denial goes straight to false.
QCoro::Task<bool> PermissionRepository::requestLocationPermission()
{
    try {
        LocationPermission permission = co_await m_geolocation->checkPermission();
        // A permanent denial is not asked again: the system would not show
        // the question, only the settings page can change it.
        if (permission == LocationPermission::Denied)
            permission = co_await m_geolocation->requestPermission();
        debugPrint(QStringLiteral("📍 Desktop location permission result: ") + locationPermissionName(permission));
        co_return isGranted(permission);
    } catch (...) {
        logFailure("Error requesting location permission: ");
    }
    co_return false;
}

QCoro::Task<bool> PermissionRepository::requestNotificationPermission()
{
    try {
        const bool already = co_await _checkNotificationPermission();
        if (already)
            co_return true;
        const PermissionStatus status = co_await m_permissions->request(AppPermission::Notification);
        debugPrint(QStringLiteral("Notification permission result: ") + notificationResultName(status));
        co_return status == PermissionStatus::Granted;
    } catch (...) {
        logFailure("Error requesting notification permission: ");
    }
    co_return false;
}

// Works in escalating steps: check, ask, wait, check again, then open the exact-alarm settings
// page. Opening that page still gives false, as the user has not decided yet; a caller learns the
// outcome from a later check.
QCoro::Task<bool> PermissionRepository::requestAlarmPermission()
{
    try {
        const bool already = co_await _checkAlarmPermission();
        if (already)
            co_return true;
        // An empty std::function throws when called, which would jump to the catch block and skip
        // the recheck and the exact-alarm page.
        if (m_requestExactAlarms) {
            QCoro::Task<> asking = m_requestExactAlarms();
            co_await asking;
        }
        // The system applies the user's answer a moment after the request returns.
        co_await delay(m_timers, kAlarmRecheckDelay);
        const bool now = co_await _checkAlarmPermission();
        if (now)
            co_return true;
        co_await m_permissions->openSettingsPage(QString::fromLatin1(kExactAlarmSettingsAction),
                                                 QString::fromLatin1(kPackageData), kNewTaskFlag);
        co_return false;
    } catch (...) {
        logFailure("Error requesting alarm permission: ");
    }
    // Reached only after an exception, for example when the exact-alarm page cannot be opened. It
    // stands after the handler because C++ does not allow co_await inside a catch block.
    co_await openAppSettings();
    co_return false;
}

QCoro::Task<bool> PermissionRepository::requestBatteryOptimizationPermission()
{
    try {
        const bool already = co_await _checkBatteryOptimizationPermission();
        if (already)
            co_return true;
        const PermissionStatus status = co_await m_permissions->request(AppPermission::BatteryOptimizationExemption);
        co_return status == PermissionStatus::Granted;
    } catch (...) {
        logFailure("Error requesting battery optimization permission: ");
    }
    co_return false;
}

// Reads the battery exemption's status and shows no prompt; requestBatteryOptimizationPermission
// is the method that asks for it.
QCoro::Task<bool> PermissionRepository::requestBackgroundAutostartPermission()
{
    try {
        const bool answer = co_await granted(AppPermission::BatteryOptimizationExemption);
        co_return answer;
    } catch (...) {
        logFailure("Error requesting background autostart permission: ");
    }
    co_return false;
}

// Swallows failures, which requestAlarmPermission relies on: it awaits this outside its own try
// block.
QCoro::Task<> PermissionRepository::openAppSettings()
{
    try {
        co_await m_permissions->openAppSettings();
    } catch (...) {
        logFailure("Error opening app settings: ");
    }
}

QCoro::Task<OrderedVariantMap> PermissionRepository::checkPhonePermissions()
{
    OrderedVariantMap result = co_await checkAllPermissions();
    const bool backgroundRefresh = co_await checkBackgroundRefreshPermission();
    result.insert(QStringLiteral("background_refresh"), backgroundRefresh);
    co_return result;
}

// Where the status cannot be read, the first check already gives true and the settings stay
// closed. Otherwise the result is the second check's, so a user who takes longer than the delay
// gets false here.
QCoro::Task<bool> PermissionRepository::requestBackgroundRefreshPermission(TimerDriver *timers)
{
    const bool alreadyOn = co_await checkBackgroundRefreshPermission();
    if (alreadyOn)
        co_return true;
    co_await openAppSettings();
    if (timers)
        co_await delay(*timers, kBackgroundRefreshRecheck);
    co_return co_await checkBackgroundRefreshPermission();
}

QCoro::Task<bool> PermissionRepository::checkBackgroundRefreshPermission()
{
    try {
        const bool answer = co_await granted(AppPermission::BackgroundRefresh);
        co_return answer;
    } catch (...) {
        // A facility that cannot tell has no leave to withhold: background
        // refresh is what the application has always assumed.
        logFailure("Error checking background refresh permission: ");
    }
    co_return true;
}
