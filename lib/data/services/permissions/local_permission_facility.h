#pragma once

#include <QMap>
#include <QStringList>

#include <functional>
#include <memory>

#include "data/services/permissions/permission_facility.h"

class PositionSource;
class Preferences;

// The permission facility of the machines this application runs on here.
// Location is whatever the geolocation facility says. The desktop has no
// notification, exact-alarm or battery permissions, so they read as granted
// and asking changes nothing. The phone edition (run here in a phone-sized
// window) keeps its own record: each starts denied and is granted when asked
// for, so both sides of the phone's permission steps can be walked through.
// A phone keeps its grants across restarts, so the record is kept in the
// given preferences store when there is one (the process's, for the device
// facility), else only in memory.
// Background refresh is always granted: the stand-in task host runs whatever
// it is asked to.
// Settings pages cannot be opened here; they are recorded.
class LocalPermissionFacility : public PermissionFacility {
public:
    enum class Platform { Desktop, Phone };

    // The store is asked for at each use: the process's opens after this is made.
    using RecordStore = std::function<Preferences *()>;
    static constexpr const char *kRecordKey = "phone_permission_grants";

    LocalPermissionFacility(std::shared_ptr<PositionSource> geolocation, Platform platform,
                            RecordStore recordStore = {});

    QCoro::Task<PermissionStatus> status(AppPermission permission) override;
    QCoro::Task<PermissionStatus> request(AppPermission permission) override;
    QCoro::Task<> openAppSettings() override;
    QCoro::Task<> openSettingsPage(QString action, QString data, int flags) override;

    // "app" for the application's page, else "<action> <data> <flags>".
    const QStringList &openedPages() const { return m_openedPages; }

private:
    bool phoneGranted(AppPermission permission) const;

    std::shared_ptr<PositionSource> m_geolocation;
    Platform m_platform;
    RecordStore m_recordStore;
    QMap<AppPermission, PermissionStatus> m_phoneRecord;
    QStringList m_openedPages;
};

// The process's permission facility, for the edition that is running.
std::shared_ptr<PermissionFacility> devicePermissionFacility();
