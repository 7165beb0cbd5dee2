#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <optional>

#include <QQuickItem>

#include "data/services/auth/sign_in_provider.h"

// The account as the Preferences page uses it: browser sign-in, sign-out, the
// signed-in user, the profile refresh and the backend's sign-in and sign-out
// events. The accounts feature provides the real one.
class DesktopAccountGateway : public QObject {
    Q_OBJECT
public:
    enum class AuthEvent { signedIn, signedOut, other };

    using QObject::QObject;
    // Whether the browser sign-in could be started; throws when offline.
    virtual QCoro::Task<bool> signIn(SignInProvider provider) = 0;
    virtual QCoro::Task<> signOut() = 0;
    virtual bool hasSignedInUser() const = 0;
    // The signed-in user's e-mail; none without one. May throw.
    virtual std::optional<QString> email() const { return std::nullopt; }
    // The signed-in user's display name; none until the profile is known.
    virtual std::optional<QString> displayName() const { return std::nullopt; }
    // Where the signed-in user's picture is; empty without one.
    virtual QString avatarUrl() const { return {}; }
    // Refreshes the signed-in user's display name and picture.
    virtual QCoro::Task<> refreshProfile() = 0;

signals:
    void authStateChanged(DesktopAccountGateway::AuthEvent event);
};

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
