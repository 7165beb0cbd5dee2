#include "data/services/navigation_service.h"

#include "utils/crash_reporter.h"

namespace {
struct NavigationState {
    std::vector<NavigationService::Listener> listeners;
    std::optional<QString> currentRoute;
    std::optional<QString> pendingInitialRoute;
};

NavigationState &state()
{
    static NavigationState instance;
    return instance;
}
} // namespace

void NavigationService::addListener(Listener listener) { state().listeners.push_back(std::move(listener)); }

void NavigationService::requestNavigation(const std::optional<QString> &route)
{
    state().currentRoute = route;
    _notifyListeners();
}

std::optional<QString> NavigationService::currentRoute() { return state().currentRoute; }

std::optional<QString> NavigationService::getInitialRoute()
{
    CrashReporter::log(QStringLiteral("NavigationService.getInitialRoute"));
    std::optional<QString> route = std::move(state().pendingInitialRoute);
    state().pendingInitialRoute.reset();
    return route;
}

void NavigationService::_notifyListeners()
{
    // A listener may register another listener while being told; iterating a
    // snapshot keeps the loop valid (the new one hears the next request).
    const auto listeners = state().listeners;
    const auto route = state().currentRoute;
    for (const auto &listener : listeners)
        listener(route);
}

void NavigationService::resetForTests() { state() = NavigationState{}; }
