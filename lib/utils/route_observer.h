#pragma once

#include <QString>

#include <map>

// A screen that wants to know when the page above it was popped.
class RouteAware {
public:
    virtual ~RouteAware() = default;
    virtual void didPopNext() = 0;
};

// Keeps, per route, the screens subscribed to it. It only hears pops from a
// navigator that lists it among its observers; the desktop root does not.
class RouteObserver {
public:
    void subscribe(RouteAware *screen, const QString &route);
    void unsubscribe(RouteAware *screen);
    // Called by a navigator when route was popped and previousRoute is shown again.
    void didPop(const QString &route, const QString &previousRoute);

private:
    std::multimap<QString, RouteAware *> m_subscribers;
};

RouteObserver &appRouteObserver();
