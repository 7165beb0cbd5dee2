#include "ui/features/social/view_models/family_accept_model.h"

#include <QHash>
#include <QPointer>

#include "backend/backend_errors.h"
#include "data/repositories/social/buddy_repository.h"
#include "data/repositories/social/family_repository.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/features/social/view_models/social_snacks.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"

FamilyAcceptModel::FamilyAcceptModel(QObject *parent)
    : FamilyAcceptModel(sl.get<FamilyRepository>(), sl.get<BuddyRepository>(), parent)
{
}

FamilyAcceptModel::FamilyAcceptModel(std::shared_ptr<FamilyRepository> families,
                                     std::shared_ptr<BuddyRepository> uploads, QObject *parent)
    : QObject(parent), m_families(std::move(families)), m_uploads(std::move(uploads))
{
}

QString FamilyAcceptModel::messageFor(std::exception_ptr error)
{
    static const QHash<QString, QString> refusals{
        {QStringLiteral("invite_invalid_or_expired"), QStringLiteral("That code is invalid or has expired.")},
        {QStringLiteral("family_full"), QStringLiteral("This family already has the maximum of 5 members.")},
        {QStringLiteral("already_family_member"), QStringLiteral("You're already in this family.")},
    };
    try {
        std::rethrow_exception(error);
    } catch (const BackendRequestError &refusal) {
        return refusals.value(refusal.message(), SocialSnacks::kSomethingWrong);
    } catch (...) {
        return SocialSnacks::kSomethingWrong;
    }
}

void FamilyAcceptModel::accept(const QString &typed) { spawnGuarded(QStringLiteral("family accept"), acceptNow(typed)); }

QCoro::Task<> FamilyAcceptModel::acceptNow(QString typed)
{
    const QString code = typed.trimmed();
    if (code.isEmpty() || m_busy)
        co_return;
    QPointer<FamilyAcceptModel> alive(this);
    auto families = m_families;
    auto uploads = m_uploads;
    m_busy = true;
    emit changed();
    std::exception_ptr failure;
    try {
        QCoro::Task<> naming = families->syncOwnDisplayName();
        co_await std::move(naming);
        QCoro::Task<QString> accepting = families->acceptInvite(code);
        co_await std::move(accepting);
        // The new family should see this user's windows at once.
        QCoro::Task<> clearing = uploads->clearScheduleSyncThrottle();
        co_await std::move(clearing);
        spawnGuarded(QStringLiteral("family schedule upload"), uploads->syncPrayerSchedule());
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
    SocialSnacks::show(QStringLiteral("You've joined the family."));
    emit accepted();
}

MIQVERA_PHONE_ROUTE(Page, "FamilyAcceptScreen", "qrc:/Miqvera/ui/features/social/views/FamilyAcceptScreen.qml")
