/*
 * Joins the user to a family with a shared code and supplies the texts for the outcome. join()
 * updates the user's display name and then accepts the invite, both through the family repository.
 * A failure of either leaves it as an exception, which messageFor() can turn into a sentence. The
 * buddy repository is only passed on to the base class.
 */
#include "ui/features/social/view_models/family_accept_model.h"

#include <QHash>

#include "data/repositories/social/buddy_repository.h"
#include "data/repositories/social/family_repository.h"
#include "data/repositories/social/social_rows.h"
#include "ui/core/navigation/phone_routes.h"
#include "utils/service_locator.h"

FamilyAcceptModel::FamilyAcceptModel(QObject *parent)
    : FamilyAcceptModel(sl.get<FamilyRepository>(), sl.get<BuddyRepository>(), parent)
{
}

FamilyAcceptModel::FamilyAcceptModel(std::shared_ptr<FamilyRepository> families,
                                     std::shared_ptr<BuddyRepository> uploads, QObject *parent)
    : InviteAcceptModel(std::move(uploads), QStringLiteral("family"), parent), m_families(std::move(families))
{
}

QString FamilyAcceptModel::messageFor(std::exception_ptr error)
{
    // Keyed by the refusal's identifier. The 5 is only wording: nothing here counts members, so
    // the sentence must be changed by hand if the limit changes.
    static const QHash<QString, QString> refusals{
        {QStringLiteral("invite_invalid_or_expired"), QStringLiteral("That code is invalid or has expired.")},
        {QStringLiteral("family_full"), QStringLiteral("This family already has the maximum of 5 members.")},
        {QStringLiteral("already_family_member"), QStringLiteral("You're already in this family.")},
    };
    return social_rows::sentenceFor(error, refusals);
}

QCoro::Task<> FamilyAcceptModel::join(QString code)
{
    // Copied so that the second call still has a repository if the model is destroyed during the
    // first await.
    auto families = m_families;
    QCoro::Task<> naming = families->syncOwnDisplayName();
    // Awaited before the invite is accepted, so the name update has finished by then; if it
    // throws, the code isn't submitted.
    co_await std::move(naming);
    QCoro::Task<QString> accepting = families->acceptInvite(code);
    // The string that acceptInvite() returns is dropped; finishing without an exception is what
    // counts as success.
    co_await std::move(accepting);
}

QString FamilyAcceptModel::successMessage() const { return QStringLiteral("You've joined the family."); }

MIQVERA_PHONE_ROUTE(Page, "FamilyAcceptScreen", "qrc:/Miqvera/ui/features/social/views/FamilyAcceptScreen.qml")

bool FamilyAcceptModel::signedIn() const { return m_families && m_families->isSignedIn(); }

#include "moc_family_accept_model.cpp"
