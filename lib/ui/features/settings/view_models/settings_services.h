#pragma once

#include <QColor>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

#include "domain/models/icon_data.h"

class BackendClient;
class PermissionRepository;
class TimerDriver;

// What the settings hub calls outside itself. defaults() gives the
// process's services; tests replace them.
struct SettingsServices {
    // A screen's answer when it leaves: the value it was popped with, none
    // on a plain back.
    using Answer = std::optional<QVariant>;
    using Open = std::function<QCoro::Task<Answer>(QString route, QVariantMap args)>;

    // Whose user the profile row shows and whose sign-in events it follows.
    BackendClient *backend = nullptr;
    std::function<QCoro::Task<bool>()> fetchFoundingMemberStatus;
    std::shared_ptr<PermissionRepository> permissions;
    // Pushes a page, or opens a bottom sheet, and waits until it leaves.
    Open push;
    Open showSheet;
    std::function<void(const QString &name)> triggerRefresh;
    std::function<void(const QString &message, const QColor &color, const IconData &icon)> toast;
    // Paces the requests for every missing permission.
    TimerDriver *timers = nullptr;

    static SettingsServices defaults();
};
