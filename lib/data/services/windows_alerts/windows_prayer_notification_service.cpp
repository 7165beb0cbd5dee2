/*
 * Arms timers for prayer alerts, reminders and snoozes, and shows a toast when one fires. refresh
 * rebuilds the plan: it cancels the old timers, reads the preferences, waits for the single shared
 * toast start and arms whatever is still ahead. Timer callbacks lead through _showPrayer,
 * _showReminder or _showSnoozed to _show, which builds the XML and may start the azan. Clicks come
 * back through onActivated, which snoozes or opens the app. A generation counter, raised whenever
 * the timers are cancelled, lets suspended refreshes and old callbacks see that they are out of
 * date.
 */
#include "data/services/windows_alerts/windows_prayer_notification_service.h"

#include <QLocale>

#include <chrono>
#include <coroutine>
#include <vector>

#include "data/repositories/notification_settings_repository.h"
#include "data/services/windows_alerts/host_bridge.h"
#include "data/services/windows_alerts/registry_writer.h"
#include "data/services/windows_alerts/toast_sink.h"
#include "data/services/windows_alerts/windows_toast_branding.h"
#include "preferences/preferences.h"
#include "utils/crash_reporter.h"
#include "utils/guarded.h"
#include "utils/prayer_utils.h"
#include "utils/shared_stores.h"

using namespace std::chrono_literals;

namespace {

const QString kEnabledKey = QStringLiteral("notifications_enabled");
const QString kSoundKey = QStringLiteral("windows_alert_sound");
const QString kAzanEnabledKey = QStringLiteral("windows_azan_enabled");
// Followed by the prayer's name, as in "windows_alert_Fajr".
const QString kPrayerSwitchPrefix = QStringLiteral("windows_alert_");

const QString kCouldNotStart = QStringLiteral("Windows notifications could not be started.");
const QString kNotActive = QStringLiteral("Prayer notifications are not active yet.");

const QString kPrayerFailed = QStringLiteral("Windows prayer notification failed");
const QString kReminderFailed = QStringLiteral("Windows prayer reminder failed");
const QString kSnoozeFailed = QStringLiteral("Windows reminder snooze failed");
const QString kStopAzanFailed = QStringLiteral("Could not stop Windows Azan");
const QString kOpenFailed = QStringLiteral("Could not open Miqvera from alert");
const QString kClearFailed = QStringLiteral("Could not clear Windows notification history");

// The reminder's id follows the colon, so the argument of a clicked button tells which reminder to
// repeat.
const QString kSnoozeArgument = QStringLiteral("followup_snooze:");
const QString kSnoozableAttribution = QStringLiteral("Smart reminder · based on your calendar");
const QString kFollowUpAttribution = QStringLiteral("Smart reminder");

// A timer that fires further than this from its due time (the computer slept)
// shows nothing.
constexpr qint64 kToleranceMs = 120 * 1000;
constexpr auto kAzanLength = 12s;
constexpr qint64 kSnoozeSeconds = 600;

const char *const kPrayerNames[] = {"Fajr", "Dhuhr", "Asr", "Maghrib", "Isha"};

QString isoText(const QDateTime &time) { return time.toString(Qt::ISODateWithMs); }

// "3:16 PM", whatever the user's locale.
QString clockText(const QDateTime &time)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(time.toLocalTime().time(), QStringLiteral("h:mm AP"));
}

// Which reminder switch lets a reminder through, from the form of its id.
bool gateOpen(const DesktopReminder &reminder, const DesktopReminderSettings &settings)
{
    if (reminder.followUp)
        return true;
    // Tested before the Isha prefix, so that "Isha_after" obeys the sunnah switch and not the
    // midnight one.
    if (reminder.id.endsWith(QLatin1String("_after")))
        return settings.sunnah;
    // Every Isha warning, "Isha_previous_…" too, ends at Islamic midnight.
    if (reminder.id.startsWith(QLatin1String("Isha")))
        return settings.midnight;
    if (reminder.id.endsWith(QLatin1String("_30")))
        return settings.qadha30;
    // An id that matches none of the forms above falls under this switch.
    return settings.qadha10;
}

// Describes the exception currently being handled, so it has to be called from inside a catch
// block.
void recordFailure(const QString &reason)
{
    CrashReporter::recordNonFatal(describeException(std::current_exception()), QString(), reason);
}

} // namespace

// The one initialisation of the toasts, awaited by every caller until it ends.
struct WindowsPrayerNotificationService::Readiness {
    // Empty while the start is still running, then its result.
    std::optional<bool> value;
    // Handles of the coroutines suspended on this start; they are resumed here but not owned.
    std::vector<std::coroutine_handle<>> waiters;

    void complete(bool ok)
    {
        // Set before anyone is resumed, because await_resume reads it. The waiters run
        // synchronously in the loop, in the order they arrived, and the list is moved out first so
        // that the loop does not walk a member while their code runs.
        value = ok;
        const std::vector<std::coroutine_handle<>> resuming = std::exchange(waiters, {});
        for (std::coroutine_handle<> waiter : resuming)
            waiter.resume();
    }
};

namespace {
template <typename Readiness>
struct ReadinessAwaitable {
    // Shared ownership keeps the result alive for a waiter even after a failed start has reset
    // m_readiness.
    std::shared_ptr<Readiness> readiness;

    bool await_ready() const noexcept { return readiness->value.has_value(); }
    void await_suspend(std::coroutine_handle<> handle) { readiness->waiters.push_back(handle); }
    bool await_resume() const noexcept { return *readiness->value; }
};
} // namespace

WindowsPrayerNotificationService::WindowsPrayerNotificationService(Dependencies dependencies)
    : m_deps(std::move(dependencies))
{
}

WindowsPrayerNotificationService::~WindowsPrayerNotificationService()
{
    // The timer callbacks capture this object, so none may stay pending after it is gone.
    for (TimerDriver::TimerId id : std::as_const(m_timers))
        m_deps.timers->cancel(id);
    if (m_azanStopTimer)
        m_deps.timers->cancel(*m_azanStopTimer);
    // The activation handler captures this object too. It is installed only by a successful start,
    // so only then is there one to remove.
    if (m_readiness && m_readiness->value.value_or(false))
        m_deps.toasts->setActivationHandler({});
}

WindowsPrayerNotificationService &WindowsPrayerNotificationService::instance()
{
    // Never destroyed: it lives until the process ends, and its connection to
    // the notification service must not be torn down after the application.
    static WindowsPrayerNotificationService *const service = []() {
        Dependencies deps;
        deps.clock = &SystemClock::instance();
        deps.timers = &QtTimerDriver::instance();
        // A function and not a reference, so the store is fetched at each use.
        deps.preferences = []() -> Preferences & { return sharedPreferences(); };
        deps.toasts = createPlatformToastSink();
        deps.host = std::make_shared<TrayHostBridge>();
        // The writer is a static object, so the shared pointer gets a deleter that does nothing.
        deps.registry = std::shared_ptr<RegistryWriter>(&SystemRegistryWriter::instance(), [](RegistryWriter *) {});
        deps.logoPath = WindowsToastBranding::logoPath();
        return new WindowsPrayerNotificationService(std::move(deps));
    }();
    return *service;
}

Preferences &WindowsPrayerNotificationService::preferences() const { return m_deps.preferences(); }

// --- arming -----------------------------------------------------------------

void WindowsPrayerNotificationService::arm(const QString &key, const QDateTime &due, std::function<void()> fire)
{
    // One key holds at most one timer: arming a key again replaces its earlier timer.
    disarm(key);
    // A due time already past gives a delay of 0 instead of a negative one.
    const qint64 delay = std::max<qint64>(0, m_deps.clock->now().msecsTo(due));
    // The callback needs the id that start returns only after the callback has been built, hence a
    // shared holder that is filled in afterwards.
    auto id = std::make_shared<TimerDriver::TimerId>(0);
    *id = m_deps.timers->start(std::chrono::milliseconds(delay), [this, key, id, fire = std::move(fire)]() {
        // A firing timer removes its own key (not a newer timer's).
        if (m_timers.value(key) == *id)
            m_timers.remove(key);
        // Runs after the key has been removed, so it may arm the same key again without losing the
        // new entry.
        fire();
    });
    m_timers.insert(key, *id);
}

void WindowsPrayerNotificationService::disarm(const QString &key)
{
    const auto it = m_timers.constFind(key);
    if (it == m_timers.cend())
        return;
    m_deps.timers->cancel(*it);
    m_timers.erase(it);
}

void WindowsPrayerNotificationService::_cancelTimers()
{
    // Cancelling cannot reach a refresh that is suspended on the toast start; the new number makes
    // it stop when it resumes.
    ++m_generation;
    for (TimerDriver::TimerId id : std::as_const(m_timers))
        m_deps.timers->cancel(id);
    m_timers.clear();
}

bool WindowsPrayerNotificationService::withinTolerance(const QDateTime &due) const
{
    // Counts in both directions and includes the limit: a timer for 13:00:00 still shows at
    // 13:02:00, but not at 13:02:01.
    return std::abs(due.msecsTo(m_deps.clock->now())) <= kToleranceMs;
}

QCoro::Task<> WindowsPrayerNotificationService::refresh(QList<WindowsPrayerAlert> alerts)
{
    // The plan is rebuilt from nothing, so alerts that were dropped or switched off leave no timer
    // behind. The generation is read after the increase, which makes this call the current one.
    _cancelTimers();
    const quint64 generation = m_generation;

    m_enabled = preferences().getBool(kEnabledKey).value_or(false);
    m_sound = savedSound(preferences());
    if (!m_enabled)
        co_return;
    // Nothing to arm: the toasts are not even started.
    if (alerts.isEmpty() && m_reminders.isEmpty())
        co_return;

    QCoro::Task<bool> readying = _ensureReady();
    const bool ready = co_await std::move(readying);
    // Another refresh or a switch-off may have run during the wait; the newer call then owns the
    // timers and this one must not add to them.
    if (!ready || generation != m_generation)
        co_return;

    const QDateTime now = m_deps.clock->now();
    for (const WindowsPrayerAlert &alert : std::as_const(alerts)) {
        // The preference is optional, and a missing one does not equal false, so a prayer never
        // configured counts as switched on.
        if (preferences().getBool(kPrayerSwitchPrefix + alert.name) == false)
            continue;
        // An alert due exactly now is skipped as well.
        if (!(alert.time > now))
            continue;
        // The time is part of the key, so the same prayer on two days gets two separate timers.
        arm(alert.name + QLatin1Char(':') + isoText(alert.time), alert.time, [this, alert, generation]() {
            runGuarded(kPrayerFailed, [&]() {
                // Checked again on firing, because the switch, the plan or the clock may have
                // changed since the timer was armed.
                if (!m_enabled || generation != m_generation || !withinTolerance(alert.time))
                    return;
                spawnGuarded(kPrayerFailed, _showPrayer(alert));
            });
        });
    }

    const DesktopReminderSettings settings = NotificationSettingsRepository::desktopReminderSettings(preferences());
    if (generation != m_generation)
        co_return;
    const QList<DesktopReminder> reminders = m_reminders;
    for (const DesktopReminder &reminder : reminders) {
        if (!gateOpen(reminder, settings) || !(reminder.time > now))
            continue;
        const QString key = QStringLiteral("reminder:") + reminder.id + QLatin1Char(':') + isoText(reminder.time);
        arm(key, reminder.time, [this, reminder, generation]() {
            runGuarded(kReminderFailed, [&]() {
                if (!m_enabled || generation != m_generation || !withinTolerance(reminder.time))
                    return;
                spawnGuarded(kReminderFailed, _showReminder(reminder));
            });
        });
    }

    // keys() returns a separate list, which is needed because _scheduleSnooze erases expired
    // entries. Cancelling the timers left the snoozes themselves in place, so here they are armed
    // again under the new generation.
    for (const QString &id : m_snoozes.keys())
        _scheduleSnooze(id, generation);
}

// --- the toasts' start ------------------------------------------------------

QCoro::Task<bool> WindowsPrayerNotificationService::_ensureReady()
{
    if (const std::shared_ptr<Readiness> pending = m_readiness) {
        // Started by an earlier caller: its answer is everyone's.
        ReadinessAwaitable<Readiness> waiting{pending};
        const bool ready = co_await waiting;
        co_return ready;
    }

    // This caller starts the toasts and waits for the start itself. However
    // the start ends, even by throwing, the shared readiness is answered: a
    // caller waiting on it must never wait for good.
    const std::shared_ptr<Readiness> readiness = m_readiness = std::make_shared<Readiness>();
    bool ready = false;
    try {
        QCoro::Task<bool> starting = startToasts();
        ready = co_await std::move(starting);
    } catch (...) {
        recordFailure(kCouldNotStart);
    }
    // Resets only the attempt made by this call.
    if (!ready && m_readiness == readiness) {
        // The next refresh or switch-on tries again.
        m_readiness.reset();
    }
    // Answered after the reset, so a waiter resumed here that asks again after a failure begins a
    // new attempt instead of reading the old answer.
    readiness->complete(ready);
    co_return ready;
}

QCoro::Task<bool> WindowsPrayerNotificationService::startToasts()
{
    ToastSettings settings;
    settings.aumid = QStringLiteral("com.yarrowbyte.miqvera");
    settings.displayName = QStringLiteral("Miqvera");
    // An empty path stands for an installation without a logo.
    settings.iconPath = m_deps.logoPath.value_or(QString());
    settings.clsid = QString();

    QCoro::Task<bool> starting = m_deps.toasts->initialize(settings);
    // When the sink reports failure, neither the registry value nor the activation handler is set.
    if (!co_await std::move(starting))
        co_return false;
    if (m_deps.logoPath)
        m_deps.registry->setRegistryString();
    m_deps.toasts->setActivationHandler([this](const QString &argument) { onActivated(argument); });
    co_return true;
}

void WindowsPrayerNotificationService::onActivated(const QString &argument)
{
    // "followup_snooze:followup_Asr_test" yields the id "followup_Asr_test" for _snooze. Any other
    // argument opens the app, including the empty one the sink reports for a click on the body.
    if (argument.startsWith(kSnoozeArgument)) {
        runGuarded(kSnoozeFailed, [&]() { _snooze(argument.mid(kSnoozeArgument.size())); });
        return;
    }
    // The open action, or a click on the toast itself.
    runGuarded(kOpenFailed, [&]() { spawnGuarded(kOpenFailed, m_deps.host->open()); });
}

// --- showing ----------------------------------------------------------------

QCoro::Task<> WindowsPrayerNotificationService::_show(QString title, QString body, ShowArgs args)
{
    // Asked here once more because showing runs as a coroutine of its own; when alerts are off,
    // nothing is shown and no error is raised.
    if (!m_enabled)
        co_return;
    if (m_deps.logoPath)
        m_deps.registry->setRegistryString();

    ToastXmlArgs xml;
    xml.title = title;
    xml.body = body;
    xml.attribution = args.attribution;
    if (m_deps.logoPath)
        xml.logoUri = WindowsToastBranding::logoUri(*m_deps.logoPath);
    // Follow-ups get both the open button and the reminder scenario; toastXml applies the scenario
    // only if there is a button.
    xml.openAction = args.followUp;
    xml.prayerAlert = args.prayerAlert;
    xml.reminderScenario = args.followUp;
    xml.snoozeKey = args.snoozeKey;
    xml.sound = m_sound;
    m_deps.toasts->showToast(toastXml(xml));

    // The azan accompanies prayer alerts only. For the same combination toastXml marks the toast
    // silent, so that the notification sound and the clip do not overlap.
    if (m_enabled && args.prayerAlert && m_sound == WindowsAlertSound::shortAzan) {
        QCoro::Task<> playing = _playShortAzan();
        co_await std::move(playing);
    }
}

QCoro::Task<> WindowsPrayerNotificationService::_showPrayer(WindowsPrayerAlert alert)
{
    const QString name = PrayerUtils::getPrayerDisplayName(alert.name, alert.time);
    QCoro::Task<> showing =
        _show(QStringLiteral("Time for ") + name, QStringLiteral("A moment to pause and pray."), ShowArgs{});
    co_await std::move(showing);
}

QCoro::Task<> WindowsPrayerNotificationService::_showReminder(DesktopReminder reminder)
{
    ShowArgs args;
    args.prayerAlert = false;
    args.followUp = reminder.followUp;
    // The id travels to the button's argument and returns through onActivated, where _snooze uses
    // it to find the reminder.
    if (reminder.snoozable)
        args.snoozeKey = reminder.id;
    // Only a snoozable follow-up mentions the calendar; an ordinary reminder has no attribution at
    // all.
    if (reminder.followUp)
        args.attribution = reminder.snoozable ? kSnoozableAttribution : kFollowUpAttribution;
    QCoro::Task<> showing = _show(reminder.title, reminder.body, args);
    co_await std::move(showing);
}

QCoro::Task<> WindowsPrayerNotificationService::_showSnoozed(Snooze snooze)
{
    // The repeated toast keeps the open action and offers no further snooze.
    ShowArgs args;
    // snoozeKey stays unset, and that is what leaves out the snooze button.
    args.prayerAlert = false;
    args.followUp = true;
    args.attribution = kFollowUpAttribution;
    QCoro::Task<> showing = _show(snooze.title, snooze.body, args);
    co_await std::move(showing);
}

// --- snoozes ----------------------------------------------------------------

void WindowsPrayerNotificationService::_snooze(const QString &id)
{
    // Looks the reminder up by id, checks that a repeat still fits into the prayer's window, then
    // stores and arms it. An unknown id or a reminder without a window end is ignored.
    if (!m_enabled)
        return;
    const DesktopReminder *reminder = nullptr;
    for (const DesktopReminder &candidate : std::as_const(m_reminders)) {
        if (candidate.id == id) {
            reminder = &candidate;
            break;
        }
    }
    // The test follow-up is not part of m_reminders, so it is looked up separately.
    if (!reminder && m_testFollowUp && m_testFollowUp->id == id)
        reminder = &*m_testFollowUp;

    // The repeat must come strictly before the window's end. If the window ends at 17:00, a click
    // at 16:49 gives 16:59 and is accepted, while a click at 16:50 gives 17:00 and is dropped.
    const QDateTime due = m_deps.clock->now().addSecs(kSnoozeSeconds);
    if (!reminder || !reminder->windowEnd || !(due < *reminder->windowEnd))
        return;

    // Relies on the id form built by DesktopFollowUps::_reminder: "followup_Asr_" plus the date
    // has "Asr" as its second part. Without an underscore, value(1) gives an empty string.
    const QString prayer = id.split(QLatin1Char('_')).value(1);
    const QString name = PrayerUtils::getPrayerDisplayName(prayer, reminder->time.toLocalTime());
    Snooze snooze;
    snooze.at = due;
    snooze.title = QStringLiteral("Have you prayed ") + name + QLatin1Char('?');
    snooze.body = QStringLiteral("A reminder, as you asked. ") + name + QStringLiteral(" ends at ") +
                  clockText(*reminder->windowEnd) + QLatin1Char('.');
    // Snoozing the same reminder again overwrites the earlier entry, and arm replaces its timer
    // because the key is the same.
    m_snoozes.insert(id, snooze);
    _scheduleSnooze(id, m_generation);
}

void WindowsPrayerNotificationService::_scheduleSnooze(const QString &id, quint64 generation)
{
    const auto it = m_snoozes.constFind(id);
    if (it == m_snoozes.cend())
        return;
    // A copy, since the callback runs later and removes the entry from the map.
    const Snooze snooze = *it;
    // A snooze whose time has passed is dropped and not shown late.
    if (!(snooze.at > m_deps.clock->now())) {
        m_snoozes.erase(it);
        return;
    }
    arm(QStringLiteral("snooze:") + id, snooze.at, [this, id, snooze, generation]() {
        runGuarded(kReminderFailed, [&]() {
            // Removed before the checks, so the snooze is used up whether or not its toast
            // appears.
            m_snoozes.remove(id);
            if (!m_enabled || generation != m_generation || !withinTolerance(snooze.at))
                return;
            spawnGuarded(kReminderFailed, _showSnoozed(snooze));
        });
    });
}

// --- the short azan ---------------------------------------------------------

QCoro::Task<> WindowsPrayerNotificationService::_playShortAzan()
{
    // The stop timer of an earlier clip would cut the new one short: if the new clip began 10
    // seconds after the old, it would be stopped after 2.
    if (m_azanStopTimer) {
        m_deps.timers->cancel(*m_azanStopTimer);
        m_azanStopTimer.reset();
    }
    QCoro::Task<> playing = m_deps.host->playAzan();
    co_await std::move(playing);
    // Set only once the host has answered. If playAzan fails, the exception leaves the coroutine
    // first, so there is neither a flag nor a stop timer.
    m_azanPlaying = true;
    m_azanStopTimer = m_deps.timers->start(kAzanLength, [this]() {
        runGuarded(kStopAzanFailed, [&]() { spawnGuarded(kStopAzanFailed, _stopAzan()); });
    });
}

QCoro::Task<> WindowsPrayerNotificationService::_stopAzan()
{
    if (m_azanStopTimer) {
        m_deps.timers->cancel(*m_azanStopTimer);
        m_azanStopTimer.reset();
    }
    // The host's stop is requested only for an azan started from here.
    if (!m_azanPlaying)
        co_return;
    // Cleared before waiting, so a second call made in the meantime does not ask the host again.
    m_azanPlaying = false;
    try {
        QCoro::Task<> stopping = m_deps.host->stopAzan();
        co_await std::move(stopping);
    } catch (...) {
        // Recorded and not passed on, so that setEnabled can go on to clear the history when the
        // sound could not be stopped.
        recordFailure(kStopAzanFailed);
    }
}

// --- settings ---------------------------------------------------------------

QCoro::Task<> WindowsPrayerNotificationService::setEnabled(bool on, QList<WindowsPrayerAlert> alerts)
{
    // Old timers go first and alerts stay off while the start is pending; refresh turns them on
    // again from the saved preference.
    _cancelTimers();
    m_enabled = false;

    if (on) {
        QCoro::Task<bool> readying = _ensureReady();
        const bool ready = co_await std::move(readying);
        // The preference is written only after the toasts have started, and refresh needs it,
        // because it reads this key to set m_enabled.
        if (!ready || !preferences().setBool(kEnabledKey, true))
            throw AlertStateError(kCouldNotStart.toStdString());
        bool failed = false;
        try {
            QCoro::Task<> refreshing = refresh(alerts);
            co_await std::move(refreshing);
        } catch (...) {
            failed = true;
        }
        // Takes back the preference too; otherwise the next refresh would find alerts switched on
        // although the caller was told that switching on failed.
        if (failed) {
            preferences().setBool(kEnabledKey, false);
            _cancelTimers();
            m_enabled = false;
            throw AlertStateError(kCouldNotStart.toStdString());
        }
        co_return;
    }

    // Unlike a refresh, switching off discards the pending snoozes.
    m_snoozes.clear();
    preferences().setBool(kEnabledKey, false);
    _cancelTimers();
    m_enabled = false;
    QCoro::Task<> stopping = _stopAzan();
    co_await std::move(stopping);
    // Without a readiness there is no start running or completed, so there is no history to clear.
    // Otherwise a start still in progress is awaited first, whatever its result.
    if (const std::shared_ptr<Readiness> readiness = m_readiness) {
        ReadinessAwaitable<Readiness> waiting{readiness};
        co_await waiting;
        try {
            m_deps.toasts->clearHistory();
        } catch (...) {
            recordFailure(kClearFailed);
        }
    }
}

void WindowsPrayerNotificationService::setSound(WindowsAlertSound sound)
{
    // Both keys are kept in step, since savedSound falls back to the azan switch when the sound's
    // name is missing or unknown.
    preferences().setString(kSoundKey, windowsAlertSoundName(sound));
    preferences().setBool(kAzanEnabledKey, sound == WindowsAlertSound::shortAzan);
    // _show reads this field, so the next toast uses the new sound without arming the timers
    // again.
    m_sound = sound;
    if (sound != WindowsAlertSound::shortAzan)
        spawnGuarded(kStopAzanFailed, _stopAzan());
}

QCoro::Task<> WindowsPrayerNotificationService::setPrayerEnabled(QString name, bool on, QList<WindowsPrayerAlert> alerts)
{
    // The name becomes part of a preference key, so only the five prayers are let through;
    // "sound", for example, would overwrite the key of the saved alert sound.
    bool known = false;
    for (const char *prayer : kPrayerNames)
        known = known || name == QLatin1String(prayer);
    if (!known)
        throw std::invalid_argument("Invalid argument (name): \"" + name.toStdString() + "\"");
    preferences().setBool(kPrayerSwitchPrefix + name, on);
    QCoro::Task<> refreshing = refresh(alerts);
    co_await std::move(refreshing);
}

WindowsAlertSound WindowsPrayerNotificationService::savedSound() { return savedSound(sharedPreferences()); }

// A recognised sound name wins. Failing that, a true azan switch means shortAzan, and a false or
// missing one means the system sound.
WindowsAlertSound WindowsPrayerNotificationService::savedSound(const Preferences &preferences)
{
    if (const std::optional<QString> name = preferences.getString(kSoundKey)) {
        if (const std::optional<WindowsAlertSound> sound = windowsAlertSoundFromName(*name))
            return *sound;
    }
    return preferences.getBool(kAzanEnabledKey).value_or(false) ? WindowsAlertSound::shortAzan
                                                                : WindowsAlertSound::system;
}

QCoro::Task<> WindowsPrayerNotificationService::showTest()
{
    // Throws instead of returning quietly as _show would, so the caller can tell the user why no
    // test alert appeared.
    if (!m_enabled)
        throw AlertStateError(kNotActive.toStdString());
    QCoro::Task<> showing =
        _show(QStringLiteral("Miqvera test alert"), QStringLiteral("Prayer notifications are ready."), ShowArgs{});
    co_await std::move(showing);
}

QString WindowsPrayerNotificationService::toastDestination() const { return m_deps.toasts->destination(); }

QCoro::Task<> WindowsPrayerNotificationService::showTestFollowUp()
{
    if (!m_enabled)
        throw AlertStateError(kNotActive.toStdString());
    const QDateTime now = m_deps.clock->now();
    DesktopReminder test;
    // Shaped like a real follow-up id, so that _snooze reads "Asr" from its second part.
    test.id = QStringLiteral("followup_Asr_test");
    test.time = now;
    test.title = QStringLiteral("Pray Asr now (test)");
    test.body = QStringLiteral("This is how a calendar-based reminder looks: you're free for a while, then busy.");
    test.followUp = true;
    test.snoozable = true;
    // The window lasts an hour and a snooze takes ten minutes, so the test's snooze button works
    // for just under 50 minutes.
    test.windowEnd = now.addSecs(3600);
    // Kept so that _snooze can find the test when its button is clicked; a later test replaces it.
    m_testFollowUp = test;

    ShowArgs args;
    args.prayerAlert = false;
    args.followUp = true;
    args.snoozeKey = test.id;
    args.attribution = kSnoozableAttribution;
    QCoro::Task<> showing = _show(test.title, test.body, args);
    co_await std::move(showing);
}

// --- toast XML --------------------------------------------------------------

QString WindowsPrayerNotificationService::_escapeXml(const QString &text)
{
    // "&" first, so the entities written after it are not escaped again.
    QString escaped = text;
    escaped.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    escaped.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    escaped.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    // Quotes are escaped as well, because the result is also placed inside quoted attribute
    // values.
    escaped.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    escaped.replace(QLatin1Char('\''), QLatin1String("&apos;"));
    return escaped;
}

QString WindowsPrayerNotificationService::toastXml(const ToastXmlArgs &args)
{
    QString actions;
    // Adds one button. The argument is escaped like the label, and the XML reader on the receiving
    // side restores the original text.
    const auto action = [&actions](const QString &label, const QString &argument) {
        actions += QStringLiteral("<action content=\"") + _escapeXml(label) + QStringLiteral("\" arguments=\"") +
                   _escapeXml(argument) + QStringLiteral("\" activationType=\"foreground\"/>");
    };
    // The snooze button comes first, and the sinks receive the buttons in this order.
    if (args.snoozeKey)
        action(QStringLiteral("Remind me in 10 min"), kSnoozeArgument + *args.snoozeKey);
    if (args.openAction)
        action(QStringLiteral("Open Miqvera"), QStringLiteral("open"));

    QString xml = QStringLiteral("<toast");
    if (args.reminderScenario && !actions.isEmpty())
        xml += QStringLiteral(" scenario=\"reminder\"");
    xml += QStringLiteral("><visual><binding template=\"ToastGeneric\">");
    if (args.logoUri)
        xml += QStringLiteral("<image placement=\"appLogoOverride\" hint-crop=\"circle\" src=\"") +
               _escapeXml(*args.logoUri) + QStringLiteral("\"/>");
    // DbusToastSink tells title from body by position, so these two stay in this order; the
    // attribution is recognised by its placement.
    xml += QStringLiteral("<text>") + _escapeXml(args.title) + QStringLiteral("</text><text>") + _escapeXml(args.body) +
           QStringLiteral("</text>");
    if (args.attribution)
        xml += QStringLiteral("<text placement=\"attribution\">") + _escapeXml(*args.attribution) +
               QStringLiteral("</text>");
    xml += QStringLiteral("</binding></visual>");
    // An empty actions element is not written.
    if (!actions.isEmpty())
        xml += QStringLiteral("<actions>") + actions + QStringLiteral("</actions>");
    // Without an audio element Windows plays its default sound.
    if (args.sound == WindowsAlertSound::silent || (args.prayerAlert && args.sound == WindowsAlertSound::shortAzan))
        xml += QStringLiteral("<audio silent=\"true\"/>");
    xml += QStringLiteral("</toast>");
    return xml;
}
