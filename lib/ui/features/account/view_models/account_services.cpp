/*
 * Builds the set of functions and objects through which the account screens reach the rest of the
 * application, bound to the live services. The profile, preferences and backend are looked up at
 * once, while the functions find their service each time they are called. Work with a result comes
 * back as a task for the caller to await; page changes are started on their own and return
 * nothing. Since each entry is a replaceable member, a caller can swap one without touching the
 * others.
 */
#include "ui/features/account/view_models/account_services.h"

#include "backend/backend_client.h"
#include "box_store/box_store.h"
#include "data/repositories/bookmark_repository.h"
#include "data/repositories/social/buddy_repository.h"
#include "data/services/auth/auth_service.h"
#include "data/services/auth/connectivity_service.h"
#include "data/services/auth/google_sign_in_client.h"
#include "data/services/messages/snack_bar_service.h"
#include "data/services/messages/toast_service.h"
#include "data/services/notifications/local_notification_client.h"
#include "data/services/user_profile_service.h"
#include "data/services/widgets/widget_storage.h"
#include "preferences/preferences.h"
#include "providers/desktop_theme_provider.h"
#include "ui/core/navigation/phone_navigator.h"
#include "ui/core/root_providers.h"
#include "ui/features/account/view_models/device_wipe.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"
#include "widgets/app_dialog.h"

using namespace std::chrono_literals;

namespace {

// The route and arguments are taken by value because a coroutine may outlive its caller: copies
// live in its frame, where references could dangle across the await.
QCoro::Task<> placeAccountPage(QString route, QVariantMap args, PageTransitions::Route transition,
                               AccountServices::Placement placement)
{
    PhoneNavigator &nav = PhoneNavigator::instance();
    // Reset goes through resetTo; any other placement replaces the page through replace.
    if (placement == AccountServices::Placement::Reset)
        co_await nav.resetTo(std::move(route), std::move(args), transition);
    else
        co_await nav.replace(std::move(route), std::move(args), transition);
}

QCoro::Task<> pushAccountPage(QString route) { co_await PhoneNavigator::instance().push(std::move(route)); }

} // namespace

// The code point has a meaning only within the named font, so the two must change together.
IconData accountErrorIcon() { return IconData{0xE001, QStringLiteral("MaterialIcons"), std::nullopt}; }

// Asks the service locator for the profile service right away, so that service has to be available
// before this is called.
AccountServices AccountServices::defaults()
{
    AccountServices services;
    services.profile = sl.get<UserProfileService>();
    services.preferences = Preferences::shared();
    services.backend = &BackendClient::instance();
    services.signIn = [](SignInProvider provider) { return AuthService::signIn(provider); };
    services.accountsAvailable = []() { return AuthService::accountsAvailable(); };
    // These coroutine lambdas capture nothing, which matters: captures live in the lambda object,
    // not in the coroutine's frame, and would dangle if the object went away during an await. What
    // must last is held in locals.
    services.connectivity = []() -> QCoro::Task<QStringList> {
        // A local, so the handle stays in the coroutine's frame until the check has finished.
        auto connectivity = sl.get<ConnectivityService>();
        QCoro::Task<QStringList> checking = connectivity->checkConnectivity();
        const QStringList kinds = co_await checking;
        co_return kinds;
    };
    services.googleSignOut = []() -> QCoro::Task<> {
        auto google = sl.get<GoogleSignInClient>();
        QCoro::Task<> signingOut = google->signOut();
        co_await signingOut;
    };
    services.deleteAllMyData = []() -> QCoro::Task<> {
        auto buddies = sl.get<BuddyRepository>();
        QCoro::Task<> deleting = buddies->deleteAllMyData();
        co_await deleting;
    };
    services.syncOwnDisplayName = []() -> QCoro::Task<> {
        auto buddies = sl.get<BuddyRepository>();
        QCoro::Task<> syncing = buddies->syncOwnDisplayName();
        co_await syncing;
    };
    // Collects the stores when called, not when the services are built, then gives them to
    // wipeDevice. The steps below are only assigned here; none of them runs until it is called.
    services.clearDevice = []() -> QCoro::Task<> {
        DeviceStores stores;
        stores.preferences = Preferences::shared();
        stores.boxes = BoxStore::shared();
        stores.reseedBookmarks = []() -> QCoro::Task<> {
            auto bookmarks = sl.get<BookmarkRepository>();
            QCoro::Task<> seeding = bookmarks->seedDefaultsIfNeeded();
            co_await seeding;
        };
        stores.cancelNotifications = []() { sl.get<LocalNotificationClient>()->cancelAll(); };
        // Passed as a lookup, so the widget storage is not fetched while the stores are being
        // filled in.
        stores.widgets = []() { return sl.get<WidgetStorage>(); };
        stores.forgetGuest = []() -> QCoro::Task<> {
            QCoro::Task<> forgetting = BackendClient::instance().forgetGuest();
            co_await forgetting;
        };
        // The stores are moved into the task, so this local must not be used afterwards.
        QCoro::Task<> wiping = wipeDevice(std::move(stores));
        co_await wiping;
    };
    // Gives the caller no task, so it cannot wait for the page change or learn its outcome.
    services.go = [](QString route, QVariantMap args, PageTransitions::Route transition, Placement placement) {
        spawnGuarded(QStringLiteral("account: ") + route,
                     placeAccountPage(std::move(route), std::move(args), transition, placement));
    };
    services.push = [](QString route) {
        spawnGuarded(QStringLiteral("account: ") + route, pushAccountPage(std::move(route)));
    };
    services.showDialog = [](QString route, QVariantMap args) {
        return PhoneNavigator::instance().showDialog(std::move(route), std::move(args));
    };
    // Spreads the question's fields over the dialog's arguments and returns the dialog's own
    // result to the caller.
    services.confirm = [](QQuickItem *context, AccountConfirmation question) {
        return AppDialog::confirm(context, question.title, question.message, question.confirmLabel,
                                  question.cancelLabel, question.destructive);
    };
    // The duration is fixed at four seconds; callers choose only the text and the colour.
    services.snack = [](const QString &message, const QColor &color) {
        SnackBarService::instance().show(message, color, 4s);
    };
    services.toast = [](const QString &message, const QColor &color, const IconData &icon) {
        ToastService::instance().show(message, color, icon);
    };
    // AccountScreenModel::stillShown asks this about its view.
    services.holds = [](QQuickItem *view) { return PhoneNavigator::instance().holds(view); };
    services.closeSheet = [](QQuickItem *view, bool value) { PhoneNavigator::instance().closeModalOf(view, value); };
    // Looks the theme up at each call, so a theme change shows in the next message. Without root
    // providers, the error colour of a default AppThemeColors is used.
    services.errorColor = []() {
        AppThemeColors colors;
        if (RootProviders *providers = RootProviders::current())
            colors = providers->themeProvider()->colors();
        return colors.error;
    };
    return services;
}
