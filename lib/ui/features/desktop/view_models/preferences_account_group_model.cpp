#include "ui/features/desktop/view_models/preferences_account_group_model.h"

#include "ui/features/desktop/services/maker_site.h"

void PreferencesAccountGroupModel::setPage(PreferencesModel *page)
{
    if (followPage(this, m_page, page))
        emit changed();
}

PreferencesAccountCard PreferencesAccountGroupModel::card() const
{
    const QPointer<DesktopAccountGateway> account = m_page ? m_page->account() : nullptr;
    PreferencesAccountSession session;
    session.signedIn = [account]() { return account && account->hasSignedInUser(); };
    session.email = [account]() -> std::optional<QString> {
        return account ? account->email() : std::nullopt;
    };
    session.profile = [account]() -> std::optional<PreferencesAccountProfile> {
        if (!account)
            return std::nullopt;
        const std::optional<QString> name = account->displayName();
        if (!name)
            return std::nullopt;
        return PreferencesAccountProfile{*name, account->avatarUrl()};
    };
    return buildAccountCard(session);
}

QString PreferencesAccountGroupModel::updatesSubtitle() const
{
    return QStringLiteral("Get new versions from ") + MakerSite::fromBuild().host();
}

#include "moc_preferences_account_group_model.cpp"
