/*
 * Checks how a day's prayer flags are kept: one save leaves the day's other flags alone, and an
 * older history held as one preferences string moves into the prayer_history box when history is
 * read.
 */
#include "tracking_fixture.h"

#include "../theme/recording_crash_backend.h"

TEST_F(TrackingTest, SavingAFlagKeepsTheDaysOtherFlags)
{
    const QDate day = today();
    EXPECT_EQ(history(day), daily_prayers::unmarked());
    runTask(WidgetUpdateService::savePrayerCompletion("Asr", true, QDateTime(day, QTime(23, 59))));
    runTask(WidgetUpdateService::savePrayerCompletion("Fajr", true, QDateTime(day, QTime(0, 1))));
    // The flag goes to the date passed in, even at one minute past midnight; saving at this level
    // does not shift Isha to the day before.
    runTask(WidgetUpdateService::savePrayerCompletion("Isha", true, QDateTime(day.addDays(1), QTime(0, 1))));
    EXPECT_EQ(history(day), marks({"Fajr", "Asr"}));
    EXPECT_EQ(history(day.addDays(1)), marks({"Isha"}));
}

TEST_F(TrackingTest, TheLegacyHistoryMovesOnceAsItWasStored)
{
    BreadcrumbCapture crumbs;
    preferences->setString("prayer_completion_history",
                           R"({"2024-01-02": {"Fajr": 1, "Isha": true}, "2024-01-03": [true], "2024-01-04": {}})");
    EXPECT_EQ(history(QDate(2024, 1, 2)), (Marks{{"Fajr", true}, {"Isha", true}}));
    EXPECT_EQ(history(QDate(2024, 1, 3)), daily_prayers::unmarked());
    // The breadcrumb counts three days but the box holds two; the 3rd, a list instead of a map,
    // reads as unmarked.
    EXPECT_EQ(boxes->box("prayer_history").length(), 2);
    EXPECT_TRUE(crumbs.breadcrumbs().contains("✅ Prayer history migration successful (3 days)"));

    // A streak never takes a partial legacy day for a full one.
    setNow(QDateTime(QDate(2024, 1, 3), QTime(12, 0)));
    runTask(streaks->recalculateStreakChain());
    EXPECT_EQ(storedRecord()->currentStreak, 0);

    // Not again in this process, even when the box is emptied.
    boxes->box("prayer_history").clear();
    EXPECT_EQ(history(QDate(2024, 1, 2)), daily_prayers::unmarked());
}
