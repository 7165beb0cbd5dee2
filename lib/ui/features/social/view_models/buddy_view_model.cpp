/*
 * Keeps the user's active buddy links as card objects and refreshes them from the repository.
 * load() is the centre: reload(), the return from the invite or accept page and a finished removal
 * all lead to it, and it alone writes the cards and the loading flags. A removal runs from
 * confirmRemove() through the question and revokeLink() to load(). Since this object can be
 * destroyed during an await, these steps hold a QPointer to it and check that before going on.
 */
#include "ui/features/social/view_models/buddy_view_model.h"

#include <QQuickItem>

#include "data/repositories/social/buddy_repository.h"
#include "ui/core/navigation/phone_navigator.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/core/user_action.h"
#include "ui/features/social/view_models/social_sign_in.h"
#include "ui/features/social/services/contact_picker.h"
#include "ui/features/social/view_models/buddy_link_card_model.h"
#include "ui/features/social/view_models/social_pages.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"
#include "widgets/app_dialog.h"

BuddyViewModel::BuddyViewModel(QObject *parent)
    : BuddyViewModel(sl.get<BuddyRepository>(), sl.get<ContactPicker>(), parent)
{
}

BuddyViewModel::BuddyViewModel(std::shared_ptr<BuddyRepository> repository, std::shared_ptr<ContactPicker> picker,
                               QObject *parent)
    : QObject(parent), m_repository(std::move(repository)), m_picker(std::move(picker))
{
    // Signing out elsewhere turns the body into the sign-in notice.
    SocialSignIn::watch(
        this, [this] { return signedIn(); }, [this] { emit changed(); }, [this] { reload(); });
}

bool BuddyViewModel::signedIn() const { return m_repository->isSignedIn(); }

// Hands the cards out as plain QObject pointers, the type of the QML property; they stay owned by
// this model.
QList<QObject *> BuddyViewModel::cards() const
{
    QList<QObject *> out;
    for (BuddyLinkCardModel *card : m_cards)
        out << card;
    return out;
}

void BuddyViewModel::signIn() { SocialSignIn::offer(SocialSignIn::kBuddyReason); }

void BuddyViewModel::reload() { spawnGuarded(QStringLiteral("buddy list"), load()); }

QCoro::Task<> BuddyViewModel::load()
{
    // Becomes null when the model is destroyed, which tells the code after the await whether
    // members may still be touched.
    QPointer<BuddyViewModel> alive(this);
    auto repository = m_repository;
    m_loading = true;
    emit changed();
    // Runs beside the list without being awaited, so a slow or failing name update neither delays
    // nor fails the load.
    spawnGuarded(QStringLiteral("buddy display name"), repository->syncOwnDisplayName());
    // Stays empty when the read throws, which sets a failure apart from a successful read of zero
    // links: the latter clears the cards, the former keeps them.
    std::optional<QList<BuddyLink>> links;
    try {
        QCoro::Task<QList<BuddyLink>> reading = repository->getActiveLinks();
        links = co_await std::move(reading);
    } catch (...) {
        // The cards shown stay; a first load has none to keep.
    }
    if (!alive)
        co_return;
    if (links) {
        // The old cards are kept aside until cardsChanged has been emitted, so QML can switch to
        // the new list while the objects it was showing still exist. deleteLater() then frees them
        // from the event loop rather than in the middle of this call.
        const QList<BuddyLinkCardModel *> old = m_cards;
        m_cards.clear();
        // Every load builds new cards, even for links already shown, so card pointers must not be
        // kept across a reload. The model is their parent and deletes any that remain when it
        // goes.
        for (const BuddyLink &link : *links)
            m_cards << new BuddyLinkCardModel(link, repository, m_picker, this);
        m_loaded = true;
        m_loadFailed = false;
        emit cardsChanged();
        for (BuddyLinkCardModel *card : old)
            card->deleteLater();
    } else {
        // Only a failure before the first success counts: with m_loaded false this gives true,
        // while after one good load it gives false and the old cards stay up.
        m_loadFailed = !m_loaded;
    }
    m_loading = false;
    emit changed();
}

QCoro::Task<> BuddyViewModel::revokeLink(QString linkId)
{
    QPointer<BuddyViewModel> alive(this);
    auto repository = m_repository;
    try {
        // The list is reloaded only after the repository has finished the removal, so the new
        // cards reflect it.
        QCoro::Task<> revoking = repository->revokeLink(linkId);
        co_await std::move(revoking);
    } catch (...) {
        // Nothing changes on screen.
        co_return;
    }
    if (!alive)
        co_return;
    QCoro::Task<> loading = load();
    co_await std::move(loading);
}

void BuddyViewModel::confirmRemove(QQuickItem *context, const QString &linkId)
{
    user_action::spawn(QStringLiteral("buddy removal"), removeAfterConfirming(context, linkId));
}

// The context is a QPointer because the item that opened the question may be destroyed; data()
// then gives null instead of a dangling pointer.
QCoro::Task<> BuddyViewModel::removeAfterConfirming(QPointer<QQuickItem> context, QString linkId)
{
    QPointer<BuddyViewModel> alive(this);
    QCoro::Task<bool> asking = AppDialog::confirm(
        context.data(), QStringLiteral("Remove this buddy?"),
        QStringLiteral("You'll stop sharing prayer nudges with each other. This can't be undone - you'd need a new "
                       "invite to reconnect."),
        QStringLiteral("Remove"), QStringLiteral("Cancel"), true);
    const bool confirmed = co_await std::move(asking);
    // Both are needed: the user may decline, or the model may have gone while the question was
    // open, and revokeLink() is a member call.
    if (!confirmed || !alive)
        co_return;
    QCoro::Task<> revoking = revokeLink(linkId);
    co_await std::move(revoking);
}

void BuddyViewModel::openInvite() { user_action::spawn(QStringLiteral("buddy invite"), openThenReload(QStringLiteral("BuddyInviteScreen"))); }

void BuddyViewModel::openAccept() { user_action::spawn(QStringLiteral("buddy accept"), openThenReload(QStringLiteral("BuddyAcceptScreen"))); }

QCoro::Task<> BuddyViewModel::openThenReload(QString route)
{
    // The lambda names load() as the reload step to run for this model after the page.
    QCoro::Task<> opening = pushThenReload(this, route, {}, [this]() { return load(); });
    co_await std::move(opening);
}

MIQVERA_PHONE_ROUTE(Page, "BuddyScreen", "qrc:/Miqvera/ui/features/social/views/BuddyScreen.qml")

#include "moc_buddy_view_model.cpp"
