/*
 * Drives the streak service through marking, unmarking and past-day marking against a settable
 * clock, then checks what a mark touches: the history box, the stored streak record, counters,
 * achievements, buddy calls and follow-up cancellations. The operations are coroutines that
 * runTask() completes one at a time, except in the last two tests, which start several before
 * awaiting one to check that their writes do not undo each other. Many cases rest on one rule:
 * Isha marked after midnight belongs to the day before.
 */
#include "tracking_fixture.h"

#include "utils/refusal.h"

#include <functional>

TEST_F(TrackingTest, RefusalsComeInOrderWithTheirTexts)
{
    // The setup runs after preferences and clock are reset, so it may change both. The operation
    // is kept as a function because calling it starts the task, which must happen under the state
    // the setup made.
    struct Case {
        const char *name;
        std::function<void()> setup;
        std::function<QCoro::Task<>()> op;
        const char *text;
    };
    const QDate day = today();
    const auto restToday = [&] {
        womanTrackingCycle();
        addRestPeriod(day, day.addDays(2));
    };
    const Case cases[] = {
        {"a rest day comes before the strict window",
         [&] {
             // Both grounds for refusal hold at once: at 14:00 in strict mode Asr would also fail
             // the time check, as the next case shows, so the expected text proves that the rest
             // day is checked first.
             restToday();
             setStrictness("strict");
             cacheTimes(day);
         },
         [&] { return streaks->markPrayerCompleted("Asr"); }, "Prayers cannot be marked during menstrual cycle period"},
        {"strict Asr before its time", [&] { setStrictness("strict"); cacheTimes(day); },
         [&] { return streaks->markPrayerCompleted("Asr"); }, "Prayer time has not arrived yet"},
        {"unmark on a rest day", restToday, [&] { return streaks->unmarkPrayerCompleted("Fajr"); },
         "Prayers cannot be unmarked during menstrual cycle period"},
        {"a past rest day comes before the seven days",
         [&] {
             // Eight days back is too old by itself, as the plain case below shows; the rest day
             // must still be the reason given.
             womanTrackingCycle();
             addRestPeriod(day.addDays(-9), day.addDays(-8));
         },
         [&] { return streaks->markPastPrayerCompleted("Fajr", day.addDays(-8).startOfDay()); },
         "Prayers cannot be marked during menstrual cycle period"},
        {"eight days back", [] {}, [&] { return streaks->markPastPrayerCompleted("Fajr", day.addDays(-8).startOfDay()); },
         "Can only mark prayers from the last 7 days"},
        {"today through the past operation", [] {},
         [&] { return streaks->markPastPrayerCompleted("Fajr", QDateTime(day, QTime(9, 0))); },
         "Can only mark prayers from the last 7 days"},
        {"strict past day", [&] { setStrictness("strict"); },
         [&] { return streaks->markPastPrayerCompleted("Fajr", day.addDays(-2).startOfDay()); },
         "Cannot mark prayers retroactively in strict mode"},
        {"Isha after midnight for a rest day",
         [&] {
             // At 00:30 Isha counts for yesterday, the last day of this rest period. Today is
             // free, so only the shifted date can cause the refusal.
             setNow(QDateTime(day, QTime(0, 30)));
             womanTrackingCycle();
             addRestPeriod(day.addDays(-3), day.addDays(-1));
         },
         [&] { return streaks->markPrayerCompleted("Isha"); }, "Prayers cannot be marked during menstrual cycle period"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Cached times and rest periods live in preferences, so without this reset one case would
        // decide the outcome of the next.
        preferences->clear();
        setNow(QDateTime(day, QTime(14, 0)));
        c.setup();
        try {
            runTask(c.op());
            ADD_FAILURE() << "not refused";
        } catch (const Refusal &refusal) {
            EXPECT_EQ(refusal.message(), c.text);
            EXPECT_EQ(refusal.displayText(), QStringLiteral("Exception: ") + c.text);
        }
        // A refusal must come before the first write. The boxes are not cleared between cases, so
        // an early write would show up in the later cases too.
        EXPECT_TRUE(boxes->box("prayer_history").isEmpty());
        EXPECT_FALSE(storedRecord().has_value());
    }
}

TEST_F(TrackingTest, IshaAfterMidnightBelongsToYesterdayOnly)
{
    const QDate day = today().addDays(1);
    // The shift to yesterday must work at 00:30 whether or not today's times are known, so the
    // whole scenario runs both ways from emptied stores.
    for (const bool cached : {true, false}) {
        SCOPED_TRACE(cached ? "with today's times" : "without cached times");
        boxes->box("prayer_history").clear();
        boxes->box("prayer_data").clear();
        preferences->clear();
        setNow(QDateTime(day.addDays(-1), QTime(19, 0)));
        runTask(streaks->markPrayerCompleted("Maghrib"));

        setNow(QDateTime(day, QTime(0, 30)));
        if (cached)
            cacheTimes(day);
        runTask(streaks->markPrayerCompleted("Isha"));

        EXPECT_EQ(history(day.addDays(-1)), marks({"Maghrib", "Isha"}));
        EXPECT_EQ(history(day), daily_prayers::unmarked());
        EXPECT_EQ(storedRecord()->todayPrayers, daily_prayers::unmarked());
        // The shift applies to marking Isha, not to reading: asked at 00:30, the completion is
        // that of the new calendar day.
        EXPECT_EQ(runTask(streaks->getPrayerCompletionForDate(time.now())), daily_prayers::unmarked());
        EXPECT_EQ(followUps->cancelled.last(), "Isha");
    }

    // The new day's own four marks leave it one short of a full day.
    setNow(QDateTime(day, QTime(20, 0)));
    // Isha already went to the day before, so these four are the new day's only marks. Had it
    // leaked into today as well, the day would be full, the count 1 and the achievement unlocked.
    for (const char *prayer : {"Fajr", "Dhuhr", "Asr", "Maghrib"})
        runTask(streaks->markPrayerCompleted(prayer));
    EXPECT_EQ(storedRecord()->todayPrayers, marks({"Fajr", "Dhuhr", "Asr", "Maghrib"}));
    EXPECT_EQ(activity->getPerfectDaysCount(), 0);
    EXPECT_FALSE(achievement("daily_complete").isUnlocked);
}

TEST_F(TrackingTest, UnmarkingALateIshaTakesBackOnlyYesterdaysMark)
{
    const QDate day = today();
    // Three full days end two days ago and yesterday lacks only Isha, so the late mark completes
    // yesterday and takes the chain from 3 to 4.
    setFullDays(day.addDays(-2), 3);
    setDay(day.addDays(-1), marks({"Fajr", "Dhuhr", "Asr", "Maghrib"}));
    cacheTimes(day);
    setNow(QDateTime(day, QTime(0, 30)));
    storeRecord(PrayerStreak{3, 3, QDateTime(day, QTime(0, 10)), daily_prayers::unmarked(), {}});
    runTask(streaks->markPrayerCompleted("Isha"));
    ASSERT_EQ(history(day.addDays(-1)), fullDay());
    ASSERT_EQ(activity->getPerfectDaysCount(), 1);
    const PrayerStreak marked = *storedRecord();
    ASSERT_EQ(marked.currentStreak, 4);

    setNow(QDateTime(day, QTime(0, 40)));
    runTask(streaks->unmarkPrayerCompleted("Isha"));
    EXPECT_EQ(history(day.addDays(-1)), marks({"Fajr", "Dhuhr", "Asr", "Maghrib"}));
    EXPECT_EQ(history(day), daily_prayers::unmarked());
    EXPECT_EQ(activity->getPerfectDaysCount(), 0);
    const PrayerStreak unmarked = *storedRecord();
    // The mark was filed under yesterday, so undoing it must leave today's flags and the last
    // prayer date as they were.
    EXPECT_EQ(unmarked.todayPrayers, marked.todayPrayers);
    EXPECT_EQ(unmarked.lastPrayerDate, marked.lastPrayerDate);
    // Before Fajr yesterday's Isha may still be prayed: the chain holds.
    EXPECT_EQ(unmarked.currentStreak, 4);

    // After Fajr it no longer does.
    setNow(QDateTime(day, QTime(6, 0)));
    // Yesterday has four of its five marks and its Isha can no longer be made up, so the chain
    // breaks there and the three full days behind it stop counting.
    runTask(streaks->recalculateStreakChain());
    EXPECT_EQ(storedRecord()->currentStreak, 0);
}

TEST_F(TrackingTest, UnmarkingTheOnlyMarkOfAOneDayStreakEndsIt)
{
    runTask(streaks->markPrayerCompleted("Fajr"));
    ASSERT_EQ(storedRecord()->currentStreak, 1);
    runTask(streaks->unmarkPrayerCompleted("Fajr"));
    EXPECT_EQ(storedRecord()->currentStreak, 0);
    // Ending a streak resets the current count but keeps the longest one reached, and this one-day
    // run adds no entry to the streak history.
    EXPECT_EQ(storedRecord()->longestStreak, 1);
    EXPECT_TRUE(storedRecord()->streakHistory.isEmpty());
    EXPECT_EQ(history(today()), daily_prayers::unmarked());
}

TEST_F(TrackingTest, TheBuddySeesTheWindowEndAndNoCompletionOnUnmark)
{
    cacheTimes(today());
    setNow(QDateTime(today(), QTime(16, 0)));
    // The Asr window ends at Maghrib, taken from the cached times. Mark and unmark must both
    // report this same end.
    const QDateTime maghrib(today(), QTime(18, 5));
    runTask(streaks->markPrayerCompleted("Asr"));
    runTask(streaks->unmarkPrayerCompleted("Asr"));
    ASSERT_EQ(buddy->calls.size(), 2);
    EXPECT_EQ(buddy->calls[0].prayer, "Asr");
    EXPECT_EQ(buddy->calls[0].date, time.now());
    EXPECT_EQ(buddy->calls[0].windowEnd, maghrib);
    EXPECT_EQ(buddy->calls[0].completedAt, time.now());
    EXPECT_EQ(buddy->calls[1].windowEnd, maghrib);
    // An unmark goes out through the same call as a mark and is told apart by its empty completion
    // time.
    EXPECT_EQ(buddy->calls[1].completedAt, std::nullopt);

    // Without today's times there is no window, and nothing is sent.
    preferences->remove("prayer_times_cache");
    runTask(streaks->markPrayerCompleted("Dhuhr"));
    runTask(streaks->markPastPrayerCompleted("Dhuhr", today().addDays(-1).startOfDay()));
    EXPECT_EQ(buddy->calls.size(), 2);
}

TEST_F(TrackingTest, FollowUpsAreCancelledLast)
{
    setFullDays(today().addDays(-1), 2);
    std::optional<PrayerStreak> atCancel;
    Marks historyAtCancel;
    // The callback copies what is stored at the moment of cancelling. Checking after the task has
    // ended could not tell whether the writes came before or after the cancellation.
    followUps->onCancel = [&](const QString &) {
        atCancel = storedRecord();
        const QVariantMap day = boxes->box("prayer_history").get(dayKey(today())).toMap();
        for (auto it = day.cbegin(); it != day.cend(); ++it)
            historyAtCancel.insert(it.key(), it.value().toBool());
    };
    runTask(streaks->markPrayerCompleted("Dhuhr"));
    EXPECT_EQ(followUps->cancelled, QStringList{"Dhuhr"});
    ASSERT_TRUE(atCancel.has_value());
    EXPECT_EQ(atCancel->currentStreak, 3); // recalculated from the history already
    EXPECT_EQ(historyAtCancel, marks({"Dhuhr"}));

    runTask(streaks->unmarkPrayerCompleted("Dhuhr"));
    runTask(streaks->markPastPrayerCompleted("Asr", today().addDays(-3).startOfDay()));
    EXPECT_EQ(followUps->cancelled, QStringList{"Dhuhr"}); // only today's marks cancel
}

TEST_F(TrackingTest, CountersMoveOnlyWhenADayChanges)
{
    // Both counters are compared as a pair, so a change to one that wrongly moves the other is
    // caught as well.
    const auto counts = [&] { return std::make_pair(activity->getFajrCount(), activity->getPerfectDaysCount()); };
    runTask(streaks->markPrayerCompleted("Fajr"));
    runTask(streaks->markPrayerCompleted("Fajr"));
    EXPECT_EQ(counts(), std::make_pair(1, 0)) << "re-marking Fajr counts once";
    runTask(streaks->unmarkPrayerCompleted("Fajr"));
    EXPECT_EQ(counts(), std::make_pair(0, 0));
    for (const char *prayer : {"Fajr", "Dhuhr", "Asr", "Maghrib", "Isha"})
        runTask(streaks->markPrayerCompleted(prayer));
    runTask(streaks->markPrayerCompleted("Isha"));
    EXPECT_EQ(counts(), std::make_pair(1, 1)) << "a full day counts once";
    // Taking one mark off a full day lowers the full-day count but not the Fajr count, as Fajr is
    // still marked; marking Asr again restores it.
    runTask(streaks->unmarkPrayerCompleted("Asr"));
    EXPECT_EQ(counts(), std::make_pair(1, 0));
    runTask(streaks->markPrayerCompleted("Asr"));
    EXPECT_EQ(counts(), std::make_pair(1, 1));

    const QDateTime past = today().addDays(-2).startOfDay();
    runTask(streaks->markPastPrayerCompleted("Fajr", past));
    runTask(streaks->markPastPrayerCompleted("Fajr", past));
    EXPECT_EQ(counts(), std::make_pair(2, 1));
    // setDay() fills the day without moving the counters, which stay at (2, 1). The first Asr
    // unmark breaks the full day and takes one off. The repeat and the Fajr that was never marked
    // change no flag, so the result is (2, 0).
    setDay(past.date(), fullDay());
    runTask(streaks->unmarkPastPrayerCompleted("Asr", past));
    runTask(streaks->unmarkPastPrayerCompleted("Asr", past));
    runTask(streaks->unmarkPastPrayerCompleted("Fajr", today().addDays(-3).startOfDay()));
    EXPECT_EQ(counts(), std::make_pair(2, 0));
    runTask(streaks->unmarkPrayerCompleted("Fajr"));
    runTask(streaks->unmarkPastPrayerCompleted("Fajr", past));
    ASSERT_EQ(counts(), std::make_pair(0, 0));
    const QDateTime olderFullDay = today().addDays(-4).startOfDay();
    // The counters never learned of this full day. Unmarking its Fajr would take one from each,
    // but both are at zero and must stay there.
    setDay(olderFullDay.date(), fullDay());
    runTask(streaks->unmarkPastPrayerCompleted("Fajr", olderFullDay));
    EXPECT_EQ(counts(), std::make_pair(0, 0)) << "never below zero";
}

TEST_F(TrackingTest, UnmarkLocksAgainOnlyWhatWasUnlockedToday)
{
    setNow(QDateTime(today().addDays(-1), QTime(14, 0)));
    for (const char *prayer : {"Fajr", "Dhuhr", "Asr", "Maghrib", "Isha"})
        runTask(streaks->markPrayerCompleted(prayer));
    ASSERT_TRUE(achievement("daily_complete").isUnlocked);
    const QDateTime yesterday = time.now();

    setNow(QDateTime(today().addDays(1), QTime(14, 0)));
    runTask(streaks->markPrayerCompleted("Fajr"));
    // This undoes today's mark, but both achievements were unlocked on an earlier date, so they
    // must stay unlocked and keep that date.
    runTask(streaks->unmarkPrayerCompleted("Fajr"));
    EXPECT_TRUE(achievement("daily_complete").isUnlocked);
    EXPECT_TRUE(achievement("first_prayer").isUnlocked);
    EXPECT_EQ(achievement("daily_complete").unlockedDate, yesterday);

    // Unlocked today, taken back today.
    boxes->box("achievements").clear();
    runTask(streaks->markPrayerCompleted("Fajr"));
    const Achievement unlocked = achievement("first_prayer");
    ASSERT_TRUE(unlocked.isUnlocked);
    runTask(streaks->unmarkPrayerCompleted("Fajr"));
    const Achievement locked = achievement("first_prayer");
    EXPECT_FALSE(locked.isUnlocked);
    EXPECT_EQ(locked.current, 0);
    // Locking resets the flag and the progress but leaves the old date in place, so only
    // isUnlocked tells whether an achievement is held.
    EXPECT_EQ(locked.unlockedDate, unlocked.unlockedDate);
}

TEST_F(TrackingTest, MarksMadeTogetherBothPersist)
{
    cacheTimes(today());
    buddy->yield = true;
    quran->yield = true;
    // All three tasks are started before the first is awaited, so they can overlap where they
    // suspend. If each wrote back a record it had read at its start, the last writer would drop
    // the other's flag.
    QCoro::Task<> fajr = streaks->markPrayerCompleted("Fajr");
    QCoro::Task<> dhuhr = streaks->markPrayerCompleted("Dhuhr");
    QCoro::Task<> recalculation = streaks->recalculateStreakChain();
    runTask(std::move(fajr));
    runTask(std::move(dhuhr));
    runTask(std::move(recalculation));
    EXPECT_EQ(storedRecord()->todayPrayers, marks({"Fajr", "Dhuhr"}));
    EXPECT_EQ(history(today()), marks({"Fajr", "Dhuhr"}));
    EXPECT_EQ(storedRecord()->currentStreak, 1);
}

TEST_F(TrackingTest, AMarkMadeDuringARecalculationIsKept)
{
    womanTrackingCycle(); // so the walk back asks about rest days, and waits
    setFullDays(today().addDays(-1), 5);
    cycles->gated = true;
    QCoro::Task<> recalculation = streaks->recalculateStreakChain();
    // A QCoro task starts running when it is called, so the recalculation has already reached its
    // first rest-day query. One held query proves it is in mid-walk when the mark begins.
    ASSERT_EQ(cycles->held(), 1);
    QCoro::Task<> mark = streaks->markPrayerCompleted("Fajr");
    // Should both operations be waiting, the newer one gets its answer first, which leaves the
    // older recalculation to write last with what it read before the mark.
    cycles->releaseNewestFirst();
    runTask(std::move(recalculation));
    runTask(std::move(mark));
    EXPECT_EQ(storedRecord()->todayPrayers, marks({"Fajr"}));
    // Five full days up to yesterday plus today's Fajr make 6; a result computed without the mark
    // would lack today.
    EXPECT_EQ(storedRecord()->currentStreak, 6);
    EXPECT_EQ(history(today()), marks({"Fajr"}));
}
