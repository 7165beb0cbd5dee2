#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <vector>

// Navigation requests from code outside the shell (notifications, widgets):
// the request sets the current route and every listener is told, in the
// order they registered.
class NavigationService {
public:
    using Listener = std::function<void(const std::optional<QString> &route)>;
    using ListenerId = quint64;

    // The id takes the listener out again; a listener that belongs to a
    // screen leaves with it.
    static ListenerId addListener(Listener listener);
    static void removeListener(ListenerId id);
    static void requestNavigation(const std::optional<QString> &route);
    static std::optional<QString> currentRoute();
    // Leaves a breadcrumb and hands out the pending initial route once
    // (nothing sets one, so it is always empty).
    static std::optional<QString> getInitialRoute();

    // Tests only: forget listeners and routes.
    static void resetForTests();

private:
    static void _notifyListeners();
};
