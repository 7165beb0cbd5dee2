/*
 * Checks the activity counters: their move from preferences into the "activity_tracker" box, the
 * raises, and the achievement check that follows most of them. The number of loads of the
 * fixture's reading progress shows how often that check ran.
 */
#include "tracking_fixture.h"

using namespace std::chrono_literals;

TEST_F(TrackingTest, ACounterMovesFromItsPreferenceOnce)
{
    preferences->setInt("fajr_prayer_count", 12);
    EXPECT_EQ(activity->getFajrCount(), 12);
    EXPECT_EQ(boxes->box("activity_tracker").get("fajr_prayer_count").toInt(), 12);
    runTask(activity->incrementFajrCount());
    preferences->setInt("fajr_prayer_count", 40);
    // 12 plus one raise. The 40 written to the preference afterwards is ignored, because the box
    // already has the counter.
    EXPECT_EQ(activity->getFajrCount(), 13);
    EXPECT_EQ(quran->loads, 1); // the raise re-ran the achievement check

    // A counter that is already 0 stays there instead of going negative.
    runTask(activity->decrementPerfectDays());
    EXPECT_EQ(activity->getPerfectDaysCount(), 0);
}

TEST_F(TrackingTest, ABookCountsTheFirstTimeItIsOpened)
{
    runTask(activity->recordBookOpened("riyad"));
    runTask(activity->recordBookOpened("riyad"));
    runTask(activity->recordBookOpened("adab"));
    EXPECT_EQ(activity->getBooksOpenedCount(), 2);
    // The opened ids stay in the preferences, in the order of first opening.
    EXPECT_EQ(preferences->getStringList("books_opened_ids"), QStringList({"riyad", "adab"}));
    EXPECT_EQ(quran->loads, 2); // no re-check for a book opened before
    EXPECT_TRUE(achievement("book_reader").isUnlocked);
}

TEST_F(TrackingTest, RaisesStartedTogetherAllCount)
{
    quran->yield = true; // each re-check waits, so the raises overlap
    // All ten raises are started before the first is awaited. If one wrote back a value read
    // before another's write, the total would end below 10.
    std::vector<QCoro::Task<>> raises;
    for (int i = 0; i < 10; ++i)
        raises.push_back(activity->incrementTasbihCycles());
    for (QCoro::Task<> &raise : raises)
        runTask(std::move(raise));
    EXPECT_EQ(activity->getTasbihCyclesCount(), 10);
    EXPECT_TRUE(achievement("tasbih_beginner").isUnlocked);
}

TEST_F(TrackingTest, AFirstStartCountsOneOpenAndFixesTheInstallDate)
{
    runTask(activity->incrementAppOpenCount());
    const QDateTime installed = activity->getInstallDate();
    EXPECT_EQ(installed, time.now());
    EXPECT_EQ(quran->loads, 0); // an app open re-checks nothing

    const OrderedVariantMap stats = activity->getAllActivityStats();
    EXPECT_EQ(stats.keys(), QStringList({"hadithRead", "duaRead", "tasbihCycles", "booksOpened", "qiblaUsed",
                                         "widgetUsed", "fajrCount", "perfectDays", "appOpens", "daysSinceInstall"}));
    for (const auto &[name, value] : stats)
        EXPECT_EQ(value.toInt(), name == "appOpens" ? 1 : 0) << name.toStdString();

    // Days are full spans of 24 hours from the install time, not calendar dates: one millisecond
    // short still gives 0.
    time.advance(24h - 1ms);
    EXPECT_EQ(activity->getDaysSinceInstall(), 0);
    time.advance(1ms);
    EXPECT_EQ(activity->getDaysSinceInstall(), 1);
    EXPECT_EQ(activity->getInstallDate(), installed);
}

TEST_F(TrackingTest, AStreakRecordThatCannotBeReadFailsTheRaiseAfterItCounted)
{
    boxes->box("prayer_data").put("current_streak", QStringLiteral("not a streak record"));
    // The counter is stored before the record is read, so the error reaches the caller but the
    // raise stays at 1.
    EXPECT_THROW(runTask(activity->incrementQiblaUsed()), BoxStoreError);
    EXPECT_EQ(activity->getQiblaUsedCount(), 1);
    EXPECT_EQ(quran->loads, 0) << "no check ran without the record";
}
