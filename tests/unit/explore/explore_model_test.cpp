/*
 * Drives ExploreModel over a Preferences store in a temporary folder and a set of fake services,
 * then checks which tiles it shows, in what order, what it writes back and which routes it pushes.
 * The services are lambdas bound to the fixture, so a test can flip the streak switch or hold a
 * pushed screen open while the model runs. A second model built on the same store shows what
 * survives a reopening. The WhatsNewModel tests at the end need neither the store nor the
 * services.
 */
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include <QCoroSignal>

#include "preferences/preferences.h"
#include "ui/features/explore/view_models/explore_model.h"
#include "ui/features/explore/view_models/whats_new_model.h"
#include "gate_signal.h"

namespace {

const QStringList kFirstOrder{"community", "whats_new", "streak", "achievements", "travel", "masjids", "buddy", "family"};

class ExploreModelTest : public testing::Test {
protected:
    // makeModel() hands over no store, so the shared pointer has to be set before a model is
    // built. It is cleared again before the preferences member it points to is destroyed.
    void SetUp() override { Preferences::setShared(&preferences); }
    void TearDown() override { Preferences::setShared(nullptr); }

    // The lambdas read the fixture through this, so a later change to streak is seen by a model
    // that already exists. For the same reason the model must not outlive the fixture.
    std::unique_ptr<ExploreModel> makeModel()
    {
        ExploreServices services;
        services.streakEnabled = [this]() { return streak; };
        services.canGoBack = []() { return true; };
        // Route and arguments are taken by value, so the coroutine keeps its own copies while
        // suspended. They are recorded before the wait, which lets a test inspect the push while
        // the dashboard still counts as open. Every route other than StreakDashboardScreen
        // finishes at once.
        services.push = [this](QString route, QVariantMap args) -> QCoro::Task<> {
            pushed << route;
            pushedArgs << args;
            if (route == "StreakDashboardScreen") {
                auto closed = qCoro(&dashboardCloses, &GateSignal::raised);
                co_await closed;
            }
        };
        return std::make_unique<ExploreModel>(std::move(services));
    }
    static QStringList titles(const QVariantList &tiles)
    {
        // A tile without a title gives an empty entry, so positions still match the tile list.
        QStringList out;
        for (const QVariant &tile : tiles)
            out << tile.toMap().value("title").toString();
        return out;
    }
    // Each shown section as "Title: tile, tile".
    static QStringList grouped(const ExploreModel &model)
    {
        QStringList out;
        for (const QVariant &section : model.sections()) {
            const QVariantMap map = section.toMap();
            out << map.value("title").toString() + ": " + titles(map.value("tiles").toList()).join(", ");
        }
        return out;
    }
    // An order that was never stored and a stored empty one both come back as an empty list.
    QStringList stored() const { return preferences.getStringList(ExploreModel::kOrderKey).value_or(QStringList()); }

    // Declared before preferences because members are built in this order and destroyed in
    // reverse: the folder exists when the store opens and goes only after the store is gone.
    QTemporaryDir folder;
    Preferences preferences{folder.filePath("preferences.sqlite")};
    bool streak = true;
    // Grows in step with pushedArgs: entry n of both lists belongs to the same push.
    QStringList pushed;
    QList<QVariantMap> pushedArgs;
    GateSignal dashboardCloses;
};

} // namespace

// The sections keep an order of their own: Journey comes first although the tile order starts with
// community. Only within a section do the tiles follow the tile order.
TEST_F(ExploreModelTest, AFirstOpeningGroupsTheTableAndListsTheDefaultOrderThenTheRest)
{
    auto model = makeModel();
    EXPECT_EQ(model->viewMode(), "list");
    EXPECT_FALSE(model->reordering());
    EXPECT_EQ(grouped(*model), (QStringList{"Journey: Streak Dashboard, Achievements",
                                            "Out & About: Travel Mode, Nearby Masjids",
                                            "Community: Community, What's New, Spiritual Buddy, Family Circle"}));
    EXPECT_EQ(titles(model->reorderTiles()),
              (QStringList{"Community", "What's New", "Streak Dashboard", "Achievements", "Travel Mode",
                           "Nearby Masjids", "Spiritual Buddy", "Family Circle"}));
    EXPECT_EQ(model->sections().first().toMap().value("arabic"), "رحلة");
}

// The drop index counts positions with the moved tile still in the list, so a downward move ends
// one place lower than the index says. From 0 with drop 3, community is taken out and lands at
// index 2, just before achievements. Drop 8 equals the list size and means the end. Drops 2 and 3
// for the tile at 2 both leave it where it was.
TEST_F(ExploreModelTest, MovesStoreTheShownOrderWithTheDropCountingTheMovedTileInPlace)
{
    struct Case {
        int from;
        int drop;
        QStringList order;
    };
    const Case cases[] = {
        {7, 0, {"family", "community", "whats_new", "streak", "achievements", "travel", "masjids", "buddy"}},
        // Downwards: lands before the tile that was at the drop index.
        {0, 3, {"whats_new", "streak", "community", "achievements", "travel", "masjids", "buddy", "family"}},
        {0, 8, {"whats_new", "streak", "achievements", "travel", "masjids", "buddy", "family", "community"}},
        {2, 2, kFirstOrder},
        {2, 3, kFirstOrder},
    };
    for (const Case &c : cases) {
        // Without this the next model would start from the order the previous case stored. It also
        // shows that a drop which changes nothing still writes the full order.
        preferences.remove(ExploreModel::kOrderKey);
        auto model = makeModel();
        model->move(c.from, c.drop);
        EXPECT_EQ(stored(), c.order) << c.from << " to " << c.drop;
        EXPECT_EQ(model->orderedIds(), c.order);
    }
    // The last case left kFirstOrder in the store, so index 7 is family again.
    auto model = makeModel();
    model->move(7, 0);
    EXPECT_EQ(grouped(*model).last(), "Community: Family Circle, Community, What's New, Spiritual Buddy");
}

// Only shown tiles count for move(): seven are visible, so drop 7 puts masjids behind travel. The
// unknown ramadan and the switched-off streak are absent from orderedIds(), yet they are written
// behind the visible ids in their stored order, so a tile that returns later is not lost from the
// list.
TEST_F(ExploreModelTest, HiddenAndUnknownIdsStayStoredAtTheEndAfterAMove)
{
    streak = false;
    preferences.setStringList(ExploreModel::kOrderKey, {"ramadan", "masjids", "streak", "community"});
    auto model = makeModel();
    EXPECT_EQ(grouped(*model).first(), "Journey: Achievements");
    EXPECT_EQ(model->orderedIds(),
              (QStringList{"masjids", "community", "whats_new", "buddy", "family", "achievements", "travel"}));
    model->move(0, 7);
    EXPECT_EQ(stored(), (QStringList{"community", "whats_new", "buddy", "family", "achievements", "travel", "masjids",
                                     "ramadan", "streak"}));
}

TEST_F(ExploreModelTest, TheViewIsStoredAndReadBackWhileReorderingNeverIs)
{
    {
        // This model is gone before the next one is built, so the grid seen afterwards can only
        // come from the store.
        auto model = makeModel();
        model->toggleViewMode();
        EXPECT_EQ(model->viewMode(), "grid");
        // Reordering is reached from the list only.
        model->startReorder();
        EXPECT_FALSE(model->reordering());
        model->toggleViewMode();
        model->startReorder();
        EXPECT_TRUE(model->reordering());
        // No view switch while reordering.
        model->toggleViewMode();
        EXPECT_EQ(model->viewMode(), "list");
        model->finishReorder();
        model->toggleViewMode();
    }
    EXPECT_EQ(preferences.getString(ExploreModel::kViewKey), "grid");
    auto reopened = makeModel();
    EXPECT_EQ(reopened->viewMode(), "grid");
    EXPECT_FALSE(reopened->reordering());

    // Only the exact lower-case word selects the grid; other text and a null string fall back to
    // the list.
    for (const QString &stored : {QString("tiles"), QString("GRID"), QString()}) {
        preferences.setString(ExploreModel::kViewKey, stored);
        EXPECT_EQ(makeModel()->viewMode(), "list") << stored.toStdString();
    }
}

TEST_F(ExploreModelTest, TapsOpenTheirScreensButNotWhileReordering)
{
    auto model = makeModel();
    model->open("community");
    model->open("masjids");
    // An id that belongs to no tile pushes nothing, which is why two routes are expected after
    // three taps.
    model->open("nothing");
    EXPECT_EQ(pushed, (QStringList{"CommunityScreen", "NearbyMasjidsScreen"}));
    EXPECT_EQ(pushedArgs.first().value("initialTab"), 0);
    model->startReorder();
    model->open("buddy");
    EXPECT_EQ(pushed.size(), 2);
}

TEST_F(ExploreModelTest, TheDashboardClosingReadsTheStreakSwitchAgain)
{
    auto model = makeModel();
    model->open("streak");
    ASSERT_EQ(pushed, QStringList{"StreakDashboardScreen"});
    streak = false;
    // The tile is still there although the switch is already off: the model keeps the value it
    // read until the pushed screen has closed.
    EXPECT_EQ(model->reorderTiles().size(), 8);
    dashboardCloses.raise();
    // Raising the gate resumes the suspended push. The wait runs the event loop, so the test
    // doesn't depend on the model updating within raise() itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->reorderTiles().size() == 7; }));
    EXPECT_FALSE(model->orderedIds().contains("streak"));
}

TEST(WhatsNewModelTest, OneCardOpensAtATimeAndTheOpenOneClosesToNone)
{
    WhatsNewModel model;
    EXPECT_EQ(model.openIndex(), 0);
    // Each pair is a tap and the open index expected after it, with -1 for none. The steps build
    // on one another: the first closes card 0, which starts open, and the tap on 3 replaces card
    // 0. With nine entries, 9 and -2 are out of range and open nothing.
    const int steps[][2] = {{0, -1}, {0, 0}, {3, 3}, {8, 8}, {8, -1}, {9, -1}, {-2, -1}};
    for (const auto &step : steps) {
        model.toggle(step[0]);
        EXPECT_EQ(model.openIndex(), step[1]) << "tap " << step[0];
    }
}

TEST(WhatsNewModelTest, TheReleasesKeepTheirBuildTextsAndMonths)
{
    const QVariantList entries = WhatsNewModel::entries();
    ASSERT_EQ(entries.size(), 9);
    QStringList builds;
    QStringList months;
    int changes = 0;
    for (const QVariant &entry : entries) {
        builds << entry.toMap().value("build").toString();
        months << entry.toMap().value("month").toString();
        changes += int(entry.toMap().value("changes").toStringList().size());
    }
    EXPECT_EQ(builds.first(), "v2.3.0+36");
    EXPECT_EQ(builds[4], "v1.1.3");
    EXPECT_EQ(months.count("September 2026"), 2);
    EXPECT_EQ(months.count("June 2026"), 2);
    // One summand per release, 50 in all; only the total is compared.
    EXPECT_EQ(changes, 3 + 6 + 5 + 5 + 9 + 5 + 4 + 6 + 7);
    EXPECT_EQ(entries.last().toMap().value("changes").toStringList().first(), "Initial release of Miqvera");
}
