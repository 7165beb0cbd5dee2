/*
 * Gets a fresh buddy invite code from the repository and words the message that carries it.
 * makeCode() yields the token of the new invite, and shareText() joins a code with the link
 * inviteLink() builds from it. The route line at the end ties the page's name to its QML file.
 */
#include "ui/features/social/view_models/buddy_invite_model.h"

#include "data/repositories/social/buddy_repository.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/features/desktop/services/maker_site.h"
#include "utils/service_locator.h"

BuddyInviteModel::BuddyInviteModel(QObject *parent) : BuddyInviteModel(sl.get<BuddyRepository>(), parent) {}

BuddyInviteModel::BuddyInviteModel(std::shared_ptr<BuddyRepository> repository, QObject *parent)
    : InviteCodeModel(QStringLiteral("buddy"), parent), m_repository(std::move(repository))
{
}

QString BuddyInviteModel::inviteLink(const QString &code)
{
    return MakerSite::fromBuild().url(QStringLiteral("/invite/") + code).toString();
}

QString BuddyInviteModel::shareText(const QString &code)
{
    return composeShareText(QStringLiteral("Join me as my Spiritual Buddy on Miqvera 🤝"), inviteLink(code),
                            QStringLiteral("Spiritual Buddy"), code);
}

QCoro::Task<QString> BuddyInviteModel::makeCode()
{
    // A local copy keeps the repository alive across the await even if this model is destroyed
    // meanwhile; nothing after the co_await reads a member.
    auto repository = m_repository;
    QCoro::Task<BuddyInvite> creating = repository->createInvite();
    const BuddyInvite invite = co_await std::move(creating);
    co_return invite.token;
}

MIQVERA_PHONE_ROUTE(Page, "BuddyInviteScreen", "qrc:/Miqvera/ui/features/social/views/BuddyInviteScreen.qml")

#include "moc_buddy_invite_model.cpp"
