#pragma once

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>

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
    // Whether this build has a backend to sign in to at all.
    virtual bool accountsAvailable() const { return true; }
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
