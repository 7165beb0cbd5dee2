/*
 * Binds the onboarding models to the running app and holds the navigation rule they share.
 * defaults() fills a struct of pointers and callbacks, and each screen model keeps its own copy. A
 * model leaves its screen through goOn(), which checks that the screen may still navigate and then
 * calls the go callback; by default that starts placePage() without waiting for it.
 */
#include "ui/features/onboarding/view_models/onboarding_services.h"

#include "data/repositories/permission_repository.h"
#include "data/services/messages/snack_bar_service.h"
#include "data/services/phone/app_lifecycle.h"
#include "data/services/phone/push_messaging.h"
#include "data/services/user_profile_service.h"
#include "preferences/preferences.h"
#include "utils/clock.h"
#include "utils/located_clock.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"
#include "utils/timer_driver.h"

using namespace std::chrono_literals;

namespace {

// Takes its arguments by value: the coroutine can outlive the call that started it, so references
// to the caller's variables could dangle while the navigator is awaited.
QCoro::Task<> placePage(QString route, QVariantMap args, PageTransitions::Route transition,
                        OnboardingServices::Placement placement)
{
    PhoneNavigator &nav = PhoneNavigator::instance();
    switch (placement) {
    case OnboardingServices::Placement::Push:
        co_await nav.push(std::move(route), std::move(args), transition);
        break;
    case OnboardingServices::Placement::Replace:
        co_await nav.replace(std::move(route), std::move(args), transition);
        break;
    case OnboardingServices::Placement::Reset:
        co_await nav.resetTo(std::move(route), std::move(args), transition);
        break;
    }
}

} // namespace

OnboardingServices OnboardingServices::defaults()
{
    OnboardingServices services;
    services.profile = sl.get<UserProfileService>();
    // Preferences, timers and clock are plain pointers that the struct doesn't own; they must
    // outlive every model holding a copy.
    services.preferences = Preferences::shared();
    services.timers = &QtTimerDriver::instance();
    services.clock = locatedClock();
    services.go = [](QString route, QVariantMap args, PageTransitions::Route transition, Placement placement) {
        spawnGuarded(QStringLiteral("onboarding: ") + route,
                     placePage(std::move(route), std::move(args), transition, placement));
    };
    services.showDialog = [](QString route, PhoneModalOptions options) {
        return PhoneNavigator::instance().showDialog(std::move(route), {}, std::move(options));
    };
    services.snack = [](const QString &message, const QColor &color) {
        SnackBarService::instance().show(message, color, 4s);
    };
    services.holds = [](QQuickItem *view) { return PhoneNavigator::instance().holds(view); };
    // The view may be the page itself or an item nested anywhere inside it, so both count as on
    // top. With no current page the answer is false.
    services.onTop = [](QQuickItem *view) {
        QQuickItem *page = PhoneNavigator::instance().currentPage();
        return page && (page == view || page->isAncestorOf(view));
    };
    services.permissions = []() { return sl.get<PermissionRepository>(); };
    services.lifecycle = []() { return sl.get<AppLifecycle>(); };
    services.push = []() { return sl.get<PushMessaging>(); };
    return services;
}

// The base class is initialised before m_services, so holds is read from the parameter before the
// rest is moved out of it.
OnboardingScreenModel::OnboardingScreenModel(OnboardingServices services, QObject *parent)
    : PhoneScreenModel(services.holds, parent), m_services(std::move(services))
{
}

void OnboardingScreenModel::goOn(const QString &route, QVariantMap args, PageTransitions::Route transition,
                                 OnboardingServices::Placement placement)
{
    if (!stillShown() || !m_services.go)
        return;
    // Push and Reset skip this check. So does Replace when no view is set or no onTop callback was
    // given.
    if (placement == OnboardingServices::Placement::Replace && view() && m_services.onTop && !m_services.onTop(view()))
        return;
    m_services.go(route, std::move(args), transition, placement);
}

#include "moc_onboarding_services.cpp"
