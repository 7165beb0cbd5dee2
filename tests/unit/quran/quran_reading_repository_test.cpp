/*
 * Drives a reading repository through a storage double and a hand-moved clock, and checks what is
 * stored, what callers get back and which progress events go out. The calls are coroutines:
 * runTask waits for one of them, while settle lets the work and events still pending come through,
 * so event checks follow it. Tests on ordering start several tasks before waiting for any. The
 * storage's switches and counters belong to the fixture, so a test turns a switch off again before
 * it needs normal storage.
 */
#include <gtest/gtest.h>

#include "debug_print_capture.h"
#include "quran_reading_fixture.h"
#include "task_wait.h"
#include "utils/day_key.h"

namespace {

using Repository = ReadingRepositoryTest;

const QString kToday = QStringLiteral("2026-03-10");

// Both ends are included: keys(2, 1, 2) gives 2:1 and 2:2, and a last below first gives an empty
// list.
QStringList keys(int chapter, int first, int last)
{
    QStringList list;
    for (int ayah = first; ayah <= last; ++ayah)
        list << QStringLiteral("%1:%2").arg(chapter).arg(ayah);
    return list;
}

TEST_F(Repository, ReadingTheSameKeysAgainAddsNothingButStillSavesThePlace)
{
    EXPECT_EQ(runTask(repository->recordReads({"2:1", "2:2", "2:1"}, place(2, 2))), (QStringList{"2:1", "2:2"}));
    // No key is new to the day, so the answer is empty, yet the write count still rises to two
    // because the place is saved.
    EXPECT_EQ(runTask(repository->recordReads({"2:2", "2:1"}, place(2, 5))), QStringList());
    EXPECT_EQ(storage->writes, 2);
    EXPECT_EQ(stored().days.value(kToday).ayahs, (QStringList{"2:1", "2:2"}));
    EXPECT_EQ(stored().position, place(2, 5));
}

TEST_F(Repository, AReachedGoalStaysReachedAndANewGoalCountsTodaysAyahs)
{
    // Seven and two make nine ayahs, one short of the goal in force, which the single read of 2:3
    // then reaches.
    runTask(repository->recordReads(keys(1, 1, 7) + keys(2, 1, 2), place(2, 2)));
    EXPECT_FALSE(stored().days.value(kToday).goalReached);
    EXPECT_EQ(runTask(repository->recordReads({"2:3"}, place(2, 3))), QStringList{"2:3"});
    EXPECT_TRUE(stored().days.value(kToday).goalReached);
    runTask(repository->setGoal(20));
    // Ten ayahs are below the new goal of 20, but a day already marked is not unmarked.
    EXPECT_TRUE(stored().days.value(kToday).goalReached);
    EXPECT_EQ(stored().dailyGoal, 20);

    time.advance(std::chrono::hours(24));
    runTask(repository->recordReads(keys(3, 1, 6), place(3, 6)));
    EXPECT_FALSE(stored().days.value("2026-03-11").goalReached);
    runTask(repository->setGoal(5));
    // Six ayahs missed the goal of 20; lowering it to 5 marks the day at once, without another
    // read.
    EXPECT_TRUE(stored().days.value("2026-03-11").goalReached);

    // A goal set on a day without reading opens that day.
    time.advance(std::chrono::hours(24));
    runTask(repository->setGoal(8));
    // A lookup of a missing day also gives a default one, so the contains check is what proves the
    // entry exists.
    EXPECT_EQ(stored().days.value("2026-03-12"), QuranReadingDay());
    EXPECT_TRUE(stored().days.contains("2026-03-12"));
}

TEST_F(Repository, RefusedGoalsAndNoTimeQueueNothing)
{
    for (const int goal : {0, 101})
        EXPECT_THROW(runTask(repository->setGoal(goal)), QuranRangeError) << goal;
    runTask(repository->addReadingTime(time.now(), 0));
    settle();
    EXPECT_EQ(storage->writes, 0);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_FALSE(preferences.containsKey(QuranReadingLocalStorage::kProgressKey));
}

TEST_F(Repository, AFailedSaveDropsOnlyItsOwnChange)
{
    storage->slowWrites = true;
    // Writes follow the order of the calls, so number 2 is the one for addReadingTime.
    storage->failWriteNumber = 2;
    QCoro::Task<QStringList> first = repository->recordReads({"1:1"}, place(1, 1));
    QCoro::Task<> second = repository->addReadingTime(time.now(), 30);
    QCoro::Task<> third = repository->savePosition(place(1, 7));
    QCoro::Task<QuranReadingProgress> loaded = repository->load();

    EXPECT_EQ(runTask(std::move(first)), QStringList{"1:1"});
    EXPECT_THROW(runTask(std::move(second)), QuranStateError);
    runTask(std::move(third));
    const QuranReadingProgress seen = runTask(std::move(loaded));
    settle();

    // The 30 seconds are gone, while the ayah saved before them and the place saved after them
    // remain.
    EXPECT_EQ(seen.days.value(kToday), (QuranReadingDay{{"1:1"}, 0, false}));
    EXPECT_EQ(seen.position, place(1, 7));
    EXPECT_EQ(stored(), seen);
    // Two successful saves give two events; the failed one sends none.
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events.last(), seen);
}

TEST_F(Repository, ReadsBelongToTheDayOfTheCallAndEventsFollowTheCall)
{
    time = FakeTime(QDateTime(QDate(2026, 3, 10), QTime(23, 59, 59)));
    storage->slowWrites = true;
    QCoro::Task<> ahead = repository->savePosition(place(1, 1));
    QCoro::Task<QStringList> reads = repository->recordReads({"1:2"}, place(1, 2));
    // The clock passes midnight while the slow save is still ahead of the reads, which must keep
    // the day on which they were asked for.
    time.advance(std::chrono::seconds(2));
    runTask(std::move(ahead));
    runTask(std::move(reads));
    EXPECT_EQ(stored().days.keys(), QStringList{kToday});

    storage->slowWrites = false;
    settle();
    events.clear();
    QCoro::Task<> saving = repository->savePosition(place(1, 3));
    EXPECT_TRUE(saving.isReady());
    EXPECT_TRUE(events.isEmpty());
    settle();
    EXPECT_EQ(events.size(), 1);
}

TEST_F(Repository, ADamagedRecordIsKeptAsideAndReadingGoesOn)
{
    struct Case {
        const char *name;
        const char *text;
        bool olderPlace;
    };
    const Case cases[] = {
        {"not JSON", "{\"dailyGoal\":", false},
        {"not an object", "[1,2]", false},
        {"a position without its members", R"({"position":{"chapter":2}})", true},
        {"a goal in words", R"({"dailyGoal":"ten"})", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        preferences.clear();
        preferences.setString(QuranReadingLocalStorage::kProgressKey, QString::fromUtf8(c.text));
        if (c.olderPlace)
            preferences.setInt(QStringLiteral("last_read_chapter"), 36);
        // A new repository has nothing loaded yet, so it has to parse this case's text.
        auto fresh = std::make_shared<QuranReadingRepository>(storage, time);
        DebugPrintCapture debug;

        const QuranReadingProgress progress = runTask(fresh->load());
        EXPECT_EQ(progress.position, c.olderPlace ? std::optional(QuranReadingPosition{36, 1, 1, QString()})
                                                  : std::nullopt);
        EXPECT_EQ(preferences.getString(QuranReadingLocalStorage::kDamagedKey), QString::fromUtf8(c.text));
        EXPECT_EQ(debug.count(QStringLiteral("⚠️ Unreadable Quran reading progress")), 1);

        runTask(fresh->recordReads({"36:1"}, place(36, 1)));
        EXPECT_EQ(stored().days.value(kToday).ayahs, QStringList{"36:1"});
    }
}

TEST_F(Repository, AStoreThatCannotBeReadFailsEveryLoadAndCachesNothing)
{
    storage->failReads = true;
    EXPECT_THROW(runTask(repository->load()), std::runtime_error);
    EXPECT_THROW(runTask(repository->savePosition(place(1, 1))), std::runtime_error);
    storage->failReads = false;
    EXPECT_EQ(runTask(repository->load()), QuranReadingProgress());
    // Two failures and one success make three reads: a failed read is not remembered, and
    // savePosition also has to read before it can write.
    EXPECT_EQ(storage->reads, 3);
}

} // namespace
