/*
 * Turns the reminder controls of the Preferences page into service calls, and supplies the rows,
 * chips and sound segments they show. Each invokable hands a coroutine to spawnGuarded() with a
 * failure text; the coroutine builds a PreferencesModel::Action and awaits it through run(), which
 * passes it to the page. An action's operation talks to the alert settings, the stored preferences
 * or the today service, and its store step writes the new value or a status text to the page. The
 * switch states shown are read back from the page, not kept here.
 */
#include "preferences_reminder_actions.h"

#include <stdexcept>

#include "preferences/preferences.h"
#include "utils/guarded.h"
#include "utils/prayer_utils.h"

namespace {

struct ReminderText {
    const char *key;
    const char *title;
    const char *subtitle;
};

// The one list of reminder keys: reminderRows() shows them in this order and isReminderKey()
// accepts no others, so an entry added here extends both.
const ReminderText kReminders[] = {
    {"notif_sunnah_reminder_enabled", "After prayer", "Ask whether you have prayed, 20 minutes after each prayer"},
    {"notif_qadha_30m_enabled", "30-minute warning", "Remind you before the current prayer window closes"},
    {"notif_qadha_10m_enabled", "10-minute warning", "A final reminder before the current prayer window closes"},
    {"notif_midnight_warning_enabled", "Islamic midnight", "Remind you before the Isha window reaches Islamic midnight"},
};


// Entries must convert to QLatin1String. The match is exact and case-sensitive: "dhuhr" does not
// match "Dhuhr".
template <typename List>
bool listed(const List &list, const QString &value)
{
    for (const auto &entry : list) {
        if (value == QLatin1String(entry))
            return true;
    }
    return false;
}

// The key comes from the view and is used directly as a preference key, so _toggleReminder()
// refuses whatever this does not find.
bool isReminderKey(const QString &key)
{
    for (const ReminderText &reminder : kReminders) {
        if (key == QLatin1String(reminder.key))
            return true;
    }
    return false;
}

} // namespace

PreferencesReminderActions::PreferencesReminderActions(QObject *parent)
    : PreferencesReminderActions(Services{PrayerAlertSettings::process(), PreferencesToday::process()}, parent)
{
}

PreferencesReminderActions::PreferencesReminderActions(Services services, QObject *parent)
    : QObject(parent), m_services(std::move(services))
{
}

void PreferencesReminderActions::setPage(PreferencesModel *page)
{
    // Rows and chips read the page, so changed() has to follow a new page or the view would keep
    // the old switches; nothing is emitted when followPage() returns false.
    if (followPage(this, m_page, page))
        emit changed();
}

QList<ReminderSwitchRow> PreferencesReminderActions::reminderRows() const
{
    QList<ReminderSwitchRow> rows;
    for (const ReminderText &reminder : kReminders) {
        const QString key = QString::fromLatin1(reminder.key);
        // A key the page's map does not hold shows as on, and so does each row while there is no
        // page.
        rows.append({key, QString::fromUtf8(reminder.title), QString::fromUtf8(reminder.subtitle),
                     m_page ? m_page->reminderSwitches().value(key, true).toBool() : true});
    }
    return rows;
}

QList<PrayerAlertChip> PreferencesReminderActions::prayerChips() const
{
    QList<PrayerAlertChip> chips;
    for (const char *prayer : kFivePrayerNames) {
        const QString name = QString::fromLatin1(prayer);
        // Only the label differs for Dhuhr. The name stays "Dhuhr", because togglePrayerAlert()
        // gets it back and looks it up in kFivePrayerNames.
        chips.append({name, name == QLatin1String("Dhuhr") ? QStringLiteral("Dhuhr / Jummah") : name,
                      m_page ? m_page->prayerAlerts().value(name, true).toBool() : true});
    }
    return chips;
}

QVariantList PreferencesReminderActions::soundSegments() const
{
    QVariantList segments;
    const std::pair<WindowsAlertSound, const char *> sounds[] = {
        {WindowsAlertSound::system, "Windows sound"},
        {WindowsAlertSound::shortAzan, "Short Azan"},
        {WindowsAlertSound::silent, "Silent"},
    };
    // The value is the id that _changeAlertSound() later parses back with
    // windowsAlertSoundFromName(), so the view handles strings and not the enum.
    for (const auto &[sound, label] : sounds)
        segments.append(QVariantMap{{QStringLiteral("value"), windowsAlertSoundName(sound)},
                                    {QStringLiteral("label"), QString::fromLatin1(label)}});
    return segments;
}

QList<WindowsPrayerAlert> PreferencesReminderActions::_currentWindowsAlerts() const
{
    return m_services.today->currentAlerts();
}

// Returns before the change is done, as the other invokables here do; the work goes on in the
// spawned coroutine.
void PreferencesReminderActions::toggleNotifications(bool on)
{
    spawnGuarded(QStringLiteral("Could not change notifications"), _toggleNotifications(on));
}

void PreferencesReminderActions::toggleReminder(const QString &key, bool on)
{
    spawnGuarded(QStringLiteral("Could not change that reminder"), _toggleReminder(key, on));
}

void PreferencesReminderActions::togglePrayerAlert(const QString &name, bool on)
{
    spawnGuarded(QStringLiteral("Could not change a prayer alert"), _togglePrayerAlert(name, on));
}

void PreferencesReminderActions::changeAlertSound(const QString &sound)
{
    spawnGuarded(QStringLiteral("Could not change the alert sound"), _changeAlertSound(sound));
}

void PreferencesReminderActions::sendTestAlert()
{
    spawnGuarded(QStringLiteral("Could not send the test alert"), _sendTestAlert());
}

QCoro::Task<> PreferencesReminderActions::run(PreferencesModel::Action action)
{
    QPointer<PreferencesModel> page = m_page;
    // A page destroyed earlier reads as null through the QPointer. The action is then dropped and
    // its operation never runs, so no service is called.
    if (!page)
        co_return;
    auto running = page->run(std::move(action));
    co_await running;
}

QCoro::Task<> PreferencesReminderActions::_toggleNotifications(bool on)
{
    QPointer<PreferencesModel> page = m_page;
    const Services services = m_services;
    // Taken once, before the action runs: the emptiness test and setEnabled() then see the same
    // list even if the day is reloaded in between.
    const QList<WindowsPrayerAlert> alerts = _currentWindowsAlerts();
    PreferencesModel::Action action;
    action.failureText = QStringLiteral("Could not change notifications. Please try again.");
    action.clearsMessage = true;
    // Captures copies and not this, so the operation does not depend on this object while it
    // waits.
    action.operation = [page, services, alerts, on]() -> QCoro::Task<bool> {
        // Turning on needs at least one alert to arm, turning off does not. With an empty list, on
        // = true shows the status text and stops, while on = false still reaches setEnabled().
        if (on && alerts.isEmpty()) {
            if (page)
                page->status(QStringLiteral("Choose a city and load prayer times first."), true);
            co_return false;
        }
        auto setting = services.alerts->setEnabled(on, alerts);
        co_await setting;
        // The full plan (both days and the reminders) replaces the bare
        // alerts just armed, whether or not the page is still open.
        if (on) {
            auto refreshing = services.today->refreshNotifications();
            co_await refreshing;
        }
        co_return true;
    };
    action.store = [page, on]() { page->setAlertsOn(on); };
    auto running = run(std::move(action));
    co_await running;
}

// The key is taken by value because the coroutine can outlive the caller's string; a reference
// could dangle after the first suspension. The same holds for the name and the sound below.
QCoro::Task<> PreferencesReminderActions::_toggleReminder(QString key, bool on)
{
    if (!isReminderKey(key))
        co_return;
    QPointer<PreferencesModel> page = m_page;
    const Services services = m_services;
    PreferencesModel::Action action;
    action.failureText = QStringLiteral("Could not change that reminder. Please try again.");
    action.operation = [services, key, on]() -> QCoro::Task<bool> {
        Preferences *preferences = Preferences::shared();
        // A missing Preferences object and a refused write both throw, so the refresh below runs
        // only once the new value is stored.
        if (!preferences || !preferences->setBool(key, on))
            throw std::runtime_error("the reminder switch could not be stored");
        auto refreshing = services.today->refreshNotifications();
        co_await refreshing;
        co_return true;
    };
    action.store = [page, key, on]() { page->setReminderSwitch(key, on); };
    auto running = run(std::move(action));
    co_await running;
}

QCoro::Task<> PreferencesReminderActions::_togglePrayerAlert(QString name, bool on)
{
    // A name outside the five prayers ends here without a message, before the page or a service is
    // touched.
    if (!listed(kFivePrayerNames, name))
        co_return;
    QPointer<PreferencesModel> page = m_page;
    const Services services = m_services;
    const QList<WindowsPrayerAlert> alerts = _currentWindowsAlerts();
    PreferencesModel::Action action;
    action.failureText = QStringLiteral("Could not change the ") + name + QStringLiteral(" alert. Please try again.");
    action.operation = [services, name, on, alerts]() -> QCoro::Task<bool> {
        // The prayer's own setting is awaited first, then the refresh, so the new plan is made
        // after the choice has been applied.
        auto setting = services.alerts->setPrayerEnabled(name, on, alerts);
        co_await setting;
        auto refreshing = services.today->refreshNotifications();
        co_await refreshing;
        co_return true;
    };
    action.store = [page, name, on]() { page->setPrayerAlert(name, on); };
    auto running = run(std::move(action));
    co_await running;
}

QCoro::Task<> PreferencesReminderActions::_changeAlertSound(QString sound)
{
    // An id that names no sound gives an empty optional and the request is ignored; past this
    // check, dereferencing chosen in the operation is valid.
    const std::optional<WindowsAlertSound> chosen = windowsAlertSoundFromName(sound);
    if (!chosen)
        co_return;
    QPointer<PreferencesModel> page = m_page;
    const Services services = m_services;
    PreferencesModel::Action action;
    action.failureText = QStringLiteral("Could not change the alert sound. Please try again.");
    action.operation = [services, chosen]() -> QCoro::Task<bool> {
        // Unlike a prayer or reminder toggle, this does not refresh the notifications afterwards.
        auto setting = services.alerts->setSound(*chosen);
        co_await setting;
        co_return true;
    };
    action.store = [page, sound]() { page->setAlertSound(sound); };
    auto running = run(std::move(action));
    co_await running;
}

QCoro::Task<> PreferencesReminderActions::_sendTestAlert()
{
    QPointer<PreferencesModel> page = m_page;
    const Services services = m_services;
    PreferencesModel::Action action;
    action.failureText = QStringLiteral("The test alert could not be sent.");
    // Said where it went: on this build the desktop's notification service.
    auto destination = std::make_shared<QString>();
    // The string is shared by pointer because the operation fills it in and the store step reads
    // it; a copy captured now would still be empty. If showTest() yields "X", the status reads
    // "Test alert sent to X."
    action.operation = [services, destination]() -> QCoro::Task<bool> {
        auto showing = services.alerts->showTest();
        *destination = co_await showing;
        co_return true;
    };
    action.store = [page, destination]() { page->status(QStringLiteral("Test alert sent to %1.").arg(*destination)); };
    auto running = run(std::move(action));
    co_await running;
}

#include "moc_preferences_reminder_actions.cpp"
