/*
 * Supplies the buddy-specific parts of the shared invite screen: the joining step, the sentences
 * for refusals and the success message. Joining goes through the buddy repository, which is also
 * handed to the base class.
 */
#include "ui/features/social/view_models/buddy_accept_model.h"

#include <QHash>

#include "data/repositories/social/buddy_repository.h"
#include "data/repositories/social/social_rows.h"
#include "ui/core/navigation/phone_routes.h"
#include "utils/service_locator.h"

BuddyAcceptModel::BuddyAcceptModel(QObject *parent) : BuddyAcceptModel(sl.get<BuddyRepository>(), parent) {}

// The base is initialised before the members, so it copies the pointer before the member takes it
// by move.
BuddyAcceptModel::BuddyAcceptModel(std::shared_ptr<BuddyRepository> repository, QObject *parent)
    : InviteAcceptModel(repository, QStringLiteral("buddy"), parent), m_repository(std::move(repository))
{
}

QString BuddyAcceptModel::messageFor(std::exception_ptr error)
{
    static const QHash<QString, QString> refusals{
        {QStringLiteral("invite_invalid_or_expired"), QStringLiteral("That code is invalid or has expired.")},
        {QStringLiteral("cannot_accept_own_invite"), QStringLiteral("You can't accept your own invite code.")},
        {QStringLiteral("already_linked_to_this_buddy"), QStringLiteral("You're already linked with this buddy.")},
    };
    return social_rows::sentenceFor(error, refusals);
}

QCoro::Task<> BuddyAcceptModel::join(QString code)
{
    // The local pointer keeps the repository alive across both waits, even if the model is
    // destroyed meanwhile.
    auto repository = m_repository;
    QCoro::Task<> naming = repository->syncOwnDisplayName();
    // The name is synced to its end first; if that throws, the invite is not accepted and the
    // error goes to the caller.
    co_await std::move(naming);
    QCoro::Task<QString> accepting = repository->acceptInvite(code);
    co_await std::move(accepting);
}

QString BuddyAcceptModel::successMessage() const
{
    return QStringLiteral("You're linked! Welcome to your Spiritual Buddy.");
}

MIQVERA_PHONE_ROUTE(Page, "BuddyAcceptScreen", "qrc:/Miqvera/ui/features/social/views/BuddyAcceptScreen.qml")

bool BuddyAcceptModel::signedIn() const { return m_repository && m_repository->isSignedIn(); }

#include "moc_buddy_accept_model.cpp"
