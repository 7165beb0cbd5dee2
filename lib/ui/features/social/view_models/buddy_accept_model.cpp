#include "ui/features/social/view_models/buddy_accept_model.h"

#include <QHash>
#include <QPointer>

#include "backend/backend_errors.h"
#include "data/repositories/social/buddy_repository.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/features/social/view_models/social_snacks.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"

BuddyAcceptModel::BuddyAcceptModel(QObject *parent) : BuddyAcceptModel(sl.get<BuddyRepository>(), parent) {}

BuddyAcceptModel::BuddyAcceptModel(std::shared_ptr<BuddyRepository> repository, QObject *parent)
    : QObject(parent), m_repository(std::move(repository))
{
}

QString BuddyAcceptModel::messageFor(std::exception_ptr error)
{
    static const QHash<QString, QString> refusals{
        {QStringLiteral("invite_invalid_or_expired"), QStringLiteral("That code is invalid or has expired.")},
        {QStringLiteral("cannot_accept_own_invite"), QStringLiteral("You can't accept your own invite code.")},
        {QStringLiteral("already_linked_to_this_buddy"), QStringLiteral("You're already linked with this buddy.")},
    };
    try {
        std::rethrow_exception(error);
    } catch (const BackendRequestError &refusal) {
        return refusals.value(refusal.message(), SocialSnacks::kSomethingWrong);
    } catch (...) {
        return SocialSnacks::kSomethingWrong;
    }
}

void BuddyAcceptModel::accept(const QString &typed) { spawnGuarded(QStringLiteral("buddy accept"), acceptNow(typed)); }

QCoro::Task<> BuddyAcceptModel::acceptNow(QString typed)
{
    const QString code = typed.trimmed();
    if (code.isEmpty() || m_busy)
        co_return;
    QPointer<BuddyAcceptModel> alive(this);
    auto repository = m_repository;
    m_busy = true;
    emit changed();
    std::exception_ptr failure;
    try {
        QCoro::Task<> naming = repository->syncOwnDisplayName();
        co_await std::move(naming);
        QCoro::Task<QString> accepting = repository->acceptInvite(code);
        co_await std::move(accepting);
        // The new buddy should see this user's windows at once.
        QCoro::Task<> clearing = repository->clearScheduleSyncThrottle();
        co_await std::move(clearing);
        spawnGuarded(QStringLiteral("buddy schedule upload"), repository->syncPrayerSchedule());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    m_busy = false;
    emit changed();
    if (failure) {
        SocialSnacks::show(messageFor(failure));
        co_return;
    }
    SocialSnacks::show(QStringLiteral("You're linked! Welcome to your Spiritual Buddy."));
    emit accepted();
}

MIQVERA_PHONE_ROUTE(Page, "BuddyAcceptScreen", "qrc:/Miqvera/ui/features/social/views/BuddyAcceptScreen.qml")
