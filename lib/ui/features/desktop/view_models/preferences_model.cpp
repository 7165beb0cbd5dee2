/*
 * Holds the Preferences page's state and runs its account and update actions as coroutines. open()
 * starts the loading and the first account refresh; sign-in, sign-out and whatever goes through
 * actionRunner() pass through run(), which handles busy, the failure text and the step after
 * success. Messages reach the page through status(), while the update row has its own text, set by
 * setUpdate(). The page can close during an await, so code that resumes checks a QPointer to the
 * model before touching its members. Views learn of new values through the one changed signal.
 */
#include "preferences_model.h"

#include <QPointer>

#include <exception>
#include <stdexcept>

#include "data/repositories/stored_place_calculation.h"
#include "data/services/diagnostics/app_log.h"
#include "data/services/host_channels/host_channels.h"
#include "preferences/preferences.h"
#include "ui/features/account/view_models/sign_in_errors.h"
#include "ui/features/desktop/services/windows_update_service.h"
#include "utils/guarded.h"
#include "utils/prayer_utils.h"

namespace {

// Used both as the stored keys and as the keys of m_reminderSwitches, so setReminderSwitch() must
// be given these same strings.
const char *const kReminderKeys[] = {"notif_sunnah_reminder_enabled", "notif_qadha_30m_enabled",
                                     "notif_qadha_10m_enabled", "notif_midnight_warning_enabled"};

// Rethrows the error to get at its type. The pointer must not be null, so call this with an
// exception in hand.
QString describe(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace

PreferencesModel::PreferencesModel(QObject *parent) : QObject(parent), m_services(PreferencesPageServices::process(this))
{
}

PreferencesModel::PreferencesModel(Services services, QObject *parent) : QObject(parent), m_services(std::move(services))
{
}

// The limit is inclusive: a width of exactly kTwoColumnWidth already gives two columns.
int PreferencesModel::columnCount(qreal availableWidth) { return availableWidth >= kTwoColumnWidth ? 2 : 1; }

// Only meaningful inside a catch handler, where there is a current exception to describe.
QString PreferencesModel::describeCurrentException() { return describe(std::current_exception()); }

// The operation's answer steers the rest: true runs the store step and counts as success, false
// ends quietly without a failure text, and an exception is logged and shown as failureText. The
// result is true only if the model still exists when the operation ends. The action is taken by
// value, so its functions live in this coroutine's frame until it finishes, even if the model does
// not.
QCoro::Task<bool> PreferencesModel::run(Action action)
{
    QPointer<PreferencesModel> self(this);
    m_busy = true;
    if (action.clearsMessage)
        m_status.clear();
    // One signal covers both the busy flag and the cleared message.
    emit changed();
    bool succeeded = false;
    try {
        auto running = action.operation();
        const bool proceed = co_await running;
        if (self && proceed) {
            // A store step that throws lands in the same handler as a failed operation.
            if (action.store)
                action.store();
            succeeded = true;
        }
    } catch (...) {
        const QString error = describe(std::current_exception());
        if (self)
            fail(action.failureText, error);
    }
    // Reached after success, refusal and failure alike, so busy does not stay on.
    if (self)
        setBusy(false);
    co_return succeeded;
}

void PreferencesModel::start(Action action)
{
    // Copied out first, because the action is moved away before the reason is used.
    const QString reason = action.failureText;
    // The lambda captures nothing and takes the model and action as parameters: a coroutine's
    // frame keeps its parameters, but captures would vanish with the temporary closure at the
    // first suspension.
    auto running = [](PreferencesModel *model, Action action) -> QCoro::Task<> {
        auto task = model->run(std::move(action));
        co_await task;
    }(this, std::move(action));
    spawnGuarded(reason, std::move(running));
}

PreferencesActionRunner PreferencesModel::actionRunner()
{
    // The runner may be kept longer than the page; once the model is gone, calling it does
    // nothing.
    QPointer<PreferencesModel> self(this);
    return [self](PreferencesOperation operation, QString failureText) {
        if (!self)
            return;
        // Such an operation gives no answer of its own, so finishing without an exception counts
        // as true. The store step is left empty.
        self->start({std::move(failureText), [operation = std::move(operation)]() -> QCoro::Task<bool> {
                         auto running = operation();
                         co_await running;
                         co_return true;
                     },
                     {}});
    };
}

// Like the setters below, changes the page's copy and tells the view; nothing is written to the
// preferences here.
void PreferencesModel::setHanafiAsr(bool hanafi)
{
    if (m_hanafiAsr == hanafi)
        return;
    m_hanafiAsr = hanafi;
    emit changed();
}

void PreferencesModel::setOffset(const QString &prayerKey, int minutes)
{
    // value() gives 0 for a missing key, so the contains() test is what lets a first offset of 0
    // be recorded.
    if (m_offsets.value(prayerKey) == minutes && m_offsets.contains(prayerKey))
        return;
    m_offsets.insert(prayerKey, minutes);
    emit changed();
}

void PreferencesModel::setAlertsOn(bool on)
{
    if (m_alertsOn == on)
        return;
    m_alertsOn = on;
    emit changed();
}

void PreferencesModel::setReminderSwitch(const QString &key, bool on)
{
    m_reminderSwitches.insert(key, on);
    emit changed();
}

// Keyed by the name as spelled in kFivePrayerNames, whereas setOffset() expects it in lower case.
void PreferencesModel::setPrayerAlert(const QString &name, bool on)
{
    m_prayerAlerts.insert(name, on);
    emit changed();
}

void PreferencesModel::setAlertSound(const QString &sound)
{
    if (m_alertSound == sound)
        return;
    m_alertSound = sound;
    emit changed();
}

void PreferencesModel::setLaunchAtLogin(bool on)
{
    if (m_launchAtLogin == on)
        return;
    m_launchAtLogin = on;
    emit changed();
}

void PreferencesModel::open(bool focusAccount)
{
    // Set before loadState() starts, which reads it once the stored values are in.
    m_focusAccount = focusAccount;
    // Loading and the account refresh run side by side; neither waits for the other.
    spawnGuarded(QStringLiteral("Could not load Preferences"), loadState());
    if (m_services.account) {
        // Each call of open() connects again, so open a model once. Events other than sign-in and
        // sign-out kinds, marked other, are ignored; the rest announce themselves, unlike the
        // silent first refresh below.
        connect(m_services.account, &DesktopAccountGateway::authStateChanged, this,
                [this](DesktopAccountGateway::AuthEvent event) {
                    if (event != DesktopAccountGateway::AuthEvent::other)
                        spawnGuarded(QStringLiteral("Could not refresh the account"), refreshAccount(true));
                });
    }
    spawnGuarded(QStringLiteral("Could not refresh the account"), refreshAccount(false));
}

void PreferencesModel::signInWithGoogle() { spawnGuarded(QStringLiteral("Sign-in failed"), signIn(SignInProvider::google)); }
void PreferencesModel::signInWithApple() { spawnGuarded(QStringLiteral("Sign-in failed"), signIn(SignInProvider::apple)); }
void PreferencesModel::signOut() { spawnGuarded(QStringLiteral("Sign-out failed"), _signOut()); }
void PreferencesModel::checkForUpdates()
{
    spawnGuarded(QStringLiteral("Windows update check failed"), checkWindowsUpdate());
}

// Replaces the message and its error mark together. The request count rises for non-empty text
// even when it repeats, so the same message twice can still be told apart; clearing does not
// count.
void PreferencesModel::status(const QString &message, bool isError)
{
    m_status = message;
    m_statusIsError = isError;
    if (!message.isEmpty())
        ++m_statusRequests;
    emit changed();
}

// The technical error goes to the log only; the user sees the message.
void PreferencesModel::fail(const QString &message, const QString &error)
{
    AppLog::w(message, error);
    status(message, true);
}

void PreferencesModel::setBusy(bool busy)
{
    m_busy = busy;
    emit changed();
}

void PreferencesModel::setUpdate(const QString &message, bool isError)
{
    m_update = message;
    m_updateIsError = isError;
    emit changed();
}

// The sound is read first, as the one thing to wait for. The stored values then follow without a
// suspension and are published by a single changed, so the view never sees half of them. If
// reading the sound or opening the store fails, the exception leaves before any field is touched.
QCoro::Task<> PreferencesModel::loadState()
{
    QPointer<PreferencesModel> self(this);
    // Local copies keep both readers alive across the awaits, even if the model goes.
    const std::shared_ptr<AlertSoundReader> sounds = m_services.alertSound;
    const std::shared_ptr<LaunchAtLoginReader> launch = m_services.launchAtLogin;
    QString sound = QStringLiteral("system");
    if (sounds) {
        auto reading = sounds->savedSound();
        sound = co_await reading;
    }
    if (!self)
        co_return;

    Preferences *preferences = Preferences::shared();
    if (!preferences)
        throw std::runtime_error("the preferences store is not open");
    m_city = preferences->getString(QStringLiteral("user_city")).value_or(QString());
    m_country = preferences->getString(QStringLiteral("user_country")).value_or(QString());
    m_alertsOn = preferences->getBool(QStringLiteral("notifications_enabled")).value_or(false);
    m_reminderSwitches.clear();
    // A reminder never stored counts as on, while the main notifications switch above defaults to
    // off.
    for (const char *key : kReminderKeys)
        m_reminderSwitches.insert(QString::fromLatin1(key), preferences->getBool(QString::fromLatin1(key)).value_or(true));
    m_alertSound = sound;
    m_prayerAlerts.clear();
    m_offsets.clear();
    for (const char *prayer : kFivePrayerNames) {
        // For a prayer named Fajr the keys are windows_alert_Fajr and prayer_offset_fajr: the
        // alert keeps the spelling, the offset uses lower case in the store and in the map.
        const QString name = QString::fromLatin1(prayer);
        m_prayerAlerts.insert(name, preferences->getBool(QStringLiteral("windows_alert_") + name).value_or(true));
        const QString lower = name.toLower();
        m_offsets.insert(lower, int(preferences->getInt(QStringLiteral("prayer_offset_") + lower).value_or(0)));
    }
    m_calculationMethod = StoredPlaceCalculation::methodOf(*preferences);
    m_hanafiAsr = preferences->getBool(QStringLiteral("asr_hanafi")).value_or(false);
    if (m_focusAccount)
        ++m_accountScrollRequests;
    emit changed();
    // Emitted after changed, so a listener that scrolls to the card finds the loaded values in
    // place.
    if (m_focusAccount)
        emit accountCardRequested();

    // Asked last, so a slow answer does not hold back the settings already shown.
    if (!launch)
        co_return;
    try {
        auto asking = launch->isEnabled();
        const bool enabled = co_await asking;
        if (!self)
            co_return;
        m_launchAtLogin = enabled;
        m_launchAtLoginAvailable = true;
        emit changed();
    } catch (const MissingPluginError &) {
        // No host to ask: nothing failed, the setting just is not here.
        if (self) {
            m_launchAtLoginAvailable = false;
            emit changed();
        }
    } catch (...) {
        const QString error = describe(std::current_exception());
        if (self)
            fail(QStringLiteral("Could not read the Windows sign-in setting."), error);
    }
}

// With announce, the new state is told at once, before the profile is fetched, and a failed fetch
// then replaces that message. Without it, a failure is dropped silently, as nobody asked for the
// refresh.
QCoro::Task<> PreferencesModel::refreshAccount(bool announce)
{
    QPointer<PreferencesModel> self(this);
    QPointer<DesktopAccountGateway> account(m_services.account);
    if (!account)
        co_return;
    if (announce)
        status(account->hasSignedInUser() ? QStringLiteral("Signed in.") : QStringLiteral("Signed out."));
    try {
        auto refreshing = account->refreshProfile();
        co_await refreshing;
        if (self)
            emit changed();
    } catch (...) {
        const QString error = describe(std::current_exception());
        if (self && announce)
            fail(QStringLiteral("Could not sync your account. Check your connection."), error);
    }
}

// A started sign-in only means the browser was opened, hence the message about finishing there.
QCoro::Task<> PreferencesModel::signIn(SignInProvider provider)
{
    QPointer<PreferencesModel> self(this);
    QPointer<DesktopAccountGateway> account(m_services.account);
    // The browser not opening is an answer, not a failure: it is shown as
    // the operation's own message and nothing else happens.
    Action action{QStringLiteral("Sign-in did not complete. Please try again."),
                  [self, account, provider]() -> QCoro::Task<bool> {
                      if (!account)
                          throw std::runtime_error("no account service");
                      bool started = false;
                      QString error;
                      QString sentence;
                      try {
                          auto starting = account->signIn(provider);
                          started = co_await starting;
                      } catch (...) {
                          // No backend in this build, none answering, no
                          // connection: said as such, not as a retry.
                          error = describe(std::current_exception());
                          sentence = accountFailureSentence(error);
                          // An error without a sentence of its own is rethrown unchanged, and
                          // run() shows the general retry text.
                          if (sentence.isEmpty())
                              throw;
                      }
                      if (!sentence.isEmpty()) {
                          if (self)
                              self->fail(sentence, error);
                          // The message is already shown; false keeps run() from replacing it or
                          // running the store step.
                          co_return false;
                      }
                      if (self && !started)
                          self->status(QStringLiteral("Could not open sign-in."), true);
                      co_return started;
                  },
                  [this]() { status(QStringLiteral("Finish signing in with your browser.")); }};
    auto running = run(std::move(action));
    co_await running;
}

// A missing account becomes an exception, so the user gets the same failure text as for a refused
// sign-out.
QCoro::Task<> PreferencesModel::_signOut()
{
    QPointer<DesktopAccountGateway> account(m_services.account);
    Action action{QStringLiteral("Could not sign out. Please try again."),
                  [account]() -> QCoro::Task<bool> {
                      if (!account)
                          throw std::runtime_error("no account service");
                      auto leaving = account->signOut();
                      co_await leaving;
                      co_return true;
                  },
                  [this]() { status(QStringLiteral("Signed out.")); }};
    auto running = run(std::move(action));
    co_await running;
}

// Does not use run(), because its outcome belongs in the update row and not in the status message;
// busy is therefore switched by hand.
QCoro::Task<> PreferencesModel::checkWindowsUpdate()
{
    QPointer<PreferencesModel> self(this);
    WindowsUpdateService &updates = m_services.updates ? *m_services.updates : WindowsUpdateService::instance();
    const std::shared_ptr<ReleaseDialog> dialog = m_services.releaseDialog;
    setBusy(true);
    setUpdate(QStringLiteral("Checking for updates…"), false);
    try {
        auto checking = updates.checkForUpdate(true);
        const std::optional<WindowsRelease> release = co_await checking;
        if (!self)
            co_return;
        if (!release) {
            setUpdate(QStringLiteral("No newer Windows release is available on the Miqvera website."), false);
        } else {
            setUpdate(QStringLiteral("Miqvera ") + release->version + QStringLiteral(" is available."), false);
            const QString body = release->notes.isEmpty()
                                     ? QStringLiteral("Download the installer from the Miqvera website.")
                                     : release->notes;
            // Stays false without a dialog, so the row then only tells of the release. From here
            // to the end of the try block only locals are used, which is why no further check of
            // self follows the awaits.
            bool openDownload = false;
            if (dialog) {
                auto offering = dialog->offer(QStringLiteral("Miqvera ") + release->version + QStringLiteral(" is available"), body);
                openDownload = co_await offering;
            }
            if (openDownload) {
                auto opening = updates.openInstaller(*release);
                co_await opening;
            }
        }
    } catch (...) {
        const QString error = describe(std::current_exception());
        if (self) {
            AppLog::w(QStringLiteral("Windows update check failed"), error);
            setUpdate(QStringLiteral("Could not check for updates. Check your connection."), true);
        }
    }
    // Shared by the success and failure paths; only the early return for a closed page skips it.
    if (self)
        setBusy(false);
}

#include "moc_preferences_model.cpp"
