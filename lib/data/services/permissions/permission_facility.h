#pragma once

#include <QString>

#include <QCoroTask>

// The platform's permission facility: the status of an operating-system
// permission, a request for it, and the system's settings pages.
// Contacts is the leave to read the address book for a phone number.
// BackgroundRefresh is the system's leave for the application to refresh in
// the background (its widgets, its scheduled tasks).
enum class AppPermission { Location, Notification, ExactAlarm, BatteryOptimizationExemption, BackgroundRefresh, Contacts };

enum class PermissionStatus { Denied, Granted, Restricted, Limited, PermanentlyDenied, Provisional };

class PermissionFacility {
public:
    virtual ~PermissionFacility() = default;

    virtual QCoro::Task<PermissionStatus> status(AppPermission permission) = 0;
    virtual QCoro::Task<PermissionStatus> request(AppPermission permission) = 0;
    // The system's settings page of this application.
    virtual QCoro::Task<> openAppSettings() = 0;
    // A system settings page named by a phone intent: its action, data and flags.
    virtual QCoro::Task<> openSettingsPage(QString action, QString data, int flags) = 0;
};
