#include "tracking_fixture.h"

#include "data/services/crash_reporter.h"

using namespace std::chrono_literals;

namespace {

QList<QDateTime> midnights(QDate newest, int count)
{
    QList<QDateTime> days;
    for (int i = 0; i < count; ++i)
        days.append(newest.addDays(-i).startOfDay());
    return days;
}

} // namespace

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
    const Case cases[] = {
        {"woman tracking her cycle", "female", true, 3 + 4},
        {"tracking switched off", "female", false, 0},
        {"not a woman", "male", true, 0},
    };
    // Four full days, then a rest period over the last three days.
    setFullDays(today().addDays(-4), 4);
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
        cacheTimes(day);
        setStrictness(c.strictness);
        setFullDays(day.addDays(-2), 3);
        setDay(day.addDays(-1), marks({"Fajr", "Dhuhr", "Asr", "Maghrib"}));
        runTask(streaks->recalculateStreakChain());
        EXPECT_EQ(storedRecord()->currentStreak, c.yesterdayCounts ? 4 : 0);
    }
}

TEST_F(TrackingTest, AnIshaMarkedOnTheNextDayIsMovedBackWithinFourteenDays)
{
    // Yesterday and 15 days ago: some marks but no Isha; the day after each
    // holds only an Isha.
    for (int back : {1, 15}) {
        setDay(today().addDays(-back), marks({"Fajr", "Dhuhr"}));
        setDay(today().addDays(-back + 1), marks({"Isha"}));
    }
    EXPECT_TRUE(runTask(streaks->repairIshaAfterMidnightHistory()));
    EXPECT_EQ(history(today().addDays(-1)), marks({"Fajr", "Dhuhr", "Isha"}));
    EXPECT_EQ(history(today()), marks({}));
    // Beyond the fourteen days nothing moves.
    EXPECT_EQ(history(today().addDays(-15)), marks({"Fajr", "Dhuhr"}));
    EXPECT_EQ(history(today().addDays(-14)), marks({"Isha"}));
    EXPECT_FALSE(runTask(streaks->repairIshaAfterMidnightHistory()));
}

TEST_F(TrackingTest, DaylightSavingDaysAreWalkedOnce)
{
    // London: clocks go forward on 30 March and back on 26 October 2025.
    for (const QDate day : {QDate(2025, 4, 2), QDate(2025, 10, 28)}) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        boxes->box("prayer_history").clear();
        setNow(QDateTime(day, QTime(0, 10)));
        setFullDays(day.addDays(-1), 6);
        runTask(streaks->recalculateStreakChain());
        EXPECT_EQ(storedRecord()->currentStreak, 6);
        EXPECT_EQ(storedRecord()->streakHistory, midnights(day.addDays(-1), 6));

        // One mark a day across the change keeps the record rolling day by day.
        setNow(QDateTime(day.addDays(1), QTime(0, 5)));
        runTask(streaks->markPrayerCompleted("Fajr"));
        EXPECT_EQ(storedRecord()->currentStreak, 1); // yesterday was not full
    }
}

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
    EXPECT_EQ(runTask(streaks->getPrayerStreak()).currentStreak, 6);
}

TEST_F(TrackingTest, AnEmptyMapIsNoFullDay)
{
    setDay(today().addDays(-1), {});
    setFullDays(today().addDays(-2), 3);
    runTask(streaks->recalculateStreakChain());
    EXPECT_EQ(storedRecord()->currentStreak, 0);

    storeRecord(PrayerStreak{4, 4, QDateTime(today().addDays(-1), QTime(20, 0)), {}, {}});
    EXPECT_EQ(runTask(streaks->getPrayerStreak()).currentStreak, 0);
}

class UnreadableHistoryTest : public TrackingTest {
protected:
    UnreadableHistoryTest() : TrackingTest(false) {}
};

TEST_F(UnreadableHistoryTest, ARecalculationOverAFailedReadStoresNothing)
{
    const PrayerStreak stored{5, 9, time.now(), marks({"Fajr"}), midnights(today(), 5)};
    storeRecord(stored);
    EXPECT_THROW(runTask(streaks->recalculateStreakChain()), BoxStoreError);
    EXPECT_EQ(*storedRecord(), stored);
}

TEST_F(UnreadableHistoryTest, AFailedHistoryWriteFailsTheMark)
{
    EXPECT_THROW(runTask(streaks->markPrayerCompleted("Fajr")), BoxStoreError);
    EXPECT_TRUE(followUps->cancelled.isEmpty());
}
