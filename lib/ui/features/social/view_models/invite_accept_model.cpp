/*
 * Joins a typed invite code through the subclass and reports how it went. accept starts the
 * acceptNow coroutine, which checks the input and the sign-in, awaits the subclass's join, clears
 * the schedule sync throttle and starts the upload. The busy flag spans the awaited steps, and the
 * outcome is shown as a snack if the model still exists.
 */
#include "ui/features/social/view_models/invite_accept_model.h"

#include <QPointer>

#include "backend/backend_client.h"
#include "data/repositories/social/buddy_repository.h"
#include "ui/core/user_action.h"
#include "ui/features/social/view_models/social_sign_in.h"
#include "ui/features/social/view_models/social_snacks.h"
#include "utils/guarded.h"

InviteAcceptModel::InviteAcceptModel(std::shared_ptr<BuddyRepository> uploads, QString logName, QObject *parent)
    : QObject(parent), m_uploads(std::move(uploads)), m_logName(std::move(logName))
{
    connect(&BackendClient::instance(), &BackendClient::authStateChanged, this, &InviteAcceptModel::changed);
}

void InviteAcceptModel::signIn() { SocialSignIn::offer(SocialSignIn::kInviteReason); }

void InviteAcceptModel::accept(const QString &typed) { user_action::spawn(m_logName + QStringLiteral(" accept"), acceptNow(typed)); }

QCoro::Task<> InviteAcceptModel::acceptNow(QString typed)
{
    const QString code = typed.trimmed();
    // A second tap during a join ends here without a message, as does a code of spaces only.
    if (code.isEmpty() || m_busy)
        co_return;
    if (!signedIn()) {
        signIn();
        co_return;
    }
    // The model may be destroyed during an await, so the later steps use local copies, and members
    // are touched again only after the alive check.
    QPointer<InviteAcceptModel> alive(this);
    auto uploads = m_uploads;
    const QString logName = m_logName;
    m_busy = true;
    emit changed();
    std::exception_ptr failure;
    try {
        QCoro::Task<> joining = join(code);
        co_await std::move(joining);
        QCoro::Task<> clearing = uploads->clearScheduleSyncThrottle();
        co_await std::move(clearing);
        spawnGuarded(logName + QStringLiteral(" schedule upload"), uploads->syncPrayerSchedule());
    } catch (...) {
        // Kept for later, so that success and failure both pass the alive check and clear busy.
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    m_busy = false;
    emit changed();
    if (failure) {
        SocialSnacks::show(failureMessage(failure));
        co_return;
    }
    SocialSnacks::show(successMessage());
    emit accepted();
}

#include "moc_invite_accept_model.cpp"
