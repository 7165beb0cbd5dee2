/*
 * Checks how achievements reach the screen, in two layers. The achievement_grid functions are
 * called directly on hand-built lists, covering filtering, order, the summary line and the texts
 * of a tile and its detail view. The model then runs over the fixture's repository: a goal is
 * edited and saved first, load() reads the stored set, and tabChanged() refilters the grid.
 */
#include "tracking_fixture.h"

#include "ui/features/home/view_models/home_rows_model.h"
#include "ui/features/tracking/view_models/achievement_grid.h"
#include "ui/features/tracking/view_models/achievements_model.h"

namespace {

// The defaults give a locked, undated goal with target 1 and no progress, so a test names only
// what differs.
Achievement goal(const char *id, const char *category, bool unlocked = false,
                 std::optional<QDateTime> date = std::nullopt, int target = 1, int current = 0)
{
    Achievement a;
    a.id = QString::fromLatin1(id);
    a.title = a.id;
    a.category = QString::fromLatin1(category);
    a.isUnlocked = unlocked;
    a.unlockedDate = date;
    a.target = target;
    a.current = current;
    return a;
}

QStringList idsOf(const QList<Achievement> &list)
{
    QStringList ids;
    for (const Achievement &a : list)
        ids << a.id;
    return ids;
}

QDateTime march(int day) { return QDateTime(QDate(2025, 3, day), QTime(9, 0)); }

} // namespace

// Unlocked goals sort by date, the 9th before the 1st, and one without a date goes behind the
// dated ones. Locked goals follow in the order of the input list.
TEST(AchievementGridTest, UnlockedNewestFirstThenLockedInOrder)
{
    const QList<Achievement> all{
        goal("l1", "prayer"),
        goal("u-old", "prayer", true, march(1)),
        goal("u-undated", "streak", true),
        goal("l2", "streak"),
        goal("u-new", "streak", true, march(9)),
        goal("g", "general"),
    };
    EXPECT_EQ(idsOf(achievement_grid::filtered(all, "all")),
              (QStringList{"u-new", "u-old", "u-undated", "l1", "l2", "g"}));
    EXPECT_EQ(idsOf(achievement_grid::filtered(all, "streak")), (QStringList{"u-new", "u-undated", "l2"}));
    // "general" has no tab of its own.
    for (const achievement_grid::Tab &tab : achievement_grid::tabs())
        if (QLatin1String(tab.key) != QLatin1String("all")) {
            EXPECT_FALSE(idsOf(achievement_grid::filtered(all, tab.key)).contains("g")) << tab.key;
        }
    // No goal in the list has this category, so the result is empty rather than the full list.
    EXPECT_TRUE(achievement_grid::filtered(all, "loyalty").isEmpty());
    EXPECT_TRUE(achievement_grid::filtered({}, "all").isEmpty());
    EXPECT_EQ(achievement_grid::unlockedSummary({}), "0 of 0 unlocked");
    EXPECT_EQ(achievement_grid::unlockedSummary(all), "3 of 6 unlocked");
}

TEST(AchievementGridTest, TileAndDetailTexts)
{
    struct Case {
        const char *name;
        Achievement achievement;
        const char *bottom;
        bool bar;
        // The share of the bar, held at 1 when the count passes the target: 3 of 7 gives 3/7, 9 of
        // 7 gives 1. The text still shows the raw 9/7.
        double progress;
        const char *status;
        const char *statusText;
        // A category with a tab gets a capitalised label; "general" has none and comes back as its
        // key.
        const char *category;
    };
    // A target of 1 or 0 shows "Locked" without a bar, even with a count of 4 against 0, so no
    // share is ever taken of a zero target.
    const Case cases[] = {
        {"target 1", goal("a", "prayer"), "Locked", false, 0, "locked", "Not yet unlocked", "Prayer"},
        {"three of seven", goal("b", "tasbih", false, {}, 7, 3), "3/7", true, 3.0 / 7, "progress", "3 / 7", "Tasbih"},
        {"past the target", goal("c", "quran", false, {}, 7, 9), "9/7", true, 1, "progress", "9 / 7", "Quran"},
        {"unlocked with a date", goal("d", "general", true, march(5)), "UNLOCKED", false, 0, "dated",
         "Unlocked Mar 5, 2025", "general"},
        {"unlocked without a date", goal("e", "streak", true), "UNLOCKED", false, 0, "unlocked", "Unlocked",
         "Streak"},
        {"target 0", goal("f", "special", false, {}, 0, 4), "Locked", false, 0, "locked", "Not yet unlocked",
         "Special"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QVariantMap tile = achievement_grid::tile(c.achievement);
        EXPECT_EQ(tile.value("bottomText").toString(), c.bottom);
        EXPECT_EQ(tile.value("showBar").toBool(), c.bar);
        EXPECT_DOUBLE_EQ(tile.value("progress").toDouble(), c.progress);
        const QVariantMap detail = achievement_grid::detail(c.achievement);
        EXPECT_EQ(detail.value("status").toString(), c.status);
        EXPECT_EQ(detail.value("statusText").toString(), c.statusText);
        EXPECT_EQ(detail.value("category").toString(), c.category);
    }
}

class AchievementsScreenTest : public TrackingTest {};

TEST_F(AchievementsScreenTest, HeaderTabsAndTheEmptyCategory)
{
    QList<Achievement> all = runTask(streaks->getAchievements());
    all[3].isUnlocked = true;
    all[3].unlockedDate = march(5);
    runTask(streaks->saveAchievements(all));

    // Before the first load the model is loading but not empty, which keeps the two states apart.
    AchievementsModel model(streaks, nullptr);
    EXPECT_TRUE(model.loading());
    EXPECT_FALSE(model.empty());
    runTask(model.load());
    EXPECT_EQ(model.headerText(), "1 of 54 unlocked");
    EXPECT_EQ(model.grid()->count(), 54);
    // The one unlocked goal moves to the front, whatever its place in the stored list.
    EXPECT_EQ(model.grid()->get(0, "id").toString(), all[3].id);

    // The strip still moving to a tab leaves the grid alone.
    model.tabChanged(9, true);
    EXPECT_EQ(model.grid()->count(), 54);
    model.tabChanged(9, false);
    EXPECT_EQ(model.selectedTab(), 9);
    // Counted from the list itself, so the expectation follows the catalogue when loyalty goals
    // are added or removed.
    const int loyalty = int(std::count_if(all.begin(), all.end(), [](const Achievement &a) {
        return a.category == "loyalty";
    }));
    EXPECT_EQ(model.grid()->count(), loyalty);
    EXPECT_EQ(model.empty(), loyalty == 0);
}
