/*
 * Builds the Explore screen's tiles from a fixed catalogue, a stored order and the streak switch,
 * and changes that state on user actions. loadSettings() fills the state and orderedTiles() merges
 * it with the catalogue; the sections and the flat list are both derived from that result on each
 * read, so emitting changed() is enough to refresh them. Toggling the view and moving a tile
 * change memory first and write the preference afterwards. Opening a tile goes through the
 * replaceable push service.
 */
#include "ui/features/explore/view_models/explore_model.h"

#include <QPointer>

#include "data/services/user_profile_service.h"
#include "providers/desktop_theme_provider.h"
#include "ui/core/navigation/phone_navigator.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/core/root_providers.h"
#include "ui/core/user_action.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"
#include "utils/shared_stores.h"

namespace {

// Must equal the streak tile's id in catalogue(): it decides which tile the switch hides and after
// which page the settings are read again.
const QString kStreakId = QStringLiteral("streak");

struct Section {
    const char *id;
    const char *title;
    const char *arabic;
};

// Sections show in this order. A tile whose section matches none of these ids would appear only in
// the flat reorder list.
constexpr Section kSections[] = {
    {"journey", "Journey", "رحلة"},
    {"away", "Out & About", "الطريق"},
    {"community", "Community", "أُمَّة"},
};

QVariantMap tileMap(const ExploreModel::Tile &tile)
{
    return {{QStringLiteral("id"), QString::fromUtf8(tile.id)},
            {QStringLiteral("icon"), QString::fromUtf8(tile.icon)},
            {QStringLiteral("title"), QString::fromUtf8(tile.title)},
            {QStringLiteral("subtitle"), QString::fromUtf8(tile.subtitle)}};
}

} // namespace

ExploreServices ExploreServices::defaults()
{
    ExploreServices services;
    // The task must stay unfinished while the page is open, since openNow() reloads the settings
    // as soon as it ends.
    services.push = [](QString route, QVariantMap args) -> QCoro::Task<> {
        auto page = PhoneNavigator::instance().push(std::move(route), std::move(args));
        co_await page;
    };
    services.canGoBack = []() { return PhoneNavigator::instance().canPop(); };
    services.streakEnabled = []() { return sl.get<UserProfileService>()->isStreakTrackingEnabled(); };
    services.theme = RootProviders::currentTheme();
    return services;
}

const QList<ExploreModel::Tile> &ExploreModel::catalogue()
{
    // Built once and never changed, so orderedTiles() can hand out pointers to the elements and
    // tell tiles apart by address.
    static const QList<Tile> tiles{
        {"community", "forum", "Community", "Feedback & feature requests", "CommunityScreen", "community"},
        {"whats_new", "auto_awesome", "What's New", "Latest features & improvements", "WhatsNewScreen", "community"},
        {"buddy", "handshake", "Spiritual Buddy", "Link with someone for prayer nudges", "BuddyScreen", "community"},
        {"family", "groups", "Family Circle", "Share prayer nudges across the whole family", "FamilyListScreen",
         "community"},
        {"streak", "local_fire_department", "Streak Dashboard", "Track your daily prayers", "StreakDashboardScreen",
         "journey"},
        {"achievements", "emoji_events", "Achievements", "Track your milestones", "AchievementsScreen", "journey"},
        {"travel", "flight_takeoff", "Travel Mode", "Qasr & Jam'u guidance", "TravelModeScreen", "away"},
        {"masjids", "mosque", "Nearby Masjids", "Find mosques around you", "NearbyMasjidsScreen", "away"},
    };
    return tiles;
}

ExploreModel::ExploreModel(QObject *parent) : ExploreModel(ExploreServices::defaults(), parent)
{
    // Only this constructor listens to the navigator; a model given its own services does not emit
    // navigationChanged by itself.
    connect(&PhoneNavigator::instance(), &PhoneNavigator::changed, this, &ExploreModel::navigationChanged);
}

ExploreModel::ExploreModel(ExploreServices services, QObject *parent) : QObject(parent), m_services(std::move(services))
{
    if (m_services.theme)
        connect(m_services.theme, &ThemeProvider::changed, this, &ExploreModel::loadSettings);
    loadSettings();
}

void ExploreModel::loadSettings()
{
    // A store that fails keeps what the screen already shows.
    runGuarded(QStringLiteral("explore: settings"), [this]() {
        const bool streak = m_services.streakEnabled ? m_services.streakEnabled() : true;
        const Preferences &preferences = sharedPreferences();
        const std::optional<QStringList> order = preferences.getStringList(kOrderKey);
        const std::optional<QString> view = preferences.getString(kViewKey);
        // The fields are set only after all three reads, so a read that throws leaves none of them
        // half updated.
        m_streakEnabled = streak;
        // A missing or empty stored order keeps the present one, which at first is the default
        // from the header.
        if (order && !order->isEmpty())
            m_order = *order;
        if (view)
            m_grid = *view == QStringLiteral("grid");
    });
    emit changed();
}

QList<const ExploreModel::Tile *> ExploreModel::orderedTiles() const
{
    const auto shown = [this](const Tile &tile) { return m_streakEnabled || QLatin1String(tile.id) != kStreakId; };
    QList<const Tile *> tiles;
    // The stored order may name an id twice or one the catalogue lacks: the first shows once, the
    // second is skipped.
    for (const QString &id : m_order) {
        for (const Tile &tile : catalogue()) {
            if (QLatin1String(tile.id) == id && shown(tile) && !tiles.contains(&tile))
                tiles.append(&tile);
        }
    }
    // Tiles the order does not name follow in catalogue order, so a newly added one still shows.
    // With the default order, buddy and family come after masjids.
    for (const Tile &tile : catalogue()) {
        if (shown(tile) && !tiles.contains(&tile))
            tiles.append(&tile);
    }
    return tiles;
}

QStringList ExploreModel::orderedIds() const
{
    QStringList ids;
    for (const Tile *tile : orderedTiles())
        ids.append(QString::fromUtf8(tile->id));
    return ids;
}

QVariantList ExploreModel::sections() const
{
    const QList<const Tile *> tiles = orderedTiles();
    QVariantList sections;
    for (const Section &section : kSections) {
        QVariantList members;
        for (const Tile *tile : tiles) {
            if (qstrcmp(tile->section, section.id) == 0)
                members.append(tileMap(*tile));
        }
        if (members.isEmpty())
            continue;
        sections.append(QVariantMap{{QStringLiteral("id"), QString::fromUtf8(section.id)},
                                    {QStringLiteral("title"), QString::fromUtf8(section.title)},
                                    {QStringLiteral("arabic"), QString::fromUtf8(section.arabic)},
                                    {QStringLiteral("tiles"), members}});
    }
    return sections;
}

QVariantList ExploreModel::reorderTiles() const
{
    QVariantList tiles;
    for (const Tile *tile : orderedTiles())
        tiles.append(tileMap(*tile));
    return tiles;
}

void ExploreModel::toggleViewMode()
{
    // Reordering works on the list only, so the view cannot switch until it ends; startReorder()
    // refuses the grid in turn.
    if (m_reordering)
        return;
    m_grid = !m_grid;
    emit changed();
    user_action::run(QStringLiteral("explore: view mode"),
               [this]() { sharedPreferences().setString(kViewKey, viewMode()); });
}

void ExploreModel::startReorder()
{
    if (m_grid || m_reordering)
        return;
    m_reordering = true;
    emit changed();
}

void ExploreModel::finishReorder()
{
    if (!m_reordering)
        return;
    m_reordering = false;
    emit changed();
}

void ExploreModel::move(int from, int drop)
{
    QStringList shown = orderedIds();
    // A drop equal to the size is valid and means behind the last tile.
    if (from < 0 || from >= shown.size() || drop < 0 || drop > shown.size())
        return;
    // Taking the tile out shifts those behind it up by one: row 1 dropped at 4 ends at 3, while
    // row 3 dropped at 0 ends at 0.
    const int to = drop > from ? drop - 1 : drop;
    shown.move(from, to);
    QStringList order = shown;
    // Ids not shown now, such as the streak tile with tracking off, would otherwise fall out of
    // the stored order; they are kept at its end.
    for (const QString &id : m_order) {
        if (!order.contains(id))
            order.append(id);
    }
    m_order = order;
    emit changed();
    user_action::run(QStringLiteral("explore: order"), [this]() { sharedPreferences().setStringList(kOrderKey, m_order); });
}

void ExploreModel::open(const QString &id) { user_action::spawn(QStringLiteral("explore: open ") + id, openNow(id)); }

// The id is taken by value because it is read again after the page has left, when the caller's
// string may be gone.
QCoro::Task<> ExploreModel::openNow(QString id)
{
    if (m_reordering || !m_services.push)
        co_return;
    const Tile *found = nullptr;
    for (const Tile &tile : catalogue()) {
        if (QLatin1String(tile.id) == id)
            found = &tile;
    }
    if (!found)
        co_return;
    QVariantMap args;
    if (id == QStringLiteral("community"))
        args.insert(QStringLiteral("initialTab"), 0);
    // The page can stay open longer than this model lives, so after the wait the model is reached
    // only through this pointer.
    const QPointer<ExploreModel> self(this);
    // The copy keeps the callable and its captures alive in this coroutine's frame, even if the
    // model goes while the page is open.
    const auto push = m_services.push;
    auto page = push(QString::fromUtf8(found->route), args);
    co_await page;
    // Only the dashboard can change what this screen shows.
    if (self && id == kStreakId)
        self->loadSettings();
}

MIQVERA_PHONE_ROUTE(Page, "MoreScreen", "qrc:/Miqvera/ui/features/explore/views/MoreScreen.qml")

#include "moc_explore_model.cpp"
