/*
 * Shows who is signed in and runs three tasks: renaming, signing out and deleting the account. The
 * name, e-mail, status and avatar derive from m_user, which loadUser() fills at construction and
 * when the backend reports authStateChanged. Each task is a coroutine that holds the model through
 * a QPointer and does its backend work on a copy of the services, so it can outlive the screen;
 * after a wait it looks at the model again before touching it. Deletion asks twice, then
 * deleteEverything() finishes with the backend before it empties the device.
 */
#include "ui/features/account/view_models/user_screen_model.h"

#include <QDateTime>
#include <QPointer>

#include <stdexcept>

#include "data/services/auth/auth_service.h"
#include "data/services/user_profile_service.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/core/user_action.h"
#include "utils/crash_reporter.h"
#include "utils/debug_print.h"
#include "utils/guarded.h"

namespace {

const QString kGuestName = QStringLiteral("Guest User");
// Also serves as a marker: runEditName() compares the shown name with it to tell that none is
// stored. Changing the text here changes both uses together.
const QString kNamelessUser = QStringLiteral("Miqvera User");
const QString kFullName = QStringLiteral("full_name");
const QColor kPlainSnack(0x32, 0x32, 0x32);

// An empty list counts as online, since only the entry "none" marks the device as offline.
bool isOffline(const QStringList &kinds) { return kinds.contains(QStringLiteral("none")); }

// A missing key, a null and a value of another type, such as a number, all come back as empty
// text, so callers need a single isEmpty() check.
QString metadataText(const QJsonObject &metadata, const QString &key)
{
    const QJsonValue value = metadata.value(key);
    return value.isString() ? value.toString() : QString();
}

} // namespace

UserScreenModel::UserScreenModel(QObject *parent) : UserScreenModel(AccountServices::defaults(), parent) {}

UserScreenModel::UserScreenModel(AccountServices services, QObject *parent)
    : AccountScreenModel(std::move(services), parent)
{
    // Fills the fields before QML first reads them; the changed() signals sent from here have no
    // listener yet.
    reload();
    if (m_services.backend) {
        // Passing this as the context ends the connection with the model, so the lambda cannot run
        // on a destroyed one.
        connect(m_services.backend, &BackendClient::authStateChanged, this, [this]() {
            if (stillShown())
                reload();
        });
    }
}

QString UserScreenModel::displayNameOf(const QJsonObject &metadata)
{
    // The first non-empty text wins: with "full_name" empty and "name" set to "Amina" the result
    // is "Amina", and with neither the fallback below is used.
    for (const QString &key : {kFullName, QStringLiteral("name")}) {
        const QString name = metadataText(metadata, key);
        if (!name.isEmpty())
            return name;
    }
    return kNamelessUser;
}

QString UserScreenModel::avatarOf(const QJsonObject &metadata)
{
    const QString avatar = metadataText(metadata, QStringLiteral("avatar_url"));
    return avatar.isEmpty() ? metadataText(metadata, QStringLiteral("picture")) : avatar;
}

QString UserScreenModel::nameLine() const { return m_user ? displayNameOf(m_user->userMetadata) : kGuestName; }

QString UserScreenModel::emailLine() const
{
    return m_user && !m_user->email.isEmpty() ? m_user->email : QStringLiteral("Sign in to sync your data");
}

QString UserScreenModel::statusText() const { return m_user ? QStringLiteral("Signed In") : QStringLiteral("Guest Mode"); }

QString UserScreenModel::statusIcon() const { return m_user ? QStringLiteral("verified") : QStringLiteral("person_outline"); }

QString UserScreenModel::avatarUrl() const { return m_user ? avatarOf(m_user->userMetadata) : QString(); }

void UserScreenModel::reload()
{
    // Guarded separately, so a failure in loading the user does not keep the founding mark from
    // being loaded.
    runGuarded(QStringLiteral("account: loading the user"), [this]() { loadUser(); });
    runGuarded(QStringLiteral("account: loading the founding mark"), [this]() { loadFoundingMember(); });
}

// m_user is never set back to empty, so a reload that finds nobody after a sign-out keeps the last
// name on screen until the page is left, with no flash of the guest texts.
void UserScreenModel::loadUser()
{
    if (!m_services.backend)
        return;
    // Nobody signed in changes nothing: what was shown stays.
    std::optional<BackendUser> user = m_services.backend->currentUser();
    if (!user)
        return;
    m_user = std::move(user);
    emit changed();
}

void UserScreenModel::loadFoundingMember()
{
    // A missing profile service reads as not a founding member.
    const bool founding = m_services.profile && m_services.profile->isFoundingMember();
    if (founding == m_foundingMember)
        return;
    m_foundingMember = founding;
    emit changed();
}

void UserScreenModel::setSigningOut(bool value)
{
    if (m_signingOut == value)
        return;
    m_signingOut = value;
    emit changed();
}

void UserScreenModel::setDeleting(bool value)
{
    if (m_deleting == value)
        return;
    m_deleting = value;
    emit changed();
}

// ---- the name ----

void UserScreenModel::editName()
{
    if (m_user)
        user_action::spawn(QStringLiteral("account: the name"), runEditName());
}

QCoro::Task<> UserScreenModel::runEditName()
{
    QPointer<UserScreenModel> self(this);
    // Taken before the dialog opens: the answer is later compared with the name the user saw, even
    // if a reload changes m_user in between.
    const QString shown = nameLine();
    // The field starts with the name the user has, empty for a nameless one.
    const QString stored = m_user && displayNameOf(m_user->userMetadata) != kNamelessUser ? shown : QString();
    QVariantMap args{{QStringLiteral("name"), stored}};
    QCoro::Task<AccountServices::Answer> asking = m_services.showDialog(QStringLiteral("EditNameDialog"), std::move(args));
    const AccountServices::Answer answer = co_await asking;
    // A dialog closed without an answer, or with a null value, ends the edit silently. An empty
    // text is an answer and gets the toast below.
    if (!self || !self->stillShown() || !answer || !answer->isValid() || answer->isNull())
        co_return;
    const QString name = answer->toString().trimmed();
    if (name.isEmpty()) {
        self->m_services.toast(QStringLiteral("Name can't be empty."), self->m_services.errorColor(), accountErrorIcon());
        co_return;
    }
    // An unchanged name costs no request. The comparison comes after trimming, so "Amina " against
    // "Amina" also ends here.
    if (name == shown)
        co_return;
    // The copy lives in the coroutine's frame, so the update and the sharing that follows can
    // finish even if the screen is closed meanwhile.
    AccountServices services = self->m_services;
    try {
        // Thrown inside the try so that a missing backend ends in the same toast as a failed
        // update.
        if (!services.backend)
            throw BackendNotInitializedError();
        QCoro::Task<> updating = services.backend->updateUserMetadata(QJsonObject{{kFullName, name}});
        co_await updating;
    } catch (...) {
        if (self && self->stillShown())
            self->m_services.toast(QStringLiteral("Could not update your name. Please try again."),
                                   self->m_services.errorColor(), accountErrorIcon());
        // Leaves before the sharing step, so a name the backend did not accept is not passed on.
        co_return;
    }
    // Others see the name through the profiles table; it catches up on its own.
    if (services.syncOwnDisplayName)
        spawnGuarded(QStringLiteral("account: sharing the name"), services.syncOwnDisplayName());
    // Reads the user again from the backend instead of patching m_user, so the screen shows what
    // the client now holds.
    if (self && self->stillShown())
        self->loadUser();
}

// ---- sign-out ----

void UserScreenModel::signOut()
{
    if (m_signingOut)
        return;
    // A QCoro task starts running when it is called, so runSignOut() has set m_signingOut before
    // this returns and a second tap is turned away.
    user_action::spawn(QStringLiteral("account: sign-out"), runSignOut());
}

QCoro::Task<> UserScreenModel::runSignOut()
{
    QPointer<UserScreenModel> self(this);
    AccountServices services = m_services;
    setSigningOut(true);
    try {
        QCoro::Task<QStringList> checking = services.connectivity();
        const QStringList kinds = co_await checking;
        // Checked before anything is signed out, so an offline attempt leaves the session as it
        // was.
        if (isOffline(kinds))
            throw std::runtime_error(AuthService::noConnectionMessage().toStdString());
        if (!services.backend)
            throw BackendNotInitializedError();
        QCoro::Task<> signingOut = services.backend->signOut();
        co_await signingOut;
        // Has its own try because the backend session has already ended: a Google failure must not
        // reach the outer catch, which would report an error and skip the way to the login screen.
        try {
            QCoro::Task<> google = services.googleSignOut();
            co_await google;
        } catch (...) {
            // The account picker asking again next time is all it would change.
        }
        // Reset replaces the whole stack, so going back cannot return to a page of the signed-out
        // user.
        if (self && self->stillShown())
            services.go(QStringLiteral("LoginScreen"), {}, PageTransitions::Page, AccountServices::Placement::Reset);
    } catch (...) {
        const QString error = describeException(std::current_exception());
        // The choice goes by the text: an error containing "No internet" is shown as it stands,
        // and the rest become the general sentence.
        if (self && self->stillShown())
            services.snack(error.contains(QLatin1String("No internet")) ? error : QStringLiteral("Error signing out"),
                           kPlainSnack);
    }
    // Frees the button after a failure. When the login screen has taken over, there is no page
    // left to update.
    if (self && self->stillShown())
        self->setSigningOut(false);
}

// ---- deletion ----

void UserScreenModel::deleteAccount()
{
    // m_deleting is still false while the questions are open, so this stops a new run only once a
    // deletion has begun; runDeleteAccount() checks again after the second answer.
    if (m_deleting)
        return;
    user_action::spawn(QStringLiteral("account: deletion"), runDeleteAccount());
}

QCoro::Task<> UserScreenModel::runDeleteAccount()
{
    QPointer<UserScreenModel> self(this);
    AccountServices services = m_services;
    QCoro::Task<bool> first = services.confirm(
        view(), AccountConfirmation{QStringLiteral("Delete Account?"),
                                    QStringLiteral("This will permanently delete your account and all associated data "
                                                   "including prayer history, streaks, achievements, buddy links and "
                                                   "family memberships. This action cannot be undone."),
                                    QStringLiteral("Delete"), QStringLiteral("Cancel"), true});
    const bool confirmed = co_await first;
    if (!confirmed || !self || !self->stillShown())
        co_return;
    // The view is read again through self, because the first question was a wait during which the
    // screen could have gone.
    QCoro::Task<bool> second = services.confirm(
        self->view(),
        AccountConfirmation{QStringLiteral("Are you absolutely sure?"),
                            QStringLiteral("All your data will be permanently removed. You will need to create a new "
                                           "account to use the app again."),
                            QStringLiteral("Delete Forever"), QStringLiteral("Keep Account"), true});
    const bool sure = co_await second;
    // Two quick taps can each open a pair of questions. Whichever run is confirmed first sets
    // m_deleting, and the other ends here instead of deleting a second time.
    if (!sure || !self || !self->stillShown() || self->m_deleting)
        co_return;
    self->setDeleting(true);
    try {
        QCoro::Task<> deleting = self->deleteEverything();
        co_await deleting;
        // Reached only when deleteEverything() returned without throwing; the stack is then reset
        // so no page with the old account's data stays beneath.
        if (self && self->stillShown())
            services.go(QStringLiteral("LoginScreen"), {}, PageTransitions::Page, AccountServices::Placement::Reset);
    } catch (...) {
        const QString error = describeException(std::current_exception());
        // The error's own text is appended, so the offline sentence from deleteEverything()
        // reaches the user in full.
        if (self && self->stillShown())
            services.snack(QStringLiteral("Failed to delete account: ") + error, services.errorColor());
    }
    if (self && self->stillShown())
        self->setDeleting(false);
}

// Every step on the backend must succeed before the device is touched: a
// device wiped while the account and its shared rows stayed behind would
// tell the user a deletion happened that did not.
QCoro::Task<> UserScreenModel::deleteEverything()
{
    // Copied before the first wait, and no member is used after it, so a deletion that has begun
    // runs to its end even if the model is destroyed.
    AccountServices services = m_services;
    QCoro::Task<QStringList> checking = services.connectivity();
    const QStringList kinds = co_await checking;
    if (isOffline(kinds))
        throw std::runtime_error("No internet connection. Cannot delete account securely.");
    if (!services.backend)
        throw BackendNotInitializedError();
    // With nobody signed in, the backend steps are passed over and only the device is emptied.
    if (const std::optional<BackendUser> user = services.backend->currentUser()) {
        // A user without an e-mail address is sent as a JSON null, not as an empty text.
        const QJsonObject request{
            {QStringLiteral("user_id"), user->id},
            {QStringLiteral("email"), user->email.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(user->email)},
            {QStringLiteral("requested_at"), BackendClient::timestamp(QDateTime::currentDateTimeUtc())}};
        // The request is recorded first and the sign-out comes last. If deleteAllMyData() throws,
        // the sign-out has not been reached, and a new attempt inserts a further request before it
        // tries again.
        QCoro::Task<> inserting = services.backend->from(QStringLiteral("deletion_requests")).insert(request).execute();
        co_await inserting;
        QCoro::Task<> cleaning = services.deleteAllMyData();
        co_await cleaning;
        QCoro::Task<> signingOut = services.backend->signOut();
        co_await signingOut;
    }
    // A throw from here still counts as a failed deletion: it skips the Google sign-out and shows
    // the failure message, although the backend steps are done.
    QCoro::Task<> wiping = services.clearDevice();
    co_await wiping;
    // Kept apart so that a Google failure cannot turn a finished deletion into a reported error.
    try {
        QCoro::Task<> google = services.googleSignOut();
        co_await google;
    } catch (...) {
        // Nothing of the account is left for it to matter.
    }
}

MIQVERA_PHONE_ROUTE(Page, "UserScreen", "qrc:/Miqvera/ui/features/account/views/UserScreen.qml")
MIQVERA_PHONE_ROUTE(Dialog, "EditNameDialog", "qrc:/Miqvera/ui/features/account/views/EditNameDialog.qml")

#include "moc_user_screen_model.cpp"
