/*
 * Feeds the settings page and carries out its taps. Construction starts the loads of the account,
 * the place, the permissions and the founding-member mark, and the account is read again on each
 * authStateChanged. A tap starts a coroutine that opens a page or sheet, or requests a permission,
 * and waits; the account or the place is then reloaded from its source if the answer calls for it.
 * The model may be destroyed during such a wait, so the coroutines that use it afterwards hold a
 * QPointer and check it first.
 */
#include "ui/features/settings/view_models/settings_model.h"

#include <QJsonObject>
#include <QPointer>

#include "backend/backend_client.h"
#include "data/repositories/permission_repository.h"
#include "data/services/auth/auth_service.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/core/user_action.h"
#include "utils/guarded.h"
#include "utils/shared_stores.h"
#include "utils/timer_driver.h"

namespace {

const QColor kSuccessGreen = QColor::fromRgba(0xFF2E7D32);
// The check-circle glyph of the icon font.
const IconData kCheckCircle{0xE86C, std::nullopt, std::nullopt};

const QString kLocationKey = QStringLiteral("location");
const QString kUserScreen = QStringLiteral("UserScreen");
const QString kSignInSheet = QStringLiteral("SignInSheet");
const QString kMessageArg = QStringLiteral("message");
const QString kSignInMessage = QStringLiteral("Sign in to sync your data and access all features.");
const QString kCityPicker = QStringLiteral("CitySelectionScreen");
const QString kFromSettingsArg = QStringLiteral("isFromSettings");

// One row of a section. The location row has both nulls: sections() fills its subtitle from
// locationText(), and openRow() handles its key before looking for a route.
struct Row {
    const char *key;
    const char *title;
    const char *icon;
    const char *subtitle; // null: the stored place
    const char *route;    // null: the row has its own way
};

struct Section {
    const char *title;
    const char *arabic;
    // The list does not own its rows. They last because kSections is initialised in place at
    // namespace scope; a Section built inside a function would lose them when that function ends.
    std::initializer_list<Row> rows;
};

// Page order. A row with a route needs nothing beyond its entry here, while one without needs its
// own branch in openRow(), or a tap on it does nothing. Keys must be unique, as openRow() takes
// the first match.
const Section kSections[] = {
    {"Widgets",
     "أدوات",
     {{"widgets", "Available Widgets", "widgets", "View all available home screen widgets", "WidgetDisplayScreen"}}},
    {"Prayer",
     "صلاة",
     {{"location", "Location", "location_on", nullptr, nullptr},
      {"notifications", "Notification Sounds", "notifications", "Choose azan, default tone, or off per prayer",
       "NotificationSettingsScreen"},
      {"streak", "Streak & Tracking", "local_fire_department", "Streak, prayer strictness, warning notifications",
       "StreakSettingsScreen"},
      {"iqamah", "Iqamah Settings", "mosque", "Set iqamah times and show countdown on home screen",
       "IqamahSettingsScreen"}}},
    {"App",
     "التطبيق",
     {{"appearance", "Appearance", "palette", "Themes, display mode, and font size", "AppearanceSettingsScreen"},
      {"about", "About", "info", "App version and information", "AboutScreen"}}},
};

// A metadata value that is not a text counts as absent.
std::optional<QString> textOf(const QJsonObject &metadata, const char *key)
{
    const QJsonValue value = metadata.value(QLatin1String(key));
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

// Holds for a bool that is true and nothing else. The type is checked first because
// QVariant::toBool() would also turn numbers and texts into a bool.
bool isTrue(const SettingsServices::Answer &answer) { return answer && answer->typeId() == QMetaType::Bool && answer->toBool(); }

} // namespace

SettingsModel::SettingsModel(QObject *parent) : SettingsModel(SettingsServices::defaults(), parent) {}

SettingsModel::SettingsModel(SettingsServices services, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_permissions(new PermissionStatusListModel(this))
{
    // The four loads run side by side; each writes only its own fields.
    loadUserData();
    loadLocation();
    // The two loads above are done at this point. These two may still be waiting when the
    // constructor returns, and until they finish the page shows the defaults: nothing granted, no
    // founding member.
    spawnGuarded(QStringLiteral("settings: permission status"), loadPermissionStatus());
    spawnGuarded(QStringLiteral("settings: founding member"), loadFoundingMemberStatus());
    if (m_services.backend)
        connect(m_services.backend, &BackendClient::authStateChanged, this, [this]() { loadUserData(); });
}

SettingsModel::~SettingsModel() = default;

bool SettingsModel::accountsAvailable() const { return m_services.backend && m_services.backend->isInitialized(); }

QString SettingsModel::nameLine() const
{
    if (!m_signedIn)
        return accountsAvailable() ? QStringLiteral("Sign In") : QStringLiteral("Not signed in");
    // The fallback for an account whose metadata has neither full_name nor name as a text.
    return m_displayName.value_or(QStringLiteral("Miqvera User"));
}

QString SettingsModel::secondLine() const
{
    if (m_signedIn)
        return m_email;
    // A build without a backend has nothing to sign in to: the row says so
    // rather than inviting a sign-in that cannot happen.
    return accountsAvailable() ? QStringLiteral("Sign in to sync your data") : AuthService::accountsUnavailableMessage();
}

// Built anew on each read, so the location row carries the current place once loadLocation() has
// emitted changed. The route stays out of the map; a tap sends back the key and openRow() looks
// the route up.
QVariantList SettingsModel::sections() const
{
    QVariantList sections;
    for (const Section &section : kSections) {
        QVariantList rows;
        for (const Row &row : section.rows) {
            rows.append(QVariantMap{
                {QStringLiteral("key"), QString::fromUtf8(row.key)},
                {QStringLiteral("title"), QString::fromUtf8(row.title)},
                {QStringLiteral("icon"), QString::fromUtf8(row.icon)},
                {QStringLiteral("subtitle"), row.subtitle ? QString::fromUtf8(row.subtitle) : locationText()},
            });
        }
        sections.append(QVariantMap{{QStringLiteral("title"), QString::fromUtf8(section.title)},
                                    {QStringLiteral("arabic"), QString::fromUtf8(section.arabic)},
                                    {QStringLiteral("rows"), rows}});
    }
    return sections;
}

void SettingsModel::setScrollOffset(qreal offset)
{
    // Scrolling reports many offsets, but only crossing kBackToTopOffset changes the page. Going
    // from 150 to 260 signals once and from 260 to 400 not at all; exactly 200 still counts as
    // hidden.
    const bool wasVisible = backToTopVisible();
    m_scrollOffset = offset;
    if (backToTopVisible() != wasVisible)
        emit scrollChanged();
}

void SettingsModel::loadUserData()
{
    const std::optional<BackendUser> user = m_services.backend ? m_services.backend->currentUser() : std::nullopt;
    // Every account field is reset before any is filled, so after a sign-out or a change of
    // account nothing of the former user remains.
    m_signedIn = user.has_value();
    m_displayName.reset();
    m_email.clear();
    m_avatarUrl.clear();
    if (user) {
        const QJsonObject &metadata = user->userMetadata;
        // full_name goes before name, and below avatar_url goes before picture. With neither
        // picture key the address stays empty.
        m_displayName = textOf(metadata, "full_name");
        if (!m_displayName)
            m_displayName = textOf(metadata, "name");
        m_email = user->email;
        m_avatarUrl = textOf(metadata, "avatar_url").value_or(textOf(metadata, "picture").value_or(QString()));
    }
    emit changed();
}

void SettingsModel::loadLocation()
{
    runGuarded(QStringLiteral("settings: location"), [this]() {
        const Preferences &preferences = sharedPreferences();
        // Each value has its own default, so with nothing stored the row reads "Colombo, Sri
        // Lanka".
        m_city = preferences.getString(QStringLiteral("user_city")).value_or(kDefaultCity);
        m_country = preferences.getString(QStringLiteral("user_country")).value_or(kDefaultCountry);
        emit changed();
    });
}

QCoro::Task<> SettingsModel::loadPermissionStatus()
{
    QPointer<SettingsModel> self(this);
    // An own share in the repository keeps it alive through the wait, even if the model and its
    // services are destroyed meanwhile.
    const std::shared_ptr<PermissionRepository> repository = m_services.permissions;
    if (!repository)
        co_return;
    const OrderedVariantMap status = co_await repository->checkPhonePermissions();
    if (!self)
        co_return;
    QHash<QString, bool> granted;
    for (const auto &entry : status)
        granted.insert(entry.first, entry.second.toBool());
    // The map is replaced as a whole, so a key the check leaves out turns to not granted.
    self->m_permissions->replaceAll(granted);
}

QCoro::Task<> SettingsModel::loadFoundingMemberStatus()
{
    QPointer<SettingsModel> self(this);
    if (!m_services.fetchFoundingMemberStatus)
        co_return;
    const bool founding = co_await m_services.fetchFoundingMemberStatus();
    // The field starts as false, so an answer of false on the first load changes nothing and sends
    // no signal.
    if (!self || self->m_foundingMember == founding)
        co_return;
    self->m_foundingMember = founding;
    emit self->changed();
}

void SettingsModel::openProfile()
{
    if (m_signedIn)
        user_action::spawn(QStringLiteral("settings: account"), openUserScreen());
    else
        user_action::spawn(QStringLiteral("settings: sign-in"), showSignInSheet());
}

QCoro::Task<> SettingsModel::openUserScreen()
{
    QPointer<SettingsModel> self(this);
    // The account is reloaded on true and also when no answer came, since that does not rule out a
    // change. Another answer, such as false, leaves the row as it is.
    const SettingsServices::Answer answer = co_await m_services.push(kUserScreen, {});
    // Signing out there may have changed who is signed in.
    if (self && (!answer || isTrue(answer)))
        self->loadUserData();
}

QCoro::Task<> SettingsModel::showSignInSheet()
{
    QPointer<SettingsModel> self(this);
    // Built before the wait: GCC cannot keep a literal's array across it.
    QVariantMap args{{kMessageArg, kSignInMessage}};
    const SettingsServices::Answer answer = co_await m_services.showSheet(kSignInSheet, std::move(args));
    // Here a missing answer counts as no sign-in, unlike in openUserScreen(): the toast below must
    // not claim a success nobody reported.
    if (!self || !isTrue(answer))
        co_return;
    // Read directly, without relying on authStateChanged, so the account row is up to date before
    // the toast is shown.
    self->loadUserData();
    self->m_services.toast(QStringLiteral("Signed in successfully!"), kSuccessGreen, kCheckCircle);
}

QCoro::Task<> SettingsModel::changeLocation()
{
    QPointer<SettingsModel> self(this);
    QVariantMap args{{kFromSettingsArg, true}};
    const SettingsServices::Answer answer = co_await m_services.push(kCityPicker, std::move(args));
    if (!self || !isTrue(answer))
        co_return;
    // The answer is a bare true and carries no place, so city and country are read back from the
    // preferences.
    self->loadLocation();
    self->m_services.triggerRefresh(QStringLiteral("home"));
}

// The route is taken by value so that the coroutine's frame owns the text; openRow() passes a
// temporary.
QCoro::Task<> SettingsModel::openPage(QString route)
{
    // The pages answer nothing the hub reads.
    co_await m_services.push(std::move(route), {});
}

void SettingsModel::openRow(const QString &key)
{
    // Must come before the search: the location row has no route, so the loop would pass over it.
    if (key == kLocationKey) {
        user_action::spawn(QStringLiteral("settings: location"), changeLocation());
        return;
    }
    for (const Section &section : kSections) {
        for (const Row &row : section.rows) {
            // A key that is unknown, or whose row has no route, matches nothing and the tap is
            // ignored.
            if (key == QLatin1String(row.key) && row.route) {
                user_action::spawn(QStringLiteral("settings: ") + key, openPage(QString::fromUtf8(row.route)));
                return;
            }
        }
    }
}

// Turns a key into its one request. Without a repository, or for an unknown key, the answer is
// false, which requestPermissionNow() records as not granted. The keys repeat those of the
// permission card's table and must change together with them.
QCoro::Task<bool> SettingsModel::ask(QString key)
{
    const std::shared_ptr<PermissionRepository> repository = m_services.permissions;
    if (!repository)
        co_return false;
    if (key == QLatin1String("location"))
        co_return co_await repository->requestLocationPermission();
    if (key == QLatin1String("notification"))
        co_return co_await repository->requestNotificationPermission();
    if (key == QLatin1String("alarm"))
        co_return co_await repository->requestAlarmPermission();
    if (key == QLatin1String("battery_optimization"))
        co_return co_await repository->requestBatteryOptimizationPermission();
    if (key == QLatin1String("background_autostart"))
        co_return co_await repository->requestBackgroundAutostartPermission();
    if (key == QLatin1String("background_refresh"))
        co_return co_await repository->requestBackgroundRefreshPermission(m_services.timers);
    co_return false;
}

void SettingsModel::requestPermission(const QString &key)
{
    // A key from the screen that is not one of the card's asks nothing.
    if (!PermissionStatusListModel::keys().contains(key) || m_permissions->isGranted(key))
        return;
    // The coroutine gets its own copy of the key, as the caller's reference may not last through
    // the wait.
    user_action::spawn(QStringLiteral("settings: permission request"), requestPermissionNow(key));
}

QCoro::Task<> SettingsModel::requestPermissionNow(QString key)
{
    QPointer<SettingsModel> self(this);
    const bool granted = co_await ask(key);
    if (!self)
        co_return;
    // A refusal is recorded as well, which leaves the row tappable for another try; only a grant
    // brings a toast.
    self->m_permissions->set(key, granted);
    if (granted)
        self->m_services.toast(QStringLiteral("Permission granted"), kSuccessGreen, kCheckCircle);
}

void SettingsModel::requestAllMissingPermissions()
{
    user_action::spawn(QStringLiteral("settings: permission requests"), requestAllMissing());
}

QCoro::Task<> SettingsModel::requestAllMissing()
{
    QPointer<SettingsModel> self(this);
    // Fetched before the first wait, because the pause in the loop comes after one and must not
    // reach through a model that may be gone.
    TimerDriver *timers = m_services.timers;
    for (const QString &key : PermissionStatusListModel::keys()) {
        // Checked on every turn, since the model can be destroyed during the request or during the
        // pause that follows it.
        if (!self)
            co_return;
        // Looked up afresh on each turn, so a permission granted since the walk began is skipped,
        // without a request or a pause. With two of the six granted, four requests follow in the
        // card's order.
        if (self->m_permissions->isGranted(key))
            continue;
        // Waiting here lets one request finish and its result reach the card before the next
        // starts. A refusal does not end the walk.
        co_await self->requestPermissionNow(key);
        // The system's prompts come one after another, never together.
        if (timers)
            co_await delay(*timers, kRequestPause);
    }
}

MIQVERA_PHONE_ROUTE(Page, "SettingsScreen", "qrc:/Miqvera/ui/features/settings/views/SettingsScreen.qml")

#include "moc_settings_model.cpp"
