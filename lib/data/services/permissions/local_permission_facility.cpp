/*
 * Answers permission questions from three sources: location from the position source, everything
 * else on the desktop as granted, and the phone's remaining permissions from a record. That record
 * has two layers, the grants of this run in memory and a list of names in the preferences store,
 * and phoneGranted() reads a grant from either. A request fills the memory first and then rewrites
 * the stored list from both layers.
 */
#include "data/services/permissions/local_permission_facility.h"

#include "data/services/geo/qt_position_source.h"
#include "preferences/preferences.h"
#include "utils/debug_print.h"
#include "utils/edition.h"

namespace {

// The record's name of each permission the phone stand-in keeps.
QString recordName(AppPermission permission)
{
    switch (permission) {
    case AppPermission::Notification:
        return QStringLiteral("notification");
    case AppPermission::ExactAlarm:
        return QStringLiteral("exact_alarm");
    case AppPermission::BatteryOptimizationExemption:
        return QStringLiteral("battery_optimization_exemption");
    case AppPermission::Contacts:
        return QStringLiteral("contacts");
    // These two have no name in the record: status() answers them before it would look there.
    case AppPermission::Location:
    case AppPermission::BackgroundRefresh:
        break;
    }
    return {};
}

PermissionStatus statusOf(LocationPermission permission)
{
    // Both kinds of location grant become one status, and an undetermined one counts as denied, so
    // a caller may still ask.
    switch (permission) {
    case LocationPermission::WhileInUse:
    case LocationPermission::Always:
        return PermissionStatus::Granted;
    case LocationPermission::DeniedForever:
        return PermissionStatus::PermanentlyDenied;
    case LocationPermission::Denied:
    case LocationPermission::UnableToDetermine:
        break;
    }
    return PermissionStatus::Denied;
}

} // namespace

LocalPermissionFacility::LocalPermissionFacility(std::shared_ptr<PositionSource> geolocation, Platform platform,
                                                 RecordStore recordStore)
    : m_geolocation(std::move(geolocation)), m_platform(platform), m_recordStore(std::move(recordStore))
{
}

bool LocalPermissionFacility::phoneGranted(AppPermission permission) const
{
    // A grant of this run counts even when there is no store or the write to it failed.
    if (m_phoneRecord.value(permission, PermissionStatus::Denied) == PermissionStatus::Granted)
        return true;
    Preferences *store = m_recordStore ? m_recordStore() : nullptr;
    if (!store)
        return false;
    // A stored value that is not a string list reads as no grants instead of failing the caller.
    try {
        return store->getChecked<QStringList>(QString::fromLatin1(kRecordKey))
            .value_or(QStringList())
            .contains(recordName(permission));
    } catch (const PreferenceTypeError &) {
        return false;
    }
}

QCoro::Task<PermissionStatus> LocalPermissionFacility::status(AppPermission permission)
{
    if (permission == AppPermission::Location) {
        const LocationPermission location = co_await m_geolocation->checkPermission();
        co_return statusOf(location);
    }
    if (m_platform == Platform::Desktop || permission == AppPermission::BackgroundRefresh)
        co_return PermissionStatus::Granted;
    co_return phoneGranted(permission) ? PermissionStatus::Granted : PermissionStatus::Denied;
}

QCoro::Task<PermissionStatus> LocalPermissionFacility::request(AppPermission permission)
{
    if (permission == AppPermission::Location) {
        const LocationPermission location = co_await m_geolocation->requestPermission();
        co_return statusOf(location);
    }
    if (m_platform == Platform::Desktop)
        co_return PermissionStatus::Granted;
    // Must come before the loop below, which finds the new grant through this map.
    m_phoneRecord.insert(permission, PermissionStatus::Granted);
    if (Preferences *store = m_recordStore ? m_recordStore() : nullptr) {
        QStringList granted;
        // The whole list is rebuilt, so grants stored by earlier runs survive: with "notification"
        // stored, a request for contacts writes "notification" and "contacts".
        for (const AppPermission kept : {AppPermission::Notification, AppPermission::ExactAlarm,
                                         AppPermission::BatteryOptimizationExemption, AppPermission::Contacts}) {
            if (phoneGranted(kept))
                granted << recordName(kept);
        }
        // A failed write is only logged: the grant still holds until the process ends.
        if (!store->setStringList(QString::fromLatin1(kRecordKey), granted))
            debugPrint(QStringLiteral("The phone's permission grants were not kept"));
    }
    co_return PermissionStatus::Granted;
}

QCoro::Task<> LocalPermissionFacility::openAppSettings()
{
    m_openedPages << QStringLiteral("app");
    co_return;
}

QCoro::Task<> LocalPermissionFacility::openSettingsPage(QString action, QString data, int flags)
{
    m_openedPages << QStringLiteral("%1 %2 %3").arg(action, data).arg(flags);
    co_return;
}

std::shared_ptr<PermissionFacility> devicePermissionFacility()
{
    // Built at the first call and shared by later ones, so the edition is read once, while the
    // store is looked up at each use.
    static const std::shared_ptr<PermissionFacility> facility = std::make_shared<LocalPermissionFacility>(
        devicePositionSource(),
        isDesktopEdition() ? LocalPermissionFacility::Platform::Desktop : LocalPermissionFacility::Platform::Phone,
        []() { return Preferences::shared(); });
    return facility;
}
