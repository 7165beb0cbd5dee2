#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QJSEngine;
class QQmlEngine;

// The phone edition's screens by name. Each screen registers its name where
// it is defined, as a page, a dialog, a bottom sheet or a component (a part
// another screen embeds), so that screens open one another by name and a
// screen not built yet still has a place: a placeholder page naming it, no
// sheet (its opener hears none), an empty component.
class PhoneRoutes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum Kind { Page, Dialog, Sheet, Component };
    Q_ENUM(Kind)

    struct Entry {
        Kind kind;
        QUrl view;
    };

    // Registers name; a second registration of one name replaces the first.
    static bool add(Kind kind, const QString &name, const QUrl &view);
    static std::optional<Entry> find(const QString &name);
    // The page that shows name: its own view, or the placeholder.
    static QUrl pageView(const QString &name);
    // A dialog or sheet's view, or nothing when name is not one.
    static std::optional<QUrl> modalView(const QString &name, Kind kind);
    Q_INVOKABLE static QUrl componentView(const QString &name);
    Q_INVOKABLE static bool isRegistered(const QString &name);
    // Every registered name, sorted.
    static QStringList names();

    static const QUrl &placeholderView();

    static PhoneRoutes *create(QQmlEngine *, QJSEngine *);

private:
    PhoneRoutes() = default;
};

// Registers a screen at load time, beside its definition:
//   MIQVERA_PHONE_ROUTE(Page, "CitySelectionScreen", "qrc:/Miqvera/ui/.../CitySelectionScreen.qml");
#define MIQVERA_PHONE_ROUTE_JOIN2(a, b) a##b
#define MIQVERA_PHONE_ROUTE_JOIN(a, b) MIQVERA_PHONE_ROUTE_JOIN2(a, b)
#define MIQVERA_PHONE_ROUTE(kind, name, view)                                                                    \
    namespace {                                                                                                 \
    [[maybe_unused]] const bool MIQVERA_PHONE_ROUTE_JOIN(phoneRoute_, __COUNTER__) =                            \
        PhoneRoutes::add(PhoneRoutes::kind, QStringLiteral(name), QUrl(QStringLiteral(view)));                  \
    }
