/*
 * Runs the travel screen: it loads the stored madhab and home, measures the distance from home and
 * words the verdict. User actions start coroutines that wait on the view model, then copy its
 * results into members and emit changed for the views. Each coroutine holds a QPointer to the
 * model and checks it after waiting, because the model may be destroyed meanwhile. The services
 * come in as a struct of functions and pointers, so another set can stand in for the defaults.
 */
#include "ui/features/travel/travel_mode_screen_model.h"

#include <QPointer>

#include <cmath>

#include "data/repositories/travel/travel_mode_repository.h"
#include "data/services/diagnostics/analytics_service.h"
#include "data/services/messages/toast_service.h"
#include "providers/desktop_theme_provider.h"
#include "ui/core/navigation/phone_navigator.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/core/root_providers.h"
#include "ui/core/user_action.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"
#include "utils/timer_driver.h"

MIQVERA_PHONE_ROUTE(Page, "TravelModeScreen", "qrc:/Miqvera/ui/features/travel/views/TravelModeScreen.qml")

namespace travel_screen_detail {

const IconData kMosqueIcon{0xEA12, std::nullopt, std::nullopt};
const IconData kCheckCircleIcon{0xE86C, std::nullopt, std::nullopt};
const IconData kLocationOffIcon{0xE0C7, std::nullopt, std::nullopt};
const IconData kErrorOutlineIcon{0xE001, std::nullopt, std::nullopt};

// The order here is the order of the choices on screen. A code added here also needs a name in
// madhabDisplayName, or the bare code is shown.
const QStringList kMadhabCodes{QStringLiteral("hanafi"), QStringLiteral("shafii"), QStringLiteral("maliki"),
                               QStringLiteral("hanbali")};

AppThemeColors paletteColors()
{
    // Without root providers the default-built colours are used, so callers get a palette either
    // way.
    if (RootProviders *providers = RootProviders::current())
        return providers->themeProvider()->colors();
    return AppThemeColors();
}

// A coordinate from the picker's answer, or nothing when it is not a finite number.
std::optional<double> coordinate(const QVariantMap &result, const QString &key)
{
    const QVariant value = result.value(key);
    bool ok = false;
    const double number = value.toDouble(&ok);
    // A missing key gives an invalid value and text like "abc" clears ok, but "nan" converts
    // without complaint, so the finite check is still needed.
    if (!value.isValid() || !ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

} // namespace travel_screen_detail


TravelModeServices TravelModeServices::defaults()
{
    TravelModeServices services;
    services.repository = sl.get<TravelModeRepository>();
    services.push = [](QString route, QVariantMap args) {
        return PhoneNavigator::instance().push(std::move(route), std::move(args));
    };
    services.toast = [](const QString &message, const QColor &color, const IconData &icon) {
        ToastService::instance().show(message, color, icon);
    };
    services.logDistanceChecked = [](bool eligible) { AnalyticsService::logTravelDistanceChecked(eligible); };
    // Colours are functions, so each toast asks for the palette of that moment instead of one kept
    // from construction.
    services.primaryColor = []() { return travel_screen_detail::paletteColors().primary; };
    services.errorColor = []() { return travel_screen_detail::paletteColors().error; };
    services.timers = &QtTimerDriver::instance();
    return services;
}

TravelModeScreenModel::TravelModeScreenModel(QObject *parent)
    : TravelModeScreenModel(TravelModeServices::defaults(), parent)
{
}

// The view model and the conversation are built from m_services, since the parameter has been
// moved from by then. Members initialise in the order the class declares them, so m_services must
// stay declared ahead of both.
TravelModeScreenModel::TravelModeScreenModel(TravelModeServices services, QObject *parent)
    : QObject(parent),
      m_services(std::move(services)),
      m_viewModel(m_services.repository),
      m_conversation(m_services.timers)
{
    spawnGuarded(QStringLiteral("travel mode: loading the stored choices"), load());
}

QString TravelModeScreenModel::madhabDisplayName(const QString &code)
{
    static const QHash<QString, QString> names{{QStringLiteral("hanafi"), QStringLiteral("Hanafi")},
                                               {QStringLiteral("shafii"), QStringLiteral("Shafi'i")},
                                               {QStringLiteral("maliki"), QStringLiteral("Maliki")},
                                               {QStringLiteral("hanbali"), QStringLiteral("Hanbali")}};
    // An unknown code is shown as it is.
    return names.value(code, code);
}

QVariantList TravelModeScreenModel::madhabOptions() const
{
    QVariantList options;
    for (const QString &code : travel_screen_detail::kMadhabCodes) {
        options << QVariantMap{{QStringLiteral("code"), code},
                               {QStringLiteral("name"), madhabDisplayName(code)},
                               {QStringLiteral("selected"), code == m_madhab}};
    }
    return options;
}

QString TravelModeScreenModel::homeLine() const
{
    return m_hasHome ? QStringLiteral("📍 ") + m_homeLabel : QStringLiteral("No home location set");
}

QString TravelModeScreenModel::homeLinkText() const
{
    return m_hasHome ? QStringLiteral("Change location") : QStringLiteral("Set home location");
}

bool TravelModeScreenModel::eligible() const
{
    // The distance is tested first, so the repository is asked only when there is one. The verdict
    // is worked out on each call and not stored, so it follows a change of madhab without a new
    // measurement.
    return m_distance && m_services.repository->checkQasrEligibility(m_madhab, *m_distance).eligible;
}

QString TravelModeScreenModel::verdictTitle() const
{
    if (!m_distance)
        return {};
    return eligible() ? QStringLiteral("Qasr Eligible ✅") : QStringLiteral("Not Eligible Yet");
}

QString TravelModeScreenModel::verdictLine() const
{
    if (!m_distance)
        return {};
    const TravelEligibility verdict = m_services.repository->checkQasrEligibility(m_madhab, *m_distance);
    // One decimal for the distance, none for the threshold: 120.46 and 81 read "120.5 km from home
    // · threshold: 81 km".
    return QString::number(*m_distance, 'f', 1) + QStringLiteral(" km from home · threshold: ") +
           QString::number(verdict.threshold, 'f', 0) + QStringLiteral(" km");
}

QCoro::Task<> TravelModeScreenModel::load()
{
    const QPointer<TravelModeScreenModel> self(this);
    auto read = m_viewModel.loadPreferences();
    co_await read;
    // Past a wait, no member may be touched until this check has passed.
    if (!self)
        co_return;
    m_madhab = m_viewModel.madhab();
    const std::optional<HomeLocation> home = m_viewModel.homeLocation();
    m_hasHome = home.has_value();
    m_homeLabel = home ? home->label : QString();
    // Both coordinates are set or cleared together with m_hasHome, which pickHome relies on when
    // it passes them to the picker.
    m_homeLatitude = home ? std::optional(home->latitude) : std::nullopt;
    m_homeLongitude = home ? std::optional(home->longitude) : std::nullopt;
    emit changed();
    m_conversation.resetToGreeting();
}

void TravelModeScreenModel::chooseMadhab(const QString &code)
{
    user_action::spawn(QStringLiteral("travel mode: choosing the madhab"), applyMadhab(code));
}

// The code is taken by value because the coroutine outlives the call that started it. The member
// changes only after the store has finished, so an exception from the store leaves the old choice
// on screen. The measured distance is kept, as the new madhab only changes how it is judged.
QCoro::Task<> TravelModeScreenModel::applyMadhab(QString code)
{
    const QPointer<TravelModeScreenModel> self(this);
    auto store = m_viewModel.setMadhab(code);
    co_await store;
    if (!self)
        co_return;
    m_madhab = code;
    emit changed();
    m_conversation.resetToGreeting();
    m_services.toast(madhabDisplayName(code) + QStringLiteral(" selected · Chat reset"), m_services.primaryColor(),
                     travel_screen_detail::kMosqueIcon);
}

void TravelModeScreenModel::startOver() { m_conversation.resetToGreeting(); }

// Without a home there is nothing to measure from, so the picker opens instead; saving a home does
// not start the check by itself. m_checking is set before the coroutine starts, so a second tap
// during a check is turned away, and runCheck clears it.
void TravelModeScreenModel::check()
{
    if (m_checking)
        return;
    if (!m_hasHome) {
        openHomePicker();
        return;
    }
    m_checking = true;
    emit changed();
    user_action::spawn(QStringLiteral("travel mode: checking the distance"), runCheck());
}

// Exceptions are caught here and shown as toasts, so success, a missing position and a failure all
// reach the end, where m_checking is cleared. Letting one escape would leave the flag set and
// block later checks.
QCoro::Task<> TravelModeScreenModel::runCheck()
{
    const QPointer<TravelModeScreenModel> self(this);
    try {
        auto measure = m_viewModel.checkDistance();
        const bool measured = co_await measure;
        // A false result is an expected outcome with its own message, apart from the exceptions
        // below; the distance of an earlier check stays.
        if (self && !measured) {
            m_services.toast(QStringLiteral("Could not get location. Check GPS permissions."),
                             QColor::fromRgba(kNotEligibleColor), travel_screen_detail::kLocationOffIcon);
        } else if (self) {
            m_distance = m_viewModel.distance();
            emit changed();
            // The check is logged only when there is a distance to judge.
            if (m_distance)
                m_services.logDistanceChecked(m_services.repository->checkQasrEligibility(m_madhab, *m_distance).eligible);
        }
    } catch (const std::exception &error) {
        if (self)
            m_services.toast(QStringLiteral("Error: ") + QString::fromStdString(error.what()), m_services.errorColor(),
                             travel_screen_detail::kErrorOutlineIcon);
    } catch (...) {
        if (self)
            m_services.toast(QStringLiteral("Error: unknown failure"), m_services.errorColor(), travel_screen_detail::kErrorOutlineIcon);
    }
    if (!self)
        co_return;
    m_checking = false;
    emit changed();
}

void TravelModeScreenModel::openHomePicker()
{
    user_action::spawn(QStringLiteral("travel mode: choosing the home"), pickHome());
}

// Opens the picker on the current home, if there is one, and waits for its answer. Nothing changes
// when no answer comes or a coordinate is unusable. Otherwise the home is stored first and the
// members follow, so the screen does not show a home whose storing threw.
QCoro::Task<> TravelModeScreenModel::pickHome()
{
    const QPointer<TravelModeScreenModel> self(this);
    QVariantMap args;
    if (m_homeLatitude && m_homeLongitude) {
        args.insert(QStringLiteral("initialLatitude"), *m_homeLatitude);
        args.insert(QStringLiteral("initialLongitude"), *m_homeLongitude);
    }
    // An empty label is left out, so the picker can tell it from a given one by the missing key.
    if (!m_homeLabel.isEmpty())
        args.insert(QStringLiteral("initialLabel"), m_homeLabel);
    auto picker = m_services.push(QStringLiteral("HomeLocationPickerScreen"), args);
    const std::optional<QVariant> answer = co_await picker;
    if (!self || !answer)
        co_return;
    const QVariantMap result = answer->toMap();
    const std::optional<double> latitude = travel_screen_detail::coordinate(result, QStringLiteral("lat"));
    const std::optional<double> longitude = travel_screen_detail::coordinate(result, QStringLiteral("lng"));
    if (!latitude || !longitude)
        co_return;
    // A missing label becomes an empty string and does not stop the home from being saved.
    const QString label = result.value(QStringLiteral("label")).toString();

    auto store = m_viewModel.setHomeLocation(*latitude, *longitude, label);
    co_await store;
    if (!self)
        co_return;
    m_hasHome = true;
    m_homeLabel = label;
    m_homeLatitude = latitude;
    m_homeLongitude = longitude;
    // The old distance was measured from the previous home, so the verdict stays blank until the
    // next check.
    m_distance.reset();
    emit changed();
    m_services.toast(QStringLiteral("Home location saved! 🏠"), m_services.primaryColor(), travel_screen_detail::kCheckCircleIcon);
}

#include "moc_travel_mode_screen_model.cpp"
