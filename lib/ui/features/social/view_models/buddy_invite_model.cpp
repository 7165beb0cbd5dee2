#include "ui/features/social/view_models/buddy_invite_model.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>

#include "data/repositories/social/buddy_repository.h"
#include "data/services/sharing/image_share_service.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/features/desktop/services/maker_site.h"
#include "ui/features/social/view_models/social_snacks.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"

BuddyInviteModel::BuddyInviteModel(QObject *parent) : BuddyInviteModel(sl.get<BuddyRepository>(), parent) {}

BuddyInviteModel::BuddyInviteModel(std::shared_ptr<BuddyRepository> repository, QObject *parent)
    : QObject(parent), m_repository(std::move(repository))
{
}

QString BuddyInviteModel::inviteLink(const QString &code)
{
    return MakerSite::fromBuild().url(QStringLiteral("/invite/") + code).toString();
}

QString BuddyInviteModel::shareText(const QString &code)
{
    return QStringList{
        QStringLiteral("Join me as my Spiritual Buddy on Miqvera 🤝"),
        QString(),
        QStringLiteral("Tap to accept: ") + inviteLink(code),
        QString(),
        QStringLiteral("Don't have the app yet? That link will get you there. Already installed? Open it, go to "
                       "Spiritual Buddy, and enter this code:"),
        QString(),
        code,
        QString(),
        QStringLiteral("This code expires in 7 days."),
    }
        .join(QLatin1Char('\n'));
}

void BuddyInviteModel::generate() { spawnGuarded(QStringLiteral("buddy invite"), generateNow()); }

QCoro::Task<> BuddyInviteModel::generateNow()
{
    if (m_busy)
        co_return;
    QPointer<BuddyInviteModel> alive(this);
    auto repository = m_repository;
    m_busy = true;
    emit changed();
    std::optional<BuddyInvite> invite;
    try {
        QCoro::Task<BuddyInvite> creating = repository->createInvite();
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

void BuddyInviteModel::share(QQuickItem *origin)
{
    if (!m_code.isEmpty())
        ImageShareService::shareAsText(origin, shareText(m_code));
}

void BuddyInviteModel::copyCode()
{
    if (m_code.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(m_code);
    SocialSnacks::show(QStringLiteral("Code copied"));
}

MIQVERA_PHONE_ROUTE(Page, "BuddyInviteScreen", "qrc:/Miqvera/ui/features/social/views/BuddyInviteScreen.qml")
