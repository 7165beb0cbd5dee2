/*
 * Keeps one process-wide table from screen name to kind and view URL. add() fills it, and the
 * lookups by kind go through find(), treating a name registered under another kind like an unknown
 * one. On such a miss pages and components get a fallback view, modals nothing.
 */
#include "ui/core/navigation/phone_routes.h"

#include <QHash>

#include <algorithm>

#include "utils/qml_singleton.h"

namespace {

// Filled by static initialisers of other files: built on first use.
QHash<QString, PhoneRoutes::Entry> &registry()
{
    static QHash<QString, PhoneRoutes::Entry> routes;
    return routes;
}

} // namespace

bool PhoneRoutes::add(Kind kind, const QString &name, const QUrl &view)
{
    registry().insert(name, Entry{kind, view});
    // Always true: MIQVERA_PHONE_ROUTE needs a value to initialise its constant, and that
    // initialisation runs the registration.
    return true;
}

std::optional<PhoneRoutes::Entry> PhoneRoutes::find(const QString &name)
{
    const auto found = registry().constFind(name);
    if (found == registry().cend())
        return std::nullopt;
    // Returned as a copy, so a later add() that rehashes the table cannot invalidate it.
    return *found;
}

QUrl PhoneRoutes::pageView(const QString &name)
{
    const std::optional<Entry> entry = find(name);
    return entry && entry->kind == Page ? entry->view : placeholderView();
}

std::optional<QUrl> PhoneRoutes::modalView(const QString &name, Kind kind)
{
    const std::optional<Entry> entry = find(name);
    if (!entry || entry->kind != kind)
        return std::nullopt;
    return entry->view;
}

QUrl PhoneRoutes::componentView(const QString &name)
{
    static const QUrl empty(QStringLiteral("qrc:/Miqvera/ui/core/navigation/PhoneEmptyComponent.qml"));
    const std::optional<Entry> entry = find(name);
    return entry && entry->kind == Component ? entry->view : empty;
}

bool PhoneRoutes::isRegistered(const QString &name) { return registry().contains(name); }

QStringList PhoneRoutes::names()
{
    QStringList all = registry().keys();
    // QHash gives its keys in no particular order.
    std::sort(all.begin(), all.end());
    return all;
}

const QUrl &PhoneRoutes::placeholderView()
{
    static const QUrl view(QStringLiteral("qrc:/Miqvera/screens/PhonePlaceholderPage.qml"));
    return view;
}

PhoneRoutes *PhoneRoutes::create(QQmlEngine *, QJSEngine *)
{
    // Holds no routes itself, so QML and C++ callers read the same table.
    static PhoneRoutes routes;
    return exposeToQml(routes);
}

#include "moc_phone_routes.cpp"
