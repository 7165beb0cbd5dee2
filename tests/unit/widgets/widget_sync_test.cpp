/*
 * Follows prayer marks between the application and the home screen widget, in both directions.
 * Outward, syncToWidget turns the stored record into preferences and widget keys. Inward,
 * syncPrayerCompletionFromWidget takes a single tick, and the monitor's checkPendingSync picks up
 * what the widget left in storage. The tests share the fixture's recording storage, preferences
 * and clock, which stands at 14:00 on 2025-03-12. Refresh signals and un-awaited syncs need the
 * event loop, so settle() comes before the checks that depend on them.
 */
#include "widget_sync_fixture.h"

#include "data/services/widgets/prayer_sync_monitor_service.h"
#include "utils/guarded.h"

namespace {

const QStringList kFlagKeys = {"prayer_fajr_completed", "prayer_dhuhr_completed", "prayer_asr_completed",
                               "prayer_maghrib_completed", "prayer_isha_completed"};

} // namespace

TEST_F(WidgetSyncTest, SyncToWidgetWritesTheRecordAndTodaysDatedFlags)
{
    const QDateTime now = time.now();
    storeRecord({3, 7, now, Marks{{"Fajr", true}, {"Asr", false}},
                 {QDateTime(today().addDays(-1), QTime(0, 0)), QDateTime(today(), QTime(0, 0))}});
    runTask(sync->syncToWidget());

    // Asr comes before Fajr although the record was given them the other way round: the marks are
    // written in key order.
    const QString streak =
        R"({"currentStreak":3,"longestStreak":7,"lastPrayerDate":"2025-03-12T14:00:00.000",)"
        R"("todayPrayers":{"Asr":false,"Fajr":true},"streakHistory":["2025-03-11T00:00:00.000","2025-03-12T00:00:00.000"]})";
    // The streak object travels as a string inside the outer JSON, so its quotes are escaped here;
    // storage gets the same text unescaped.
    EXPECT_EQ(preferences->getString("prayer_widget_data"),
              R"({"prayer_Fajr":true,"prayer_Dhuhr":false,"prayer_Asr":false,"prayer_Maghrib":false,"prayer_Isha":false,)"
              R"("current_streak":3,"longest_streak":7,"streak_data":")"
                  + QString(streak).replace("\"", "\\\"") + "\"}");

    // Eleven writes, compared in order: four streak keys, five flags, then the two stamps that say
    // which day and moment the flags belong to. A key added to the sync has to be added here too.
    EXPECT_EQ(storage->writes, QStringList({"current_streak", "longest_streak", "streak_data", "prayer_streak"})
                                   + kFlagKeys + QStringList({"prayer_marks_date", "prayer_marks_as_of"}));
    EXPECT_EQ(storage->values.value("current_streak"), 3);
    EXPECT_EQ(storage->values.value("longest_streak"), 7);
    EXPECT_EQ(storage->values.value("prayer_streak"), 3);
    EXPECT_EQ(storage->values.value("streak_data"), streak);
    EXPECT_EQ(storage->values.value("prayer_fajr_completed"), true);
    for (const char *key : {"prayer_dhuhr_completed", "prayer_asr_completed", "prayer_maghrib_completed",
                            "prayer_isha_completed"})
        EXPECT_EQ(storage->values.value(key), false) << key;
    EXPECT_EQ(storage->values.value("prayer_marks_date"), "2025-03-12");
    // Milliseconds, unlike the last_sync_timestamp used further down, which holds seconds.
    EXPECT_EQ(storage->values.value("prayer_marks_as_of"), now.toMSecsSinceEpoch());

    // Only the prayers the record holds get their preference.
    EXPECT_EQ(preferences->getBool("prayer_Fajr"), true);
    EXPECT_EQ(preferences->getBool("prayer_Asr"), false);
    for (const char *name : {"prayer_Dhuhr", "prayer_Maghrib", "prayer_Isha"})
        EXPECT_FALSE(preferences->containsKey(name)) << name;
}

TEST_F(WidgetSyncTest, WidgetMarksFollowTheWindowRulesAndCorrectTheWidgetWhenRefused)
{
    // 14:00, before Asr (15:20), after Dhuhr (12:10).
    cacheTimes(today());
    struct Case {
        const char *strictness;
        const char *prayer;
        bool completed;
        bool marked;       // the application's mark afterwards
        bool synced;       // screens raised and the widget re-synced
    };
    const Case cases[] = {
        {"strict", "Asr", true, false, false},   // outside its window: refused
        {"flexible", "Asr", true, true, true},   // outside its window: marked all the same
        {"strict", "Dhuhr", true, true, true},   // inside its window
        {"strict", "Asr", false, false, true},   // an unmark is never validated
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.strictness) + " " + c.prayer + (c.completed ? " mark" : " unmark"));
        storeRecord({0, 0, time.now(), daily_prayers::unmarked(), {}});
        setStrictness(c.strictness);
        storage->writes.clear();
        // The widget has already flipped its own flag when the application hears of it. In the
        // refused row the flag stands at true and has to come back as false.
        storage->values.insert(widget_marks::flagKey(c.prayer), c.completed);
        refreshed.clear();
        BreadcrumbCapture crumbs;

        runTask(sync->syncPrayerCompletionFromWidget(c.prayer, c.completed));
        settle();
        EXPECT_EQ(storedRecord()->todayPrayers.value(c.prayer), c.marked);
        EXPECT_EQ(storage->values.value(widget_marks::flagKey(c.prayer)), c.marked);
        EXPECT_EQ(preferences->getBool(QStringLiteral("prayer_") + c.prayer), c.marked);
        EXPECT_EQ(refreshed, c.synced ? QStringList({"analytics", "progress", "home"}) : QStringList());
        // current_streak is written by a full sync, so it tells one apart from the refused row,
        // where the flag is put right without it.
        EXPECT_EQ(storage->writes.contains("current_streak"), c.synced);
        // The text can name Asr because the strict Asr mark is the one row with synced false;
        // another refused row would need its own message.
        if (!c.synced) {
            EXPECT_TRUE(crumbs.breadcrumbs().contains(
                "❌ Strict mode: Cannot mark prayer Asr. Reason: Prayer time has not arrived yet"));
        }
    }
}

TEST_F(WidgetSyncTest, ARestDayRefusalPutsBothSidesBackToTheApplicationsState)
{
    cacheTimes(today());
    // Fajr has to be marked before the rest period exists, since afterwards today takes neither
    // marks nor unmarks.
    runTask(streaks->markPrayerCompleted("Fajr"));
    womanTrackingCycle();
    addRestPeriod(today(), today());
    struct Case {
        const char *prayer;
        bool completed;
        bool preference; // the opposite of the request
        bool flag;       // what the application holds
        const char *error;
    };
    // Both expected values are the opposite of the request because each request tries to change
    // the held state: Dhuhr asks for true and stays false, Fajr asks for false and stays true.
    const Case cases[] = {
        {"Dhuhr", true, false, false, "Prayers cannot be marked during menstrual cycle period"},
        {"Fajr", false, true, true, "Prayers cannot be unmarked during menstrual cycle period"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.prayer);
        storage->values.insert(widget_marks::flagKey(c.prayer), c.completed);
        refreshed.clear();
        BreadcrumbCapture crumbs;
        runTask(sync->syncPrayerCompletionFromWidget(c.prayer, c.completed));
        settle();
        EXPECT_EQ(preferences->getBool(QStringLiteral("prayer_") + c.prayer), c.preference);
        EXPECT_EQ(storage->values.value(widget_marks::flagKey(c.prayer)), c.flag);
        EXPECT_EQ(storedRecord()->todayPrayers, marks({"Fajr"}));
        EXPECT_TRUE(refreshed.isEmpty());
        EXPECT_TRUE(crumbs.breadcrumbs().contains(QStringLiteral("❌ Error syncing prayer completion from widget: ")
                                                  + c.error));
    }
}

TEST_F(WidgetSyncTest, MarksMadeInTheAppSurviveTheNextImport)
{
    // The phone edition's wiring: every change of the marks is pushed out.
    StreakRepository::setMarksChangedHook(
        [this]() { spawnGuarded(QStringLiteral("widget sync"), sync->syncToWidget()); });
    // Leaves today's flags in storage with Asr false. Without the push that follows the mark, the
    // monitor would find that outdated false under today's date.
    runTask(sync->syncToWidget());
    runTask(streaks->markPrayerCompleted("Asr"));
    settle();
    EXPECT_EQ(storage->values.value("prayer_asr_completed"), true);

    PrayerSyncMonitorService monitor(storage, sync, streaks, time);
    runTask(monitor.checkPendingSync());
    settle();
    EXPECT_EQ(storedRecord()->todayPrayers, marks({"Asr"}));
}

TEST_F(WidgetSyncTest, FlagsOfAnEarlierDayAreNotReplayedButATickStillIs)
{
    for (const QString &key : kFlagKeys)
        storage->values.insert(key, true);
    storage->values.insert("prayer_marks_date", "2025-03-11");
    PrayerSyncMonitorService monitor(storage, sync, streaks, time);
    runTask(monitor.checkPendingSync());
    settle();
    EXPECT_EQ(storedRecord().value_or(PrayerStreak{}).todayPrayers.value("Fajr"), false);

    // A tick names its prayer and carries its own time in seconds: 1741780800 is 12:00 UTC on
    // 2025-03-12, so it belongs to today although the flags are dated the day before.
    storage->values.insert("last_prayer_sync", "Dhuhr");
    storage->values.insert("last_prayer_completed", true);
    storage->values.insert("last_sync_timestamp", "1741780800");
    runTask(monitor.checkPendingSync());
    // A second pass over the same storage must add nothing, neither from the tick already taken
    // nor from the old flags.
    runTask(monitor.checkPendingSync());
    settle();
    EXPECT_EQ(storedRecord()->todayPrayers, marks({"Dhuhr"}));
    EXPECT_EQ(storage->values.value("prayer_marks_date"), "2025-03-12");
}
