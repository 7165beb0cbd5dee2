/*
 * Chooses the phone edition's first page through a replaceable resume function and makes it the
 * navigator's root. If that function throws, the sign-in screen is used, so start() still opens a
 * page. The navigator is held by reference and must outlive the model.
 */
#include "ui/features/shell/view_models/phone_root_model.h"

#include "data/services/user_profile_service.h"
#include "ui/core/navigation/phone_navigator.h"
#include "utils/crash_reporter.h"
#include "utils/debug_print.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"
#include "utils/shared_stores.h"

PhoneRootModel::PhoneRootModel(QObject *parent)
    : PhoneRootModel([]() { return onboardingResumeRoute(*sl.get<UserProfileService>(), sharedPreferences()); },
                     PhoneNavigator::instance(), parent)
{
}

PhoneRootModel::PhoneRootModel(Resume resume, PhoneNavigator &navigator, QObject *parent)
    : QObject(parent), m_resume(std::move(resume)), m_navigator(navigator)
{
}

void PhoneRootModel::start()
{
    // The route name doubles as the "already started" mark, so a second call does not reset the
    // navigator.
    if (!m_startRoute.isEmpty())
        return;
    PhoneRouteRequest first{QStringLiteral("LoginScreen"), {}};
    try {
        first = m_resume();
    } catch (...) {
        // The sign-in screen is the way in that asks nothing of the store.
        debugPrint(QStringLiteral("Could not read the onboarding step: ") + describeException(std::current_exception()));
    }
    m_startRoute = first.name;
    // The request is passed by value into the coroutine's frame, because the local one ends with
    // start() while the reset may still be waiting.
    spawnGuarded(QStringLiteral("phone root start"),
                 [](PhoneNavigator &navigator, PhoneRouteRequest request) -> QCoro::Task<> {
                     co_await navigator.resetTo(request.name, request.args, PageTransitions::Instant);
                 }(m_navigator, first));
    // Both properties share one signal, so the route name and this flag are set before it is sent.
    m_settled = true;
    emit settledChanged();
}

#include "moc_phone_root_model.cpp"
