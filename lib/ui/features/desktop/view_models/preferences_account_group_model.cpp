/*
 * Supplies the account card, the update row's text and the notices dialog to the Preferences page.
 * card() keeps no copy: each read wraps the page's current account in three readers and lets
 * buildAccountCard decide. Setting another page emits changed, so the view reads the card again.
 */
#include "ui/features/desktop/view_models/preferences_account_group_model.h"

#include <QSize>

#include "ui/core/user_action.h"
#include "ui/features/desktop/services/maker_site.h"
#include "widgets/app_dialog.h"

void PreferencesAccountGroupModel::setPage(PreferencesModel *page)
{
    if (followPage(this, m_page, page))
        emit changed();
}

PreferencesAccountCard PreferencesAccountGroupModel::card() const
{
    // Null without a page or an account; the readers below check for that themselves.
    const QPointer<DesktopAccountGateway> account = m_page ? m_page->account() : nullptr;
    PreferencesAccountSession session;
    session.signedIn = [account]() { return account && account->hasSignedInUser(); };
    session.email = [account]() -> std::optional<QString> {
        return account ? account->email() : std::nullopt;
    };
    session.profile = [account]() -> std::optional<PreferencesAccountProfile> {
        if (!account)
            return std::nullopt;
        // The name decides whether there is a profile: without one the avatar is left out too.
        const std::optional<QString> name = account->displayName();
        if (!name)
            return std::nullopt;
        return PreferencesAccountProfile{*name, account->avatarUrl()};
    };
    // No account object counts as accounts available, which gives the signed-out card with its
    // sign-in buttons.
    return buildAccountCard(session, !account || account->accountsAvailable());
}

QString PreferencesAccountGroupModel::updatesSubtitle() const
{
    return QStringLiteral("Get new versions from ") + MakerSite::fromBuild().host();
}

void PreferencesAccountGroupModel::openNotices(QQuickItem *context)
{
    // The same page the phone's About pushes, as a dialog with its own close button.
    const auto showNotices = [](QQuickItem *over) -> QCoro::Task<> {
        auto showing = AppDialog::show(over, QStringLiteral("ThirdPartyNoticesScreen"), QSize(700, 650),
                                       {{QStringLiteral("inDialog"), true}});
        co_await std::move(showing);
    };
    // The context goes in as an argument because the coroutine's frame keeps its parameters,
    // whereas a capture would die with showNotices when this method returns.
    user_action::spawn(QStringLiteral("preferences: third-party notices"), showNotices(context));
}

#include "moc_preferences_account_group_model.cpp"
