#pragma once

#include <functional>
#include <optional>

#include "ui/features/desktop/services/desktop_account_gateway.h"

class BackendClient;

// The Preferences page's account over the sign-in services: the browser
// sign-in of AuthService, the sign-out of WindowsAccountService over the
// backend client, its signed-in user and its sign-in state stream. The
// profile refresh is the desktop profile's own, given by whoever builds the
// page (nothing to refresh when none is given).
class BackendAccountGateway : public DesktopAccountGateway {
    Q_OBJECT
public:
    using ProfileRefresh = std::function<QCoro::Task<>()>;
    // backend: the process's client when null.
    explicit BackendAccountGateway(ProfileRefresh refreshProfile = {}, BackendClient *backend = nullptr,
                                   QObject *parent = nullptr);

    QCoro::Task<bool> signIn(SignInProvider provider) override;
    QCoro::Task<> signOut() override;
    bool hasSignedInUser() const override;
    bool accountsAvailable() const override;
    // The user's e-mail, and a name and picture from the user's metadata
    // (the name falls back to the e-mail's local part).
    std::optional<QString> email() const override;
    std::optional<QString> displayName() const override;
    QString avatarUrl() const override;
    QCoro::Task<> refreshProfile() override;

private:
    BackendClient &m_backend;
    ProfileRefresh m_refreshProfile;
};
