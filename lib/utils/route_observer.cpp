/*
 * Maps each route to its subscribed screens and calls those of the route that is shown again after
 * a pop. Screens are held as plain pointers and not owned, so each must unsubscribe before it is
 * destroyed.
 */
#include "utils/route_observer.h"

#include <vector>

void RouteObserver::subscribe(RouteAware *screen, const QString &route)
{
    auto [first, last] = m_subscribers.equal_range(route);
    // A screen may subscribe to several routes, but is kept once per route, so one pop tells it
    // once.
    for (auto it = first; it != last; ++it) {
        if (it->second == screen)
            return;
    }
    m_subscribers.emplace(route, screen);
}

void RouteObserver::unsubscribe(RouteAware *screen)
{
    // Drops the screen from every route it subscribed to.
    std::erase_if(m_subscribers, [screen](const auto &entry) { return entry.second == screen; });
}

void RouteObserver::didPop(const QString &, const QString &previousRoute)
{
    // Subscribers may unsubscribe while being told.
    std::vector<RouteAware *> screens;
    auto [first, last] = m_subscribers.equal_range(previousRoute);
    for (auto it = first; it != last; ++it)
        screens.push_back(it->second);
    for (RouteAware *screen : screens)
        screen->didPopNext();
}

RouteObserver &appRouteObserver()
{
    static RouteObserver observer;
    return observer;
}
