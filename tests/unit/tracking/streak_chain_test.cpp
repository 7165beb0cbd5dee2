/*
 * Seeds day entries and a stored record, runs one StreakRepository task to its end, and reads back
 * what was returned or kept. Two routes to a count are covered: the recalculation, which walks the
 * history back from today, and the rollover, which carries an older record into today when the
 * streak is read. The rest deals with moving a streak out of the preferences and with a history
 * box that cannot be used. Tables of cases run inside a single fixture, so a loop has to overwrite
 * or clear whatever the case before it left behind.
 */
#include "tracking_fixture.h"

#include "sqlite/sqlite_database.h"
#include "utils/crash_reporter.h"

#include <functional>

using namespace std::chrono_literals;

namespace {

// Builds the expected streakHistory: local midnights, newest first, and an empty list for a count
// of zero. Stepping the date and then taking its start of day stays right across a clock change,
// where stepping back 24 hours would land on 23:00 or 01:00.
QList<QDateTime> midnights(QDate newest, int count)
{
    QList<QDateTime> days;
    for (int i = 0; i < count; ++i)
        days.append(newest.addDays(-i).startOfDay());
    return days;
}

} // namespace

// A past day needs its five prayers to count, while today counts from its first mark: nine full
// days plus today's Asr give 10.
TEST_F(TrackingTest, NineFullDaysAndOneMarkTodayMakeTen)
{
    setFullDays(today().addDays(-1), 9);
    runTask(streaks->markPrayerCompleted("Asr"));

    const PrayerStreak record = *storedRecord();
    EXPECT_EQ(record.currentStreak, 10);
    EXPECT_EQ(record.longestStreak, 10);
    EXPECT_EQ(record.streakHistory, midnights(today(), 10));
    EXPECT_EQ(record.todayPrayers, marks({"Asr"}));
}

// The walk covers today and the 400 days before it, so 450 stored days still give 400 + 1 = 401.
// The list runs newest first, which makes its last entry the oldest day reached.
TEST_F(TrackingTest, TheWalkStopsAt400DaysBack)
{
    setFullDays(today().addDays(-1), 450);
    runTask(streaks->markPrayerCompleted("Asr"));
    EXPECT_EQ(storedRecord()->currentStreak, 401);
    EXPECT_EQ(storedRecord()->streakHistory.last(), today().addDays(-400).startOfDay());
}

TEST_F(TrackingTest, RestDaysKeepTheChainOnlyForAWomanTrackingHerCycle)
{
    struct Case {
        const char *name;
        const char *gender;
        bool tracking;
        int expected;
    };
    // The days in a rest period count as well as bridge: three rest days and the four full days
    // behind them make 7. When the period does not apply, yesterday is just a day without marks
    // and the chain is 0.
    const Case cases[] = {
        {"woman tracking her cycle", "female", true, 3 + 4},
        {"tracking switched off", "female", false, 0},
        {"not a woman", "male", true, 0},
    };
    // Four full days, then a rest period over the last three days.
    setFullDays(today().addDays(-4), 4);
    // Stored once before the loop, because the cases differ in preferences alone and the same
    // period must be honoured or ignored accordingly.
    addRestPeriod(today().addDays(-3), today().addDays(-1));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        preferences->setString("user_gender", c.gender);
        preferences->setBool("cycle_tracking_enabled", c.tracking);
        runTask(streaks->recalculateStreakChain());
        // Today has no mark and is no rest day: the chain ends yesterday.
        EXPECT_EQ(storedRecord()->currentStreak, c.expected);
    }
}

// Yesterday lacks its Isha and three full days lie behind it. With the grace yesterday counts and
// the chain is 3 + 1 = 4; without it the walk stops at yesterday and gives 0.
TEST_F(TrackingTest, FlexibleIshaGraceLastsUntilFajr)
{
    struct Case {
        const char *name;
        const char *strictness;
        QTime now;
        bool yesterdayCounts;
    };
    const Case cases[] = {
        {"flexible after midnight", "flexible", {0, 30}, true},
        {"flexible after Fajr", "flexible", {5, 30}, false},
        {"strict after midnight", "strict", {0, 30}, false},
    };
    const QDate day = today();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setNow(QDateTime(day, c.now));
        // The grace ends at the cached Fajr, 04:50 by default, so 00:30 falls before it and 05:30
        // after it.
        cacheTimes(day);
        setStrictness(c.strictness);
        setFullDays(day.addDays(-2), 3);
        setDay(day.addDays(-1), marks({"Fajr", "Dhuhr", "Asr", "Maghrib"}));
        runTask(streaks->recalculateStreakChain());
        EXPECT_EQ(storedRecord()->currentStreak, c.yesterdayCounts ? 4 : 0);
    }
}

// The repair looks for a day that holds an Isha while the day before lacks one, and moves that
// mark back a day. The cases stand on both edges of its range: today (0) and 14 days back are left
// alone, 1 and 13 are repaired.
TEST_F(TrackingTest, AnIshaMarkedOnTheNextDayIsMovedBackOverTheDaysBeforeToday)
{
    struct Case {
        int back; // days back of the day that holds only an Isha
        bool moves;
    };
    // Today's Isha may be today's own; beyond fourteen days nothing is looked at.
    const Case cases[] = {{0, false}, {1, true}, {13, true}, {14, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.back);
        // The repair scans a range of days and returns one answer for the whole run, so entries
        // left from the previous case could change the result of this one.
        boxes->box("prayer_history").clear();
        const QDate later = today().addDays(-c.back);
        setDay(later.addDays(-1), marks({"Fajr", "Dhuhr"}));
        setDay(later, marks({"Isha"}));
        // The returned flag tells whether a mark was moved, and has to agree with the two days
        // checked next.
        EXPECT_EQ(runTask(streaks->repairIshaAfterMidnightHistory()), c.moves);
        EXPECT_EQ(history(later.addDays(-1)), c.moves ? marks({"Fajr", "Dhuhr", "Isha"}) : marks({"Fajr", "Dhuhr"}));
        EXPECT_EQ(history(later), c.moves ? marks({}) : marks({"Isha"}));
    }

    // Marked this evening after a partial yesterday, and taken back: it stays
    // today's throughout.
    boxes->box("prayer_history").clear();
    // Yesterday lacks an Isha here too, so a mark made at 20:00 could be mistaken for a late one.
    // Both the mark and its removal must leave yesterday's two marks alone.
    setDay(today().addDays(-1), marks({"Fajr", "Dhuhr"}));
    setNow(QDateTime(today(), QTime(20, 0)));
    runTask(streaks->markPrayerCompleted("Isha"));
    EXPECT_EQ(history(today()), marks({"Isha"}));
    runTask(streaks->unmarkPrayerCompleted("Isha"));
    EXPECT_EQ(history(today()), marks({}));
    EXPECT_EQ(history(today().addDays(-1)), marks({"Fajr", "Dhuhr"}));
}

// Six days back from 1 April reach 27 March, and from 27 October they reach 22 October, so both
// runs contain the day of 23 or 25 hours. Stepping by a fixed 24 hours from ten past midnight
// could skip that day or visit it twice.
TEST_F(TrackingTest, DaylightSavingDaysAreWalkedOnce)
{
    // London: clocks go forward on 30 March and back on 26 October 2025.
    for (const QDate day : {QDate(2025, 4, 2), QDate(2025, 10, 28)}) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        boxes->box("prayer_history").clear();
        setNow(QDateTime(day, QTime(0, 10)));
        setFullDays(day.addDays(-1), 6);
        runTask(streaks->recalculateStreakChain());
        // Today has no mark, so the chain starts at yesterday and holds the six seeded days and no
        // more.
        EXPECT_EQ(storedRecord()->currentStreak, 6);
        EXPECT_EQ(storedRecord()->streakHistory, midnights(day.addDays(-1), 6));

        // One mark a day across the change keeps the record rolling day by day.
        setNow(QDateTime(day.addDays(1), QTime(0, 5)));
        runTask(streaks->markPrayerCompleted("Fajr"));
        EXPECT_EQ(storedRecord()->currentStreak, 1); // yesterday was not full
    }
}

// The record's marks belong to the day of lastPrayerDate. Reading it on a later day closes that
// day and starts an unmarked today; here two whole days without use lie between, so the count
// drops to 0 while the longest stays 5.
TEST_F(TrackingTest, DaysAwayAfterACompleteDayResetTheRolloverAndKeepTheLongest)
{
    const QDate lastUsed = today().addDays(-3);
    setFullDays(lastUsed, 5);
    storeRecord(PrayerStreak{5, 5, QDateTime(lastUsed, QTime(21, 0)), fullDay(), midnights(lastUsed, 5)});

    const PrayerStreak rolled = runTask(streaks->getPrayerStreak());
    EXPECT_EQ(rolled.currentStreak, 0);
    EXPECT_EQ(rolled.longestStreak, 5);
    EXPECT_EQ(rolled.todayPrayers, daily_prayers::unmarked());
    EXPECT_EQ(rolled.lastPrayerDate, time.now());

    // Used yesterday with a full day: that day carries on.
    storeRecord(PrayerStreak{5, 5, QDateTime(today().addDays(-1), QTime(21, 0)), fullDay(), {}});
    // The test gives yesterday no history entry, so the full day is known from the record's own
    // marks. The rollover adds that day to the stored count: 5 + 1 = 6.
    EXPECT_EQ(runTask(streaks->getPrayerStreak()).currentStreak, 6);
}

// A check that no prayer is false would hold for a map without entries. Both places that judge a
// day are tried: the history entry during the walk, then the record's marks during the rollover.
TEST_F(TrackingTest, AnEmptyMapIsNoFullDay)
{
    setDay(today().addDays(-1), {});
    setFullDays(today().addDays(-2), 3);
    runTask(streaks->recalculateStreakChain());
    // The three full days further back do not help, since the chain is already broken at
    // yesterday.
    EXPECT_EQ(storedRecord()->currentStreak, 0);

    storeRecord(PrayerStreak{4, 4, QDateTime(today().addDays(-1), QTime(20, 0)), {}, {}});
    EXPECT_EQ(runTask(streaks->getPrayerStreak()).currentStreak, 0);
}

// Yesterday's marks are known from two sources, the history and the record, and four marks in
// either one are enough for the grace: 5 + 1 = 6. A missing prayer other than Isha is not
// forgiven, which the case without Asr shows.
TEST_F(TrackingTest, TheRolloverForgivesYesterdaysIshaOnlyUntilFajrInFlexibleMode)
{
    struct Case {
        const char *name;
        const char *strictness;
        QTime now;
        Marks yesterdayHistory;
        Marks recordMarks;
        int expected;
    };
    const Marks fourMarked = marks({"Fajr", "Dhuhr", "Asr", "Maghrib"});
    const Case cases[] = {
        {"history without Isha, after midnight", "flexible", {0, 30}, fourMarked, marks({}), 6},
        {"record without Isha, after midnight", "flexible", {0, 30}, marks({}), fourMarked, 6},
        {"after Fajr", "flexible", {5, 30}, fourMarked, fourMarked, 0},
        {"strict", "strict", {0, 30}, fourMarked, fourMarked, 0},
        {"Asr missing too", "flexible", {0, 30}, marks({"Fajr", "Dhuhr", "Maghrib"}), marks({}), 0},
    };
    const QDate day = today();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setNow(QDateTime(day, c.now));
        cacheTimes(day);
        setStrictness(c.strictness);
        setDay(day.addDays(-1), c.yesterdayHistory);
        storeRecord(PrayerStreak{5, 5, QDateTime(day.addDays(-1), QTime(21, 0)), c.recordMarks, {}});
        const PrayerStreak rolled = runTask(streaks->getPrayerStreak());
        EXPECT_EQ(rolled.currentStreak, c.expected);
        // The longest follows the new count when that passes it, so it is 6 in the forgiven cases
        // and stays 5 after a reset.
        EXPECT_EQ(rolled.longestStreak, std::max(5, c.expected));
        // The rollover saves what it returns, so a second read starts from the rolled record.
        EXPECT_EQ(*storedRecord(), rolled);
    }
}

// The days away are today minus 4 to today minus 1. Three rest days out of those four keep the
// count, two do not, and a rest day yesterday is enough by itself. A kept count comes out as 5 + 1
// = 6.
TEST_F(TrackingTest, TheRolloverAfterDaysAwayKeepsTheCountWhenTheGapWasRest)
{
    struct Case {
        const char *name;
        bool tracking;
        int firstRestBack; // a rest period from this many days back
        int lastRestBack;  // to this many
        int expected;
    };
    // Last used five days ago at 21:00; now 14:00: four whole days away, and
    // four days after the last one counted (at 21:00) before now.
    const Case cases[] = {
        {"rest over all but one day away", true, 4, 2, 6},
        {"rest over two of them", true, 4, 3, 0},
        {"rest yesterday", true, 1, 1, 6},
        {"no rest", true, 0, -1, 0},
        {"rest while not tracking", false, 4, 2, 0},
    };
    const QDate day = today();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // addRestPeriod adds to the stored periods, so without this the periods of earlier cases
        // would still cover the gap in later ones.
        preferences->remove("menstrual_cycles");
        womanTrackingCycle(c.tracking);
        // A last day of -1 marks the case without a rest period.
        if (c.lastRestBack >= 0)
            addRestPeriod(day.addDays(-c.firstRestBack), day.addDays(-c.lastRestBack));
        storeRecord(PrayerStreak{5, 5, QDateTime(day.addDays(-5), QTime(21, 0)), marks({"Fajr"}), {}});
        EXPECT_EQ(runTask(streaks->getPrayerStreak()).currentStreak, c.expected);
    }
}

TEST_F(TrackingTest, TodayIsFrozenOnlyInsideARestPeriodOfAWomanTrackingHerCycle)
{
    struct Case {
        const char *name;
        const char *gender;
        bool tracking;
        int lastRestBack; // the rest period ends this many days back
        bool frozen;
    };
    const Case cases[] = {
        {"rest today", "female", true, 0, true},
        {"rest ended yesterday", "female", true, 1, false},
        {"tracking off", "female", false, 0, false},
        {"not a woman", "male", true, 0, false},
        {"gender never given", "", true, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        preferences->clear();
        // An empty name leaves the key out, so this case tests an absent gender and not a stored
        // empty string.
        if (*c.gender)
            preferences->setString("user_gender", c.gender);
        preferences->setBool("cycle_tracking_enabled", c.tracking);
        // The period is four days long and its last day belongs to it: ending 0 days back it
        // includes today, ending 1 day back it does not.
        addRestPeriod(today().addDays(-c.lastRestBack - 3), today().addDays(-c.lastRestBack));
        EXPECT_EQ(runTask(streaks->isStreakFrozenToday()), c.frozen);
    }
}

TEST_F(TrackingTest, TheLegacyStreakMovesIntoTheBoxOnceItConverts)
{
    const QDate yesterday = today().addDays(-1);
    setFullDays(yesterday, 1);
    // A value that does not convert is left in place and tried again.
    for (const char *bad : {"[1, 2]", "{not json", R"({"lastPrayerDate": "yesterday"})"}) {
        SCOPED_TRACE(bad);
        preferences->setString("prayer_streak_data", bad);
        // A failed conversion reads as an empty streak and stores nothing. Saving that empty
        // record would block a later conversion, because a record in the box wins over the
        // preference.
        EXPECT_EQ(runTask(streaks->getPrayerStreak()), PrayerStreak::empty(time));
        EXPECT_FALSE(storedRecord().has_value());
    }

    // Without its marks, last used yesterday (a full day in the history).
    preferences->setString("prayer_streak_data",
                           QStringLiteral(R"({"currentStreak": 4, "longestStreak": 9, "lastPrayerDate": "%1",
                                              "todayPrayers": null})")
                               .arg(QDateTime(yesterday, QTime(21, 0)).toString(Qt::ISODateWithMs)));
    // The conversion feeds straight into the rollover: the null marks say nothing about yesterday,
    // but its history entry is full, so 4 becomes 5.
    const PrayerStreak rolled = runTask(streaks->getPrayerStreak());
    EXPECT_EQ(rolled.currentStreak, 5);
    EXPECT_EQ(rolled.longestStreak, 9);
    EXPECT_EQ(rolled.todayPrayers, daily_prayers::unmarked());
    EXPECT_EQ(*storedRecord(), rolled);

    // With a record in the box, a legacy value that turns up later is ignored, even with a higher
    // count.
    preferences->setString("prayer_streak_data", R"({"currentStreak": 40})");
    EXPECT_EQ(runTask(streaks->getPrayerStreak()), rolled);
}

TEST_F(TrackingTest, AStoreThatCannotKeepTheLegacyStreakFailsTheRead)
{
    preferences->setString("prayer_streak_data", R"({"currentStreak": 4})");
    // A second connection removes the table beneath the open store, so saving the converted record
    // fails. The read must then throw and keep the preference, which still holds the sole copy of
    // the streak.
    SqliteDatabase(folder.filePath("boxes.sqlite")).exec("DROP TABLE entries");
    EXPECT_THROW(runTask(streaks->getPrayerStreak()), BoxStoreError);
    EXPECT_FALSE(storedRecord().has_value());
    EXPECT_TRUE(preferences->containsKey("prayer_streak_data"));
}

// Leaves the history box unopened, so work that reads or writes it fails with BoxStoreError. Tests
// built on this can seed the record but not the day entries.
class UnreadableHistoryTest : public TrackingTest {
protected:
    UnreadableHistoryTest() : TrackingTest(false) {}
};

// Taking the failed read for days without marks would replace a streak of 5 with a lower one. The
// whole record is compared, so a change to a single field shows as well.
TEST_F(UnreadableHistoryTest, ARecalculationOverAFailedReadStoresNothing)
{
    const PrayerStreak stored{5, 9, time.now(), marks({"Fajr"}), midnights(today(), 5)};
    storeRecord(stored);
    EXPECT_THROW(runTask(streaks->recalculateStreakChain()), BoxStoreError);
    EXPECT_EQ(*storedRecord(), stored);
}

TEST_F(UnreadableHistoryTest, AFailedHistoryWriteFailsTheMark)
{
    struct Case {
        const char *name;
        Marks before;
        // Kept as a function so that the task is created after its case has been seeded, not while
        // the table is built.
        std::function<QCoro::Task<>()> operation;
    };
    const Case cases[] = {
        {"the first Fajr", marks({}), [&] { return streaks->markPrayerCompleted("Fajr"); }},
        {"the mark that completes the day", marks({"Fajr", "Dhuhr", "Asr", "Maghrib"}),
         [&] { return streaks->markPrayerCompleted("Isha"); }},
        {"the unmark of a full day's Fajr", fullDay(), [&] { return streaks->unmarkPrayerCompleted("Fajr"); }},
    };
    cacheTimes(today()); // so the buddy would hear of a mark
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // An hour before 14:00 is still today, so no rollover takes part and the failure comes
        // from the mark or unmark itself.
        const PrayerStreak stored{3, 7, time.now().addSecs(-3600), c.before, midnights(today(), 3)};
        storeRecord(stored);
        // Starting both counters at 2 makes a wrong step up or down visible.
        boxes->box("activity_tracker").put("fajr_prayer_count", 2);
        boxes->box("activity_tracker").put("perfect_days_count", 2);

        // The error has to reach the caller with no side effect left behind: record, counters,
        // achievements, notifications, buddy and follow-ups must look as they did before.
        EXPECT_THROW(runTask(c.operation()), BoxStoreError);
        EXPECT_EQ(*storedRecord(), stored);
        EXPECT_EQ(activity->getFajrCount(), 2);
        EXPECT_EQ(activity->getPerfectDaysCount(), 2);
        EXPECT_TRUE(boxes->box("achievements").isEmpty()) << "no achievement check ran";
        EXPECT_TRUE(pending().isEmpty());
        EXPECT_TRUE(buddy->calls.isEmpty());
        EXPECT_TRUE(followUps->cancelled.isEmpty());
    }
}

// One Fajr in the record does not settle whether yesterday was full, so the rollover needs the
// history. An unreadable day must not pass for an incomplete one, which would reset the 5 to 0.
TEST_F(UnreadableHistoryTest, TheRolloverOverAnUnreadableYesterdayStoresNothing)
{
    const PrayerStreak stored{5, 9, QDateTime(today().addDays(-1), QTime(21, 0)), marks({"Fajr"}),
                              midnights(today().addDays(-1), 5)};
    storeRecord(stored);
    EXPECT_THROW(runTask(streaks->getPrayerStreak()), BoxStoreError);
    EXPECT_EQ(*storedRecord(), stored);
}
