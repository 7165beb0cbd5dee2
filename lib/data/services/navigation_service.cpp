/*
 * Holds one process-wide navigation state and passes each route request on to the registered
 * listeners. A request stores the route before it calls anyone, so a listener that asks for the
 * current route gets the one it is being told about. A listener added after a request is not
 * called for it, but can still read the current route.
 */
#include "data/services/navigation_service.h"

#include "utils/crash_reporter.h"

namespace {
struct NavigationState {
    std::vector<std::pair<NavigationService::ListenerId, NavigationService::Listener>> listeners;
    NavigationService::ListenerId nextId = 1;
    std::optional<QString> currentRoute;
    std::optional<QString> pendingInitialRoute;
};

NavigationState &state()
{
    static NavigationState instance;
    return instance;
}
} // namespace

NavigationService::ListenerId NavigationService::addListener(Listener listener)
{
    // Ids count up from 1 and are not reused until a reset, so a stale id cannot remove another
    // listener.
    const ListenerId id = state().nextId++;
    state().listeners.emplace_back(id, std::move(listener));
    return id;
}

void NavigationService::removeListener(ListenerId id)
{
    std::erase_if(state().listeners, [id](const auto &entry) { return entry.first == id; });
}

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
    // A moved-from optional still counts as holding a value; the reset is what makes the next call
    // return nothing.
    state().pendingInitialRoute.reset();
    return route;
}

void NavigationService::_notifyListeners()
{
    // A listener may register another listener while being told; iterating a
    // snapshot keeps the loop valid (the new one hears the next request).
    const auto listeners = state().listeners;
    // Copied, so a listener that requests another route does not change what the rest of this
    // round receives.
    const auto route = state().currentRoute;
    for (const auto &[id, listener] : listeners)
        listener(route);
}

void NavigationService::resetForTests() { state() = NavigationState{}; }
