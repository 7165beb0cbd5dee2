#include "ui/features/social/view_models/family_invite_model.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>

#include "data/repositories/social/family_repository.h"
#include "data/services/sharing/image_share_service.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/features/desktop/services/maker_site.h"
#include "ui/features/social/view_models/social_snacks.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"

FamilyInviteModel::FamilyInviteModel(QObject *parent) : FamilyInviteModel(sl.get<FamilyRepository>(), parent) {}

FamilyInviteModel::FamilyInviteModel(std::shared_ptr<FamilyRepository> repository, QObject *parent)
    : QObject(parent), m_repository(std::move(repository))
{
}

void FamilyInviteModel::setFamilyId(const QString &id)
{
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
    return QStringList{
        QStringLiteral("Join our family on Miqvera 🤲"),
        QString(),
        QStringLiteral("Tap to accept: ") + inviteLink(code),
        QString(),
        QStringLiteral("Don't have the app yet? That link will get you there. Already installed? Open it, go to "
                       "Family Circle, and enter this code:"),
        QString(),
        code,
        QString(),
        QStringLiteral("This code expires in 7 days."),
    }
        .join(QLatin1Char('\n'));
}

void FamilyInviteModel::generate() { spawnGuarded(QStringLiteral("family invite"), generateNow()); }

QCoro::Task<> FamilyInviteModel::generateNow()
{
    if (m_busy)
        co_return;
    QPointer<FamilyInviteModel> alive(this);
    auto repository = m_repository;
    m_busy = true;
    emit changed();
    std::optional<FamilyInvite> invite;
    try {
        QCoro::Task<FamilyInvite> creating = repository->createInvite(m_familyId);
        invite = co_await std::move(creating);
    } catch (...) {
        if (alive)
            SocialSnacks::show(SocialSnacks::kSomethingWrong);
    }
    if (!alive)
        co_return;
    if (invite)
        m_code = invite->token;
    m_busy = false;
    emit changed();
}

void FamilyInviteModel::share(QQuickItem *origin)
{
    if (!m_code.isEmpty())
        ImageShareService::shareAsText(origin, shareText(m_code));
}

void FamilyInviteModel::copyCode()
{
    if (m_code.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(m_code);
    SocialSnacks::show(QStringLiteral("Code copied"));
}

MIQVERA_PHONE_ROUTE(Page, "FamilyInviteScreen", "qrc:/Miqvera/ui/features/social/views/FamilyInviteScreen.qml")
