#include "ui/features/desktop/view_models/account_row_model.h"

#include "backend/backend_client.h"
#include "data/services/auth/auth_service.h"
#include "ui/features/desktop/services/backend_account_gateway.h"
#include "ui/features/desktop/services/preferences_page_services.h"
#include "utils/guarded.h"

namespace {
QPointer<DesktopAccountGateway> &replacedAuthEvents()
{
    static QPointer<DesktopAccountGateway> events;
    return events;
}

// The backend client's sign-in state, made once and kept as long as the client.
DesktopAccountGateway *backendAuthEvents()
{
    static DesktopAccountGateway *const events = new BackendAccountGateway({}, nullptr, &BackendClient::instance());
    return events;
}

DesktopAccountGateway *processAuthEvents()
{
    DesktopAccountGateway *replaced = replacedAuthEvents().data();
    return replaced ? replaced : backendAuthEvents();
}
} // namespace

AccountRowModel::AccountRowModel(QObject *parent) : AccountRowModel(processAuthEvents(), parent) {}

AccountRowModel::AccountRowModel(DesktopAccountGateway *authEvents, QObject *parent)
    : QObject(parent), m_account(authEvents)
{
    // The subscription ends with the row (a connection to this object).
    if (authEvents)
        connect(authEvents, &DesktopAccountGateway::authStateChanged, this,
                [this]() { spawnGuarded(QStringLiteral("Could not load the account row"), load()); });
    spawnGuarded(QStringLiteral("Could not load the account row"), load());
}

QString AccountRowModel::hint() const
{
    if (m_profile)
        return {};
    // Without a backend there is nothing in Preferences to sign in with.
    return m_account && !m_account->accountsAvailable() ? QStringLiteral("No accounts in this build")
                                                        : QStringLiteral("Sign in from Preferences");
}

QString AccountRowModel::spokenName() const
{
    if (m_profile)
        return m_profile->displayName + QStringLiteral(", account in Preferences");
    if (m_account && !m_account->accountsAvailable())
        return QStringLiteral("Not signed in. ") + AuthService::accountsUnavailableMessage();
    return QStringLiteral("Not signed in. Sign in from Preferences");
}

void AccountRowModel::setAuthEvents(DesktopAccountGateway *events) { replacedAuthEvents() = events; }

QCoro::Task<> AccountRowModel::load()
{
    QPointer<AccountRowModel> self(this);
    const quint64 generation = ++m_loads;
    setProfile(DesktopProfile::current());
    // Nobody signed in: nothing to ask the backend.
    if (!m_profile)
        co_return;
    auto refreshing = DesktopProfile::refresh();
    std::optional<DesktopProfile> fresh = co_await std::move(refreshing);
    // A sign-in state change while the backend answered has read the account
    // again; this older answer would bring back the user it replaced.
    if (self && fresh && self->m_loads == generation)
        self->setProfile(std::move(fresh));
}

void AccountRowModel::setProfile(std::optional<DesktopProfile> profile)
{
    if (profile == m_profile)
        return;
    m_profile = std::move(profile);
    emit changed();
}

#include "moc_account_row_model.cpp"
