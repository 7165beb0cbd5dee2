#pragma once

#include <QList>
#include <QMap>
#include <QStringList>

#include <set>
#include <stdexcept>

#include "data/services/permissions/permission_facility.h"

// A permission facility whose answers the test sets: each permission's
// status (denied unless set), what a request turns it into, and which
// permissions fail as an unsupported platform's do. Records what it was
// asked and which settings pages it was told to open.
class ScriptedPermissionFacility : public PermissionFacility {
public:
    QMap<AppPermission, PermissionStatus> statuses;
    QMap<AppPermission, PermissionStatus> answers; // what a request turns the status into
    std::set<AppPermission> failing;
    QList<AppPermission> requests;
    QStringList opened;

    QCoro::Task<PermissionStatus> status(AppPermission permission) override
    {
        if (failing.count(permission))
            throw std::runtime_error("not supported on this platform");
        co_return statuses.value(permission, PermissionStatus::Denied);
    }
    QCoro::Task<PermissionStatus> request(AppPermission permission) override
    {
        requests << permission;
        if (failing.count(permission))
            throw std::runtime_error("not supported on this platform");
        statuses.insert(permission, answers.value(permission, PermissionStatus::Denied));
        co_return statuses.value(permission);
    }
    QCoro::Task<> openAppSettings() override
    {
        opened << "app";
        co_return;
    }
    QCoro::Task<> openSettingsPage(QString action, QString data, int flags) override
    {
        opened << QStringLiteral("%1 %2 %3").arg(action, data).arg(flags);
        co_return;
    }
};
