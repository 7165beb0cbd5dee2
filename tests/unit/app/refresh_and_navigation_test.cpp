/*
 * Checks three ways of passing news between parts of the application. Refresh signals are
 * delivered later, through the event loop, so a test must process events before it counts them.
 * Navigation requests call their listeners directly, in the order they were added, and the route
 * observer tells the screens subscribed to a route when it is shown again. The refresh and
 * navigation services keep state for the whole process, hence the separate stream names and the
 * reset around each navigation test.
 */
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "data/services/navigation_service.h"
#include "data/services/refresh_service.h"

TEST(RefreshService, ASignalBeforeAnyFollowerIsLost)
{
    RefreshService &refresh = RefreshService::instance();
    refresh.triggerRefresh("lost_signal");
    // Lets the delivery of the signal run before anyone is connected, so the follower below could
    // hear it only if it were stored.
    QCoreApplication::processEvents();

    int received = 0;
    QObject::connect(refresh.getRefreshStream("lost_signal"), &RefreshStream::refreshed, [&] { ++received; });
    QCoreApplication::processEvents();
    EXPECT_EQ(received, 0);
}

TEST(RefreshService, EveryFollowerHearsEachEventAfterTheTriggerReturns)
{
    RefreshService &refresh = RefreshService::instance();
    int first = 0, second = 0;
    QObject::connect(refresh.getRefreshStream("home"), &RefreshStream::refreshed, [&] { ++first; });
    QObject::connect(refresh.getRefreshStream("home"), &RefreshStream::refreshed, [&] { ++second; });

    refresh.triggerRefresh("home");
    refresh.triggerRefresh("home");
    EXPECT_EQ(first, 0); // delivered later, not inside triggerRefresh
    QCoreApplication::processEvents();
    // Two triggers before the event loop runs give two deliveries; they are not merged into one.
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 2);
}

// Listeners are kept statically, so they are cleared before and after each test. That also drops
// lambdas holding references to a finished test's locals.
class NavigationServiceTest : public testing::Test {
protected:
    void SetUp() override { NavigationService::resetForTests(); }
    void TearDown() override { NavigationService::resetForTests(); }
};

TEST_F(NavigationServiceTest, InitialRouteIsAlwaysEmpty)
{
    EXPECT_FALSE(NavigationService::getInitialRoute().has_value());
    EXPECT_FALSE(NavigationService::getInitialRoute().has_value());
}

TEST_F(NavigationServiceTest, RequestsReachListenersInOrder)
{
    EXPECT_NO_THROW(NavigationService::requestNavigation(QStringLiteral("home"))); // nobody listening

    QStringList heard;
    NavigationService::addListener([&](const std::optional<QString> &r) { heard << "a:" + r.value_or("-"); });
    NavigationService::addListener([&](const std::optional<QString> &r) { heard << "b:" + r.value_or("-"); });
    NavigationService::requestNavigation(QStringLiteral("streak"));
    NavigationService::requestNavigation(std::nullopt);
    // Each request reaches all listeners before the next one starts, and a request without a route
    // is delivered too, shown here as a dash.
    EXPECT_EQ(heard, (QStringList{"a:streak", "b:streak", "a:-", "b:-"}));
    // Asking for a route does not make it the current one.
    EXPECT_FALSE(NavigationService::currentRoute().has_value());
}

TEST_F(NavigationServiceTest, AListenerAddedWhileNotifyingHearsOnlyLaterRequests)
{
    QStringList heard;
    // The size is 1 only during the first call, so the inner listener is added once. It misses
    // "one", which is being delivered at that moment, and hears "two" after the outer listener.
    NavigationService::addListener([&](const std::optional<QString> &r) {
        heard << "outer:" + r.value_or("-");
        if (heard.size() == 1)
            NavigationService::addListener([&](const std::optional<QString> &r2) { heard << "inner:" + r2.value_or("-"); });
    });
    NavigationService::requestNavigation(QStringLiteral("one"));
    NavigationService::requestNavigation(QStringLiteral("two"));
    EXPECT_EQ(heard, (QStringList{"outer:one", "outer:two", "inner:two"}));
}

#include "utils/route_observer.h"

namespace {
// Counts the calls, so a double notification is noticed as well as a missing one.
struct CountingScreen : RouteAware {
    int pops = 0;
    void didPopNext() override { ++pops; }
};
} // namespace

TEST(RouteObserver, TellsTheScreensOfTheRouteShownAgain)
{
    RouteObserver observer;
    CountingScreen home, settings;
    observer.subscribe(&home, "/home");
    observer.subscribe(&home, "/home"); // once only
    observer.subscribe(&settings, "/settings");

    // The first route is the one that closed, the second the one shown again; only screens
    // subscribed to the second are told. A doubled subscription would make the count 2.
    observer.didPop("/settings", "/home");
    EXPECT_EQ(home.pops, 1);
    EXPECT_EQ(settings.pops, 0);

    observer.unsubscribe(&home);
    // The same pop again, now without a subscriber for /home, so the count stays at 1.
    observer.didPop("/settings", "/home");
    EXPECT_EQ(home.pops, 1);
}

TEST_F(NavigationServiceTest, ARemovedListenerHearsNothingMore)
{
    QStringList heard;
    // The returned value identifies the listener and is the only thing needed to remove it.
    const auto gone = NavigationService::addListener([&](const std::optional<QString> &r) { heard << "gone:" + r.value_or("-"); });
    NavigationService::addListener([&](const std::optional<QString> &r) { heard << "kept:" + r.value_or("-"); });
    NavigationService::requestNavigation(QStringLiteral("one"));
    NavigationService::removeListener(gone);
    NavigationService::removeListener(gone); // twice is harmless
    // Comes after both removals, so it also shows that the second one did not take the remaining
    // listener away.
    NavigationService::requestNavigation(QStringLiteral("two"));
    EXPECT_EQ(heard, (QStringList{"gone:one", "kept:one", "kept:two"}));
}
