#include "ui/features/desktop/view_models/account_row_model.h"

#include "ui/features/desktop/services/preferences_page_services.h"
#include "utils/guarded.h"

namespace {
QPointer<DesktopAccountGateway> &sharedAuthEvents()
{
    static QPointer<DesktopAccountGateway> events;
    return events;
}
} // namespace

AccountRowModel::AccountRowModel(QObject *parent) : AccountRowModel(sharedAuthEvents().data(), parent) {}

AccountRowModel::AccountRowModel(DesktopAccountGateway *authEvents, QObject *parent) : QObject(parent)
{
    // The subscription ends with the row (a connection to this object).
    if (authEvents)
        connect(authEvents, &DesktopAccountGateway::authStateChanged, this,
                [this]() { spawnGuarded(QStringLiteral("Could not load the account row"), load()); });
    spawnGuarded(QStringLiteral("Could not load the account row"), load());
}

void AccountRowModel::setAuthEvents(DesktopAccountGateway *events) { sharedAuthEvents() = events; }

QCoro::Task<> AccountRowModel::load()
{
    QPointer<AccountRowModel> self(this);
    setProfile(DesktopProfile::current());
    // Nobody signed in: nothing to ask the backend.
    if (!m_profile)
        co_return;
    auto refreshing = DesktopProfile::refresh();
    std::optional<DesktopProfile> fresh = co_await std::move(refreshing);
    if (self && fresh)
        self->setProfile(std::move(fresh));
}

void AccountRowModel::setProfile(std::optional<DesktopProfile> profile)
{
    if (profile == m_profile)
        return;
    m_profile = std::move(profile);
    emit changed();
}
