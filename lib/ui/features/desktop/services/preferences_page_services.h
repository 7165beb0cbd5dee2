#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

#include <QQuickItem>

#include "ui/features/desktop/services/desktop_account_gateway.h"

class WindowsUpdateService;

// Whether the application starts when the user signs in to Windows (asked of
// the host); throws when the host cannot tell.
class LaunchAtLoginReader {
public:
    virtual ~LaunchAtLoginReader() = default;
    virtual QCoro::Task<bool> isEnabled() = 0;
};

// The saved prayer-alert sound, by name.
class AlertSoundReader {
public:
    virtual ~AlertSoundReader() = default;
    virtual QCoro::Task<QString> savedSound() = 0;
};

// The dialog that offers a newer release: true for "Open download".
class ReleaseDialog {
public:
    virtual ~ReleaseDialog() = default;
    virtual QCoro::Task<bool> offer(QString title, QString body) = 0;
};

// The kit's confirmation dialog over the page's window.
class AppReleaseDialog : public ReleaseDialog {
public:
    explicit AppReleaseDialog(QQuickItem *context) : m_context(context) {}
    QCoro::Task<bool> offer(QString title, QString body) override;

private:
    QPointer<QQuickItem> m_context;
};

// What the Preferences page asks of the rest of the application. A member
// left empty is a service the page goes without.
struct PreferencesPageServices {
    DesktopAccountGateway *account = nullptr;
    std::shared_ptr<LaunchAtLoginReader> launchAtLogin;
    std::shared_ptr<AlertSoundReader> alertSound;
    std::shared_ptr<ReleaseDialog> releaseDialog;
    WindowsUpdateService *updates = nullptr;

    // The process's: the backend session's account (made as a child of
    // accountOwner, so it lives as long as the page), the host's
    // launch-at-login setting and the stored alert sound.
    static PreferencesPageServices process(QObject *accountOwner);
};
