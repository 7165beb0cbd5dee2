#include "data/services/permissions/local_permission_facility.h"

#include "data/services/geo/qt_position_source.h"
#include "utils/edition.h"

namespace {

PermissionStatus statusOf(LocationPermission permission)
{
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

LocalPermissionFacility::LocalPermissionFacility(std::shared_ptr<PositionSource> geolocation, Platform platform)
    : m_geolocation(std::move(geolocation)), m_platform(platform)
{
}

QCoro::Task<PermissionStatus> LocalPermissionFacility::status(AppPermission permission)
{
    if (permission == AppPermission::Location) {
        const LocationPermission location = co_await m_geolocation->checkPermission();
        co_return statusOf(location);
    }
    if (m_platform == Platform::Desktop || permission == AppPermission::BackgroundRefresh)
        co_return PermissionStatus::Granted;
    co_return m_phoneRecord.value(permission, PermissionStatus::Denied);
}

QCoro::Task<PermissionStatus> LocalPermissionFacility::request(AppPermission permission)
{
    if (permission == AppPermission::Location) {
        const LocationPermission location = co_await m_geolocation->requestPermission();
        co_return statusOf(location);
    }
    if (m_platform == Platform::Desktop)
        co_return PermissionStatus::Granted;
    m_phoneRecord.insert(permission, PermissionStatus::Granted);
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
    static const std::shared_ptr<PermissionFacility> facility = std::make_shared<LocalPermissionFacility>(
        devicePositionSource(), isDesktopEdition() ? LocalPermissionFacility::Platform::Desktop
                                                        : LocalPermissionFacility::Platform::Phone);
    return facility;
}
