/*
 * Makes invite codes for one chosen family and words the message that passes them on. The page
 * sets familyId first, and makeCode() then asks the repository for an invite to that family and
 * returns its token. Link and text are built from the code alone, without the family's id.
 */
#include "ui/features/social/view_models/family_invite_model.h"

#include "data/repositories/social/family_repository.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/features/desktop/services/maker_site.h"
#include "utils/service_locator.h"

FamilyInviteModel::FamilyInviteModel(QObject *parent) : FamilyInviteModel(sl.get<FamilyRepository>(), parent) {}

FamilyInviteModel::FamilyInviteModel(std::shared_ptr<FamilyRepository> repository, QObject *parent)
    : InviteCodeModel(QStringLiteral("family"), parent), m_repository(std::move(repository))
{
}

void FamilyInviteModel::setFamilyId(const QString &id)
{
    // Setting the same id again emits nothing, which spares the bindings a needless update.
    if (id == m_familyId)
        return;
    m_familyId = id;
    emit changed();
}

QString FamilyInviteModel::inviteLink(const QString &code)
{
    return MakerSite::fromBuild().url(QStringLiteral("/family-invite/") + code).toString();
}

QString FamilyInviteModel::shareText(const QString &code)
{
    return composeShareText(QStringLiteral("Join our family on Miqvera 🤲"), inviteLink(code),
                            QStringLiteral("Family Circle"), code);
}

QCoro::Task<QString> FamilyInviteModel::makeCode()
{
    auto repository = m_repository;
    // Taken before the await, so this request keeps its family even if the id is changed while it
    // runs.
    const QString familyId = m_familyId;
    QCoro::Task<FamilyInvite> creating = repository->createInvite(familyId);
    const FamilyInvite invite = co_await std::move(creating);
    co_return invite.token;
}

MIQVERA_PHONE_ROUTE(Page, "FamilyInviteScreen", "qrc:/Miqvera/ui/features/social/views/FamilyInviteScreen.qml")

#include "moc_family_invite_model.cpp"
