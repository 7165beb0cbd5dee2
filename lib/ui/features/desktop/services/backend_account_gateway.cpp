/*
 * Carries the Preferences page's account calls to the sign-in services and the backend client, and
 * translates the client's sign-in events into the gateway's own. The user is asked of the client
 * at each call rather than kept here, so the getters follow its current state. E-mail, name and
 * picture come from that user, with blank values treated as missing.
 */
#include "ui/features/desktop/services/backend_account_gateway.h"

#include <QJsonObject>

#include "backend/backend_client.h"
#include "data/services/auth/auth_service.h"
#include "data/services/auth/windows_account_service.h"

namespace {

// Takes the first key with text left after trimming, so the order of the keys is their priority; a
// value that is not a string reads as empty and is passed over.
QString metadataText(const BackendUser &user, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QString value = user.userMetadata.value(QLatin1String(key)).toString().trimmed();
        if (!value.isEmpty())
            return value;
    }
    return {};
}

} // namespace

// The client is held by reference and not owned, so one passed in must outlive the gateway.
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
        // Events other than signing in and out are still announced, as other, so listeners hear of
        // each one.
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
    // The account service is a local of the coroutine, which keeps it and its callback alive until
    // the awaited sign-out has ended.
    WindowsAccountService account([backend]() { return backend->signOut(); });
    QCoro::Task<> leaving = account.signOut();
    co_await leaving;
}

bool BackendAccountGateway::hasSignedInUser() const { return m_backend.currentUser().has_value(); }

bool BackendAccountGateway::accountsAvailable() const { return m_backend.isInitialized(); }

std::optional<QString> BackendAccountGateway::email() const
{
    const std::optional<BackendUser> user = m_backend.currentUser();
    // Trimming only decides whether there is an e-mail; the text is returned as the backend holds
    // it.
    if (!user || user->email.trimmed().isEmpty())
        return std::nullopt;
    return user->email;
}

std::optional<QString> BackendAccountGateway::displayName() const
{
    const std::optional<BackendUser> user = m_backend.currentUser();
    if (!user)
        return std::nullopt;
    const QString name = metadataText(*user, {"full_name", "name"});
    if (!name.isEmpty())
        return name;
    // The part before the first @ stands in for a missing name; an e-mail starting with @ has
    // none, and so gives no name.
    const QString local = user->email.section(QLatin1Char('@'), 0, 0).trimmed();
    if (local.isEmpty())
        return std::nullopt;
    return local;
}

QString BackendAccountGateway::avatarUrl() const
{
    const std::optional<BackendUser> user = m_backend.currentUser();
    return user ? metadataText(*user, {"avatar_url", "picture"}) : QString();
}

QCoro::Task<> BackendAccountGateway::refreshProfile()
{
    // The refresh is optional, and calling an empty std::function would throw.
    if (!m_refreshProfile)
        co_return;
    QCoro::Task<> refreshing = m_refreshProfile();
    co_await refreshing;
}

#include "moc_backend_account_gateway.cpp"
