/*
 * Backs the streak settings page: it shows a snapshot of the stored settings and, on each change,
 * writes the new value and reads everything back. A public toggle spawns a static coroutine that
 * stores the value, awaits reload() and then runs the effects that belong to that setting, such as
 * a toast, a refresh of home or a new notification plan. These coroutines carry a QPointer, the
 * locator and, where needed, a copy of the services, so a change begun on the page is carried
 * through after the page closes. Only the steps that need the model itself depend on the pointer.
 */
#include "ui/features/tracking/view_models/streak_settings_model.h"

#include <QVariantMap>

#include "data/repositories/notification_settings_repository.h"
#include "data/repositories/prayer_window_repository.h"
#include "data/services/messages/toast_service.h"
#include "data/services/navigation_service.h"
#include "data/services/refresh_service.h"
#include "ui/core/navigation/phone_navigator.h"
#include "data/services/notifications/notification_service.h"
#include "data/services/user_profile_service.h"
#include "providers/desktop_theme_provider.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/core/root_providers.h"
#include "ui/core/user_action.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"

namespace {

// The two strictness strings are written to PrayerWindowRepository as well as compared here, so a
// changed spelling would no longer match levels already stored. kHome serves both as a refresh
// name and as a navigation target.
const QString kStrict = QStringLiteral("strict");
const QString kFlexible = QStringLiteral("flexible");
const QString kHome = QStringLiteral("home");
const IconData kCheckCircle{0xE86C, std::nullopt, std::nullopt};
const IconData kInfo{0xE88E, std::nullopt, std::nullopt};
const QColor kCycleGreen(0xFF2E7D32);

QVariantMap option(const QString &value, const char *label, const char *subtitle, const char *icon)
{
    return {{QStringLiteral("value"), value},
            {QStringLiteral("label"), QString::fromUtf8(label)},
            {QStringLiteral("subtitle"), QString::fromUtf8(subtitle)},
            {QStringLiteral("icon"), QString::fromUtf8(icon)}};
}

// Only what this page uses: the hub's own defaults also reach for services
// (permissions, the backend) this page has no need of.
SettingsServices pageServices()
{
    // Sets the three members this model calls; the others keep their SettingsServices defaults.
    // Code here that comes to need another one must set it in this function.
    SettingsServices services;
    services.push = [](QString route, QVariantMap args) {
        return PhoneNavigator::instance().push(std::move(route), std::move(args));
    };
    services.triggerRefresh = [](const QString &name) { RefreshService::instance().triggerRefresh(name); };
    services.toast = [](const QString &message, const QColor &color, const IconData &icon) {
        ToastService::instance().show(message, color, icon);
    };
    return services;
}

} // namespace

StreakSettingsModel::StreakSettingsModel(QObject *parent)
    : StreakSettingsModel(&sl, pageServices(), parent)
{
}

StreakSettingsModel::StreakSettingsModel(ServiceLocator *locator, SettingsServices services, QObject *parent)
    : QObject(parent), m_locator(locator), m_services(std::move(services))
{
    // Reading begins during construction, and m_values keeps its initial contents until reload()
    // replaces them. The locator is held as a raw pointer and must outlive the model and the
    // coroutines it has spawned.
    spawnGuarded(QStringLiteral("streak settings load"), reload(QPointer(this), m_locator));
}

// Each value is one of the strings strictnessOf() knows, so a chosen option's value can be passed
// to updatePrayerStrictness() as it is.
QVariantList StreakSettingsModel::strictnessOptions()
{
    return {option(kStrict, "Strict Mode", "Only within prayer time windows (Default)", "lock_clock"),
            option(kFlexible, "Flexible Mode", "Warnings shown, but marking allowed", "warning_amber")};
}

QString StreakSettingsModel::infoText() const
{
    if (m_values.strictness == kFlexible)
        return QStringLiteral("You'll see warnings when marking prayers outside their time windows, but marking is "
                              "still allowed. Isha can be marked after midnight (attributed to previous day). Grace "
                              "period notifications enabled.");
    if (m_values.strictness == kStrict)
        return QStringLiteral("Prayers can only be marked during their designated time windows (e.g., Fajr: "
                              "Fajr–Sunrise, Isha: Isha–Midnight). Isha cannot be marked after midnight. Grace "
                              "period notifications enabled.");
    // Reached when the level is neither of the two known strings; the text then makes no statement
    // about Isha after midnight or grace periods.
    return QStringLiteral("Prayers can only be marked during their designated time windows.");
}

QVariantList StreakSettingsModel::warnings() const
{
    // The texts are decoded as UTF-8 because one subtitle contains an en dash, which Latin-1
    // decoding would garble.
    const auto row = [](const char *key, const char *title, const char *subtitle, bool value) {
        return QVariantMap{{QStringLiteral("key"), QString::fromUtf8(key)},
                           {QStringLiteral("title"), QString::fromUtf8(title)},
                           {QStringLiteral("subtitle"), QString::fromUtf8(subtitle)},
                           {QStringLiteral("value"), value}};
    };
    // The keys are a contract with warningOf(), which compares them as plain strings. A key
    // renamed here alone would make its switch store nothing.
    return {row("sunnah", "Sunnah Reminder", "\"Have you prayed?\" – 20 min after azan", m_values.sunnahReminder),
            row("qadha30", "30-min Qadha Warning", "Warns before prayer becomes Qadha", m_values.qadha30),
            row("qadha10", "10-min Qadha Warning", "Final warning before prayer becomes Qadha", m_values.qadha10),
            row("midnight", "Islamic Midnight Warning", "Warns before Isha becomes Qadha at Islamic midnight",
                m_values.midnightWarning)};
}

QColor StreakSettingsModel::primary() const
{
    // Falls back to the default theme colours when no RootProviders is current, so a toast always
    // has a colour.
    if (RootProviders *providers = RootProviders::current())
        return providers->themeProvider()->colors().primary;
    return AppThemeColors().primary;
}

// Static and without access to the model, so it can run on after the page closes. The local shared
// pointers keep the profile and notification settings alive across the awaits. The four warnings
// are read one after another, so a write landing in between may show in a later field and not in
// an earlier one. An exception leaves the shown values as they were.
QCoro::Task<StreakSettingsModel::Values> StreakSettingsModel::readValues(ServiceLocator *locator)
{
    const std::shared_ptr<UserProfileService> profile = locator->get<UserProfileService>();
    const std::shared_ptr<NotificationSettingsRepository> notifications = locator->get<NotificationSettingsRepository>();
    Values values;
    values.isFemale = profile->isFemale();
    values.cycleTracking = profile->isCycleTrackingEnabled();
    values.streakTracking = profile->isStreakTrackingEnabled();
    values.strictness = locator->get<PrayerWindowRepository>()->getStrictnessLevel();
    QCoro::Task<bool> sunnah = notifications->isSunnahReminderEnabled();
    values.sunnahReminder = co_await std::move(sunnah);
    QCoro::Task<bool> qadha30 = notifications->isQadha30mWarningEnabled();
    values.qadha30 = co_await std::move(qadha30);
    QCoro::Task<bool> qadha10 = notifications->isQadha10mWarningEnabled();
    values.qadha10 = co_await std::move(qadha10);
    QCoro::Task<bool> midnight = notifications->isMidnightWarningEnabled();
    values.midnightWarning = co_await std::move(midnight);
    const Values read = values;
    co_return read;
}

QCoro::Task<> StreakSettingsModel::reload(QPointer<StreakSettingsModel> self, ServiceLocator *locator)
{
    QCoro::Task<Values> read = readValues(locator);
    const Values values = co_await std::move(read);
    // The page may have closed during the await, so the pointer is tested before any member is
    // touched.
    if (!self)
        co_return;
    // The whole snapshot is replaced before the signal, so handlers read the new values. When
    // reloads overlap, the one that ends last decides what is shown.
    self->m_values = values;
    emit self->changed();
}

QCoro::Task<> StreakSettingsModel::loadAll() { return reload(QPointer(this), m_locator); }

QCoro::Task<> StreakSettingsModel::streakOf(QPointer<StreakSettingsModel> self, ServiceLocator *locator,
                                            SettingsServices services, bool value)
{
    // Stored before the reload, so the snapshot read next already contains the new value.
    locator->get<UserProfileService>()->setStreakTrackingEnabled(value);
    QCoro::Task<> again = reload(self, locator);
    co_await std::move(again);
    // Raised after the write, so whoever answers by reading the setting finds the new one. It does
    // not depend on the page still being open.
    services.triggerRefresh(kHome);
    // The toast takes its colour from the model and is skipped once the page is gone; the planning
    // and navigation below still happen.
    if (self) {
        if (value)
            services.toast(QStringLiteral("Streak tracking enabled"), self->primary(), kCheckCircle);
        else
            services.toast(QStringLiteral("Streak tracking disabled"), self->primary(), kInfo);
    }
    // Awaited before the navigation request, so home is asked for once planning has ended. If
    // planning throws, the request is not made.
    QCoro::Task<> plan = locator->get<NotificationService>()->schedulePrayers(true);
    co_await std::move(plan);
    NavigationService::requestNavigation(kHome);
}

QCoro::Task<> StreakSettingsModel::cycleOf(QPointer<StreakSettingsModel> self, ServiceLocator *locator,
                                           SettingsServices services, bool value)
{
    locator->get<UserProfileService>()->setCycleTrackingEnabled(value);
    QCoro::Task<> again = reload(self, locator);
    co_await std::move(again);
    // Only switching on is announced; switching off stores and reloads silently. Unlike the streak
    // switch, this one neither refreshes home, replans notifications nor navigates.
    if (value && self)
        services.toast(QStringLiteral("Cycle tracking enabled. Streak freezes during cycle."), kCycleGreen,
                       kCheckCircle);
}

QCoro::Task<> StreakSettingsModel::strictnessOf(QPointer<StreakSettingsModel> self, ServiceLocator *locator,
                                                SettingsServices services, QString value)
{
    locator->get<PrayerWindowRepository>()->setStrictnessLevel(value);
    QCoro::Task<> again = reload(self, locator);
    co_await std::move(again);
    services.triggerRefresh(kHome);
    // Everything left is the toast, which needs the model for its colour, so a closed page ends
    // the work here.
    if (!self)
        co_return;
    // This general message remains for a level that is neither flexible nor strict; such a value
    // has been stored all the same.
    QString message = QStringLiteral("Prayer time strictness updated");
    if (value == kFlexible)
        message = QStringLiteral("Flexible mode - warnings shown but marking allowed");
    else if (value == kStrict)
        message = QStringLiteral("Strict mode - prayers only within time windows");
    services.toast(message, self->primary(), kInfo);
}

QCoro::Task<> StreakSettingsModel::warningOf(QPointer<StreakSettingsModel> self, ServiceLocator *locator, QString key,
                                             bool value)
{
    const std::shared_ptr<NotificationSettingsRepository> settings = locator->get<NotificationSettingsRepository>();
    // Stays empty when the key matches none of the four, and then nothing is written or awaited.
    // The reload and the replanning below run either way.
    std::optional<QCoro::Task<>> write;
    if (key == QLatin1String("sunnah"))
        write = settings->setSunnahReminderEnabled(value);
    else if (key == QLatin1String("qadha30"))
        write = settings->setQadha30mWarningEnabled(value);
    else if (key == QLatin1String("qadha10"))
        write = settings->setQadha10mWarningEnabled(value);
    else if (key == QLatin1String("midnight"))
        write = settings->setMidnightWarningEnabled(value);
    if (write)
        co_await std::move(*write);
    QCoro::Task<> again = reload(self, locator);
    co_await std::move(again);
    // Replanning follows the awaited write, so the plan is made with the new switch already
    // stored. If the write throws, neither the reload nor the plan is reached.
    QCoro::Task<> plan = locator->get<NotificationService>()->schedulePrayers(true);
    co_await std::move(plan);
}

void StreakSettingsModel::toggleStreakTracking(bool value)
{
    // Returns without waiting for the outcome; the new state reaches the page through changed()
    // when reload() ends. The coroutine gets its own copy of the services because it may outlive
    // this model.
    user_action::spawn(QStringLiteral("streak tracking switch"), streakOf(QPointer(this), m_locator, m_services, value));
}

void StreakSettingsModel::toggleCycleTracking(bool value)
{
    user_action::spawn(QStringLiteral("cycle tracking switch"), cycleOf(QPointer(this), m_locator, m_services, value));
}

// The argument is a reference that may not outlast this call, but strictnessOf() takes its string
// by value, so the coroutine frame owns a copy across its suspensions.
void StreakSettingsModel::updatePrayerStrictness(const QString &value)
{
    user_action::spawn(QStringLiteral("prayer strictness"), strictnessOf(QPointer(this), m_locator, m_services, value));
}

void StreakSettingsModel::toggleWarning(const QString &key, bool value)
{
    user_action::spawn(QStringLiteral("warning switch"), warningOf(QPointer(this), m_locator, key, value));
}

void StreakSettingsModel::openCycleManagement()
{
    // Services without a push function make this a no-op, since calling an empty function would
    // throw.
    if (!m_services.push)
        return;
    // The services are a parameter and not a capture, so they live in the coroutine frame after
    // this temporary lambda is gone. The answer of the opened page is dropped; awaiting it lets a
    // failure surface inside the spawned task.
    user_action::spawn(QStringLiteral("open cycle page"), [](SettingsServices services) -> QCoro::Task<> {
        QCoro::Task<SettingsServices::Answer> opened = services.push(QStringLiteral("CycleManagementScreen"), {});
        co_await std::move(opened);
    }(m_services));
}

MIQVERA_PHONE_ROUTE(Page, "StreakSettingsScreen", "qrc:/Miqvera/ui/features/tracking/views/StreakSettingsScreen.qml")

#include "moc_streak_settings_model.cpp"
