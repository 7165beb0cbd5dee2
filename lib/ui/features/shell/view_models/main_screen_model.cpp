/*
 * Connects the main screen to the app's lifecycle, to navigation requests and to the push service,
 * all begun by start(). A resume starts the widget import and the resend of prayer marks, then
 * compares the stored place and day with the last capture to decide whether Home reloads. A
 * navigation request waits for the next frame, is mapped to a page by routeFor() and is opened
 * through the services. Background work runs under guards, and callbacks that may outlive the
 * model hold a weak pointer to it.
 */
#include "ui/features/shell/view_models/main_screen_model.h"

#include <QQuickWindow>
#include <QTimer>

#include "data/repositories/social/buddy_repository.h"
#include "data/services/phone/app_lifecycle.h"
#include "data/services/phone/push_messaging.h"
#include "data/services/messages/toast_service.h"
#include "data/services/refresh_service.h"
#include "data/services/widgets/prayer_sync_monitor_service.h"
#include "domain/models/widget_config_keys.h"
#include "ui/core/navigation/phone_navigator.h"
#include "ui/core/navigation/phone_routes.h"
#include "utils/clock.h"
#include "utils/located_clock.h"
#include "utils/crash_reporter.h"
#include "utils/debug_print.h"
#include "utils/guarded.h"
#include "utils/guarded_start.h"
#include "utils/service_locator.h"
#include "utils/shared_stores.h"
#include "data/stored_place_keys.h"

namespace {

const QString kWidgetConfigPrefix = QStringLiteral("widget_config:");

} // namespace

MainScreenServices MainScreenServices::defaults()
{
    MainScreenServices services;
    services.lifecycle = sl.get<AppLifecycle>();
    services.push = sl.get<PushMessaging>();
    services.checkPendingSync = []() { return sl.get<PrayerSyncMonitorService>()->checkPendingSync(); };
    services.syncPrayerSchedule = []() { return sl.get<BuddyRepository>()->syncPrayerSchedule(); };
    services.resendPrayerStatus = []() { return sl.get<BuddyRepository>()->resendKeptStatus(); };
    services.triggerRefresh = [](const QString &name) { RefreshService::instance().triggerRefresh(name); };
    services.clock = locatedClock();
    services.reportFailure = [](const QString &message) {
        // error_outline, in the warning amber that toasts of failures use
        ToastService::instance().show(message, QColor(0xF5, 0x7F, 0x17), IconData{0xE001, std::nullopt, std::nullopt});
    };
    services.open = [](const PhoneRouteRequest &request) {
        // The request is a parameter of the coroutine, not a capture, so its copy lives in the
        // coroutine's frame. A capture would vanish with the temporary lambda at the first
        // suspension, and the reference given to open may not last until the page leaves.
        spawnGuarded(QStringLiteral("main screen navigation"),
                     [](PhoneRouteRequest r) -> QCoro::Task<> { co_await PhoneNavigator::instance().push(r.name, r.args); }(
                         request));
    };
    return services;
}

MainScreenModel::MainScreenModel(QObject *parent) : MainScreenModel(MainScreenServices::defaults(), parent) {}

MainScreenModel::MainScreenModel(MainScreenServices services, QObject *parent)
    : QObject(parent), m_services(std::move(services))
{
}

// The listener id is empty until start() has run, so a model that was never started removes
// nothing.
MainScreenModel::~MainScreenModel()
{
    // A listener left behind would call into this destroyed model.
    if (m_listener)
        NavigationService::removeListener(*m_listener);
}

void MainScreenModel::setView(QQuickItem *view)
{
    if (view == m_view)
        return;
    m_view = view;
    emit viewChanged();
}

void MainScreenModel::start()
{
    // The exchange sets the flag and returns its old value, so a second call stops here. Otherwise
    // each resume and request would be handled twice.
    if (std::exchange(m_started, true))
        return;
    if (m_services.lifecycle)
        connect(m_services.lifecycle.get(), &AppLifecycle::resumed, this, &MainScreenModel::onResumed);
    // The result is dropped here. Where the model does its own waiting, the call runs on a later
    // turn of the event loop, when the listener registered below is already in place.
    afterNextFrame([]() { NavigationService::getInitialRoute(); });
    QPointer<MainScreenModel> self(this);
    m_listener = NavigationService::addListener([self](const std::optional<QString> &route) {
        if (self)
            self->onRequest(route);
    });
    // The place and day are taken on the next turn of the event loop, as a
    // store read would be: a resume before then counts as a new day.
    QTimer::singleShot(0, this, &MainScreenModel::capture);
    spawnGuarded(QStringLiteral("main screen push start"), initializePush());
}

// A city or country that is not stored reads as the default, so an empty store gives the same
// place at each resume and does not look like a move. Both callers run this inside runGuarded.
MainScreenModel::Capture MainScreenModel::readPlace() const
{
    Preferences &preferences = sharedPreferences();
    return Capture{preferences.getChecked<QString>(stored_place::kUserCity).value_or(kDefaultCity),
                   preferences.getChecked<QString>(stored_place::kUserCountry).value_or(kDefaultCountry), m_services.clock->now()};
}

void MainScreenModel::capture()
{
    // If the read fails, the capture keeps its old value; an empty one makes the next resume count
    // as a change of both place and day.
    runGuarded(QStringLiteral("main screen capture"), [this]() { m_captured = readPlace(); });
}

// Catches its own errors, so a push service that fails to start is only logged. No member is used
// after the wait, during which the model may be destroyed.
QCoro::Task<> MainScreenModel::initializePush()
{
    try {
        if (m_services.push)
            co_await m_services.push->initialize();
    } catch (...) {
        debugPrint(QStringLiteral("Error initializing FCM: ") + describeException(std::current_exception()));
    }
}

void MainScreenModel::onResumed()
{
    ++m_returns;
    emit returned();
    // Each service is made on first use, inside the guard: a damaged store
    // must not end the app each time it comes back.
    QPointer<MainScreenModel> self(this);
    // The import may finish after the screen is gone, so the failure callback checks the weak
    // pointer before it reaches for the services.
    spawnGuarded(QStringLiteral("widget marks import"), m_services.checkPendingSync, [self]() {
        if (self && self->m_services.reportFailure)
            self->m_services.reportFailure(QString::fromLatin1(kWidgetsNotSynced));
    });
    spawnGuarded(QStringLiteral("buddy status resend"), m_services.resendPrayerStatus);
    runGuarded(QStringLiteral("main screen refresh check"), [this]() {
        const Capture now = readPlace();
        const bool placeChanged = !m_captured || now.city != m_captured->city || now.country != m_captured->country;
        // Calendar days are compared, not elapsed time: a capture at 23:50 and a resume at 00:10
        // differ, while 08:00 and 22:00 on one day do not.
        const bool dayChanged = !m_captured || m_captured->at.date() != now.at.date();
        // Stored before the early return and before the reload, so one change is acted on once and
        // the next resume compares with this one.
        m_captured = now;
        if (!placeChanged && !dayChanged)
            return;
        if (m_services.triggerRefresh)
            m_services.triggerRefresh(QStringLiteral("home"));
        spawnGuarded(QStringLiteral("buddy schedule upload"), m_services.syncPrayerSchedule);
    });
}

// Maps a request to a page without touching the model. Names are matched exactly, except for the
// widget prefix, and an unmatched one gives nothing, which onRequest() takes as nothing to open.
std::optional<PhoneRouteRequest> MainScreenModel::routeFor(const QString &route)
{
    if (route.startsWith(kWidgetConfigPrefix)) {
        // Only the part between the first and second colon counts: "widget_config:abc:7" gives
        // "abc", and "widget_config:" gives an empty id, which is refused below.
        const QString widgetId = route.split(QLatin1Char(':')).value(1);
        if (widgetId.isEmpty())
            return std::nullopt;
        const std::optional<QString> key = WidgetConfigKeys::forWidgetId(widgetId);
        if (!key) {
            // Only a widget that has options opens its configuration: the id
            // comes from outside and names storage entries.
            debugPrint(QStringLiteral("Ignoring a configuration request for the unknown widget ") + widgetId);
            return std::nullopt;
        }
        // The page receives the key found by the lookup, not the id from the request.
        return PhoneRouteRequest{QStringLiteral("WidgetConfigurationScreen"), {{QStringLiteral("configKey"), *key}}};
    }
    if (route == QLatin1String("tasbih"))
        return PhoneRouteRequest{QStringLiteral("TasbihScreen"), {}};
    // These four names share one page, and no argument tells it which of them was asked for.
    static const QStringList explore{QStringLiteral("progress"), QStringLiteral("streak"), QStringLiteral("analytics"),
                                     QStringLiteral("travel_mode")};
    if (explore.contains(route))
        return PhoneRouteRequest{QStringLiteral("MoreScreen"), {}};
    return std::nullopt;
}

void MainScreenModel::onRequest(const std::optional<QString> &route)
{
    if (!route)
        return;
    // Copied because the callback runs after this method has returned, when the caller's string
    // may be gone.
    const QString requested = *route;
    QPointer<MainScreenModel> self(this);
    afterNextFrame([self, requested]() {
        if (!self)
            return;
        if (const std::optional<PhoneRouteRequest> request = routeFor(requested); request && self->m_services.open)
            self->m_services.open(*request);
    });
}

// Uses the injected hook when there is one, else the view's window, else the next turn of the
// event loop. The last case covers a view that is unset, destroyed or not yet in a window, so the
// call is not lost.
void MainScreenModel::afterNextFrame(std::function<void()> call)
{
    if (m_services.afterNextFrame) {
        m_services.afterNextFrame(std::move(call));
        return;
    }
    QQuickWindow *window = m_view ? m_view->window() : nullptr;
    if (!window) {
        QTimer::singleShot(0, this, std::move(call));
        return;
    }
    // The connection fires once and ends with the model. As the context object, the model also has
    // the call run in its own thread, although frameSwapped can be emitted from the render thread.
    connect(window, &QQuickWindow::frameSwapped, this, std::move(call), Qt::SingleShotConnection);
    // An idle window draws no frames by itself; without this request the call could wait until
    // something else caused a redraw.
    window->update();
}

MIQVERA_PHONE_ROUTE(Page, "MainScreen", "qrc:/Miqvera/ui/features/shell/views/MainScreen.qml")

#include "moc_main_screen_model.cpp"
