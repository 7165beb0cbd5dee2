/*
 * Supplies the Preferences page with its process-wide services and its release dialog. The two
 * readers turn the launch-at-login service and the saved alert sound into awaitable answers.
 */
#include "preferences_page_services.h"

#include <QQuickItem>

#include "data/services/windows_alerts/windows_prayer_notification_service.h"
#include "ui/features/desktop/services/backend_account_gateway.h"
#include "ui/features/desktop/services/windows_launch_at_login_service.h"
#include "widgets/app_dialog.h"

namespace {

class HostLaunchAtLogin : public LaunchAtLoginReader {
public:
    QCoro::Task<bool> isEnabled() override
    {
        auto asking = WindowsLaunchAtLoginService::instance().isEnabled();
        const bool enabled = co_await asking;
        co_return enabled;
    }
};

class StoredAlertSound : public AlertSoundReader {
public:
    QCoro::Task<QString> savedSound() override
    {
        const QString name = windowsAlertSoundName(WindowsPrayerNotificationService::savedSound());
        co_return name;
    }
};

} // namespace

PreferencesPageServices PreferencesPageServices::process(QObject *accountOwner)
{
    // The values follow the member order of the struct. The last two, the release dialog and the
    // updates service, stay empty here.
    return {new BackendAccountGateway({}, nullptr, accountOwner), std::make_shared<HostLaunchAtLogin>(),
            std::make_shared<StoredAlertSound>(), nullptr, nullptr};
}

QCoro::Task<bool> AppReleaseDialog::offer(QString title, QString body)
{
    // The pointer clears itself when the page's item is destroyed. No dialog can open then, and
    // the answer is the same as for "Later".
    if (!m_context)
        co_return false;
    auto asking = AppDialog::confirm(m_context.data(), title, body, QStringLiteral("Open download"),
                                     QStringLiteral("Later"));
    co_return co_await asking;
}
