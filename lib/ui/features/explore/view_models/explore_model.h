#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <optional>

class ThemeProvider;

// What the Explore screen calls outside itself; tests replace them.
struct ExploreServices {
    // Pushes a page and is done when it has left.
    std::function<QCoro::Task<>(QString route, QVariantMap args)> push;
    std::function<bool()> canGoBack;
    // The user's streak tracking switch.
    std::function<bool()> streakEnabled;
    // Heard when the theme changes (the settings are read again then).
    QPointer<ThemeProvider> theme;

    static ExploreServices defaults();
};

// The directory of the features without a place on the home screen: the
// tiles in the user's order, grouped into three fixed sections, shown as a
// list or a grid, and the flat list that reorders them. The order and the
// view are stored; reorder mode never is.
class ExploreModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // "list" or "grid".
    Q_PROPERTY(QString viewMode READ viewMode NOTIFY changed)
    Q_PROPERTY(bool reordering READ reordering NOTIFY changed)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY navigationChanged)
    // Each shown section as {id, title, arabic, tiles: [tile]}, a tile as
    // {id, icon, title, subtitle}.
    Q_PROPERTY(QVariantList sections READ sections NOTIFY changed)
    // The ordered tiles as one flat list.
    Q_PROPERTY(QVariantList reorderTiles READ reorderTiles NOTIFY changed)

public:
    struct Tile {
        const char *id;
        const char *icon;
        const char *title;
        const char *subtitle;
        const char *route;
        const char *section;
    };

    static const QList<Tile> &catalogue();
    static inline const QString kOrderKey = QStringLiteral("explore_feature_order");
    static inline const QString kViewKey = QStringLiteral("explore_view_mode");

    // Over the phone's navigator, the locator's profile and the root's theme.
    explicit ExploreModel(QObject *parent = nullptr);
    explicit ExploreModel(ExploreServices services, QObject *parent = nullptr);

    QString viewMode() const { return m_grid ? QStringLiteral("grid") : QStringLiteral("list"); }
    bool reordering() const { return m_reordering; }
    bool canGoBack() const { return m_services.canGoBack && m_services.canGoBack(); }
    bool streakEnabled() const { return m_streakEnabled; }
    QStringList order() const { return m_order; }
    // The ids of the tiles in the order they show.
    QStringList orderedIds() const;
    QVariantList sections() const;
    QVariantList reorderTiles() const;

    // Reads the streak switch and the two preferences again.
    Q_INVOKABLE void loadSettings();
    Q_INVOKABLE void toggleViewMode();
    // From list mode only.
    Q_INVOKABLE void startReorder();
    Q_INVOKABLE void finishReorder();
    // A move in the flat list; the drop index counts the moved tile still
    // in its place.
    Q_INVOKABLE void move(int from, int drop);
    // A tap on a tile; nothing while reordering.
    Q_INVOKABLE void open(const QString &id);
    QCoro::Task<> openNow(QString id);

signals:
    void changed();
    void navigationChanged();

private:
    QList<const Tile *> orderedTiles() const;

    ExploreServices m_services;
    bool m_streakEnabled = true;
    bool m_grid = false;
    bool m_reordering = false;
    QStringList m_order{QStringLiteral("community"), QStringLiteral("whats_new"), QStringLiteral("streak"),
                        QStringLiteral("achievements"), QStringLiteral("travel"), QStringLiteral("masjids")};
};
