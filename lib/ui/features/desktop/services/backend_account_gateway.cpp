#include "ui/features/desktop/services/backend_account_gateway.h"

#include "backend/backend_client.h"
#include "data/services/auth/auth_service.h"
#include "data/services/auth/windows_account_service.h"

BackendAccountGateway::BackendAccountGateway(ProfileRefresh refreshProfile, BackendClient *backend, QObject *parent)
    : DesktopAccountGateway(parent), m_backend(backend ? *backend : BackendClient::instance()),
      m_refreshProfile(std::move(refreshProfile))
{
    connect(&m_backend, &BackendClient::authStateChanged, this, [this](BackendClient::AuthEvent event) {
        switch (event) {
        case BackendClient::AuthEvent::signedIn:
            emit authStateChanged(AuthEvent::signedIn);
            break;
        case BackendClient::AuthEvent::signedOut:
            emit authStateChanged(AuthEvent::signedOut);
            break;
        default:
            emit authStateChanged(AuthEvent::other);
            break;
        }
    });
}

QCoro::Task<bool> BackendAccountGateway::signIn(SignInProvider provider)
{
    QCoro::Task<bool> starting = AuthService::signIn(provider);
    const bool opened = co_await starting;
    co_return opened;
}

QCoro::Task<> BackendAccountGateway::signOut()
{
    BackendClient *backend = &m_backend;
    WindowsAccountService account([backend]() { return backend->signOut(); });
    QCoro::Task<> leaving = account.signOut();
    co_await leaving;
}

bool BackendAccountGateway::hasSignedInUser() const { return m_backend.currentUser().has_value(); }

QCoro::Task<> BackendAccountGateway::refreshProfile()
{
    if (!m_refreshProfile)
        co_return;
    QCoro::Task<> refreshing = m_refreshProfile();
    co_await refreshing;
}
