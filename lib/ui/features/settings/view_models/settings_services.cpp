/*
 * Fills the settings hub's set of outside calls with the process's own services, some from
 * singletons and some from the service locator. The backend and the timer driver go in as raw
 * pointers to singletons, which the struct does not own, while the permission repository is held
 * as a shared pointer. The other entries are lambdas without captures.
 */
#include "ui/features/settings/view_models/settings_services.h"

#include "backend/backend_client.h"
#include "data/repositories/permission_repository.h"
#include "data/services/messages/toast_service.h"
#include "data/services/refresh_service.h"
#include "data/services/user_profile_service.h"
#include "ui/core/navigation/phone_navigator.h"
#include "utils/service_locator.h"
#include "utils/timer_driver.h"

SettingsServices SettingsServices::defaults()
{
    SettingsServices services;
    services.backend = &BackendClient::instance();
    // The profile service is looked up when the call is made, not while the struct is built; the
    // permission repository below is resolved at once.
    services.fetchFoundingMemberStatus = []() { return sl.get<UserProfileService>()->fetchFoundingMemberStatus(); };
    services.permissions = sl.get<PermissionRepository>();
    services.push = [](QString route, QVariantMap args) {
        return PhoneNavigator::instance().push(std::move(route), std::move(args));
    };
    services.showSheet = [](QString route, QVariantMap args) {
        return PhoneNavigator::instance().showBottomSheet(std::move(route), std::move(args));
    };
    services.triggerRefresh = [](const QString &name) { RefreshService::instance().triggerRefresh(name); };
    services.toast = [](const QString &message, const QColor &color, const IconData &icon) {
        ToastService::instance().show(message, color, icon);
    };
    services.timers = &QtTimerDriver::instance();
    return services;
}
