/*
 * Checks how achievement and prayer streak records are read from stored bytes, written back
 * through a box store, and turned into and out of JSON. The byte tests build a record body by
 * hand, put it into a temporary folder as a stored entry, and then open a store over that folder.
 * Missing fields with a default are filled in, while a body that cannot be decoded is skipped and
 * its reason kept. The JSON tests fix the time zone, because their dates are written and read as
 * local times.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "../prayer/scoped_time_zone.h"
#include "box_store/box_store.h"
#include "domain/models/achievement.h"
#include "domain/models/box_adapters.h"
#include "domain/models/prayer_streak.h"
#include "fake_time.h"
#include "stored_bytes.h"

namespace {

// Opens a fresh store over the folder, as start-up does, and reads one entry.
QVariant readEntry(const QString &folder, const QString &box, const QString &key)
{
    // The store lives for this one call, so a value returned here was read from the folder and not
    // left over from an earlier store. The adapters are registered before the box is opened, so
    // that its records can be decoded.
    BoxStore store(folder);
    registerBoxAdapters(store);
    return store.openBox(box).get(key);
}

// Writes five field pairs, indices 0 to 4, whatever count says. A count of 5 therefore makes a
// complete short record, 7 leaves room for two pairs the caller appends, and 6 promises a pair
// that never comes.
StoredBytes achievementHead(int count)
{
    StoredBytes b;
    b.record(1).byte(count);
    b.byte(0).string("early_bird").byte(1).string("Early Bird").byte(2).string("Pray Fajr 10 times");
    b.byte(3).record(201).float64(0xE1C6).text("MaterialIcons").text("");
    b.byte(4).record(200).float64(double(0xFFFFC107u));
    return b;
}

// Writes a streak with four of its five fields, so the count byte is fixed at 4. missingField must
// be 0 to 4: another value would write five pairs under a count of four.
StoredBytes streakWithout(int missingField)
{
    StoredBytes b;
    b.record(0).byte(4);
    if (missingField != 0)
        b.byte(0).integer(3);
    if (missingField != 1)
        b.byte(1).integer(9);
    if (missingField != 2)
        b.byte(2).byte(18).float64(1.7e12).byte(0);
    if (missingField != 3)
        b.byte(3).byte(11).byte(0).byte(0).byte(0).byte(0); // an empty map
    if (missingField != 4)
        b.byte(4).byte(10).byte(0).byte(0).byte(0).byte(0); // an empty list
    return b;
}

} // namespace

TEST(TrackingRecords, StoredBodiesReadWithTheirDefaults)
{
    QTemporaryDir folder;

    putStoredEntry(folder.path(), "achievements", "short", achievementHead(5).bytes());
    // Seven pairs are announced: the five of the head, then index 12, which the record does not
    // know, then index 6. The unknown pair comes before the known one on purpose, because a reader
    // that stopped at index 12 would miss the 4 that follows.
    StoredBytes withUnknown = achievementHead(7);
    withUnknown.byte(12).string("from a later version").byte(6).integer(4);
    putStoredEntry(folder.path(), "achievements", "unknown_index", withUnknown.bytes());
    putStoredEntry(folder.path(), "prayer_data", "no_history", streakWithout(4).bytes());

    const auto shortOne = readEntry(folder.path(), "achievements", "short").value<Achievement>();
    EXPECT_EQ(shortOne.id, "early_bird");
    EXPECT_EQ(shortOne.icon, Achievement::materialIcon(0xE1C6));
    EXPECT_EQ(shortOne.color.rgba(), 0xFFFFC107u);
    // From here the values were not in the stored body, which ends at the colour, so these are the
    // defaults a short record gets.
    EXPECT_EQ(shortOne.target, 1);
    EXPECT_EQ(shortOne.current, 0);
    EXPECT_FALSE(shortOne.isUnlocked);
    EXPECT_EQ(shortOne.unlockedDate, std::nullopt);
    EXPECT_EQ(shortOne.category, "general");

    const auto unknown = readEntry(folder.path(), "achievements", "unknown_index").value<Achievement>();
    // Apart from the current count of 4 the two records must be equal, so the text under index 12
    // may leave no trace in the result.
    Achievement expected = shortOne;
    expected.current = 4;
    EXPECT_EQ(unknown, expected);

    const auto streak = readEntry(folder.path(), "prayer_data", "no_history").value<PrayerStreak>();
    EXPECT_EQ(streak.currentStreak, 3);
    EXPECT_EQ(streak.longestStreak, 9);
    EXPECT_TRUE(streak.streakHistory.isEmpty());
}

TEST(TrackingRecords, DamagedBodiesFailTheRead)
{
    // One damaged body, the box it belongs in, and a piece of text that the recorded reason has to
    // contain.
    struct Case {
        const char *name;
        const char *box;
        QByteArray bytes;
        const char *error;
    };
    // The last case does include the date, since a body without one fails for that reason, as the
    // case before it shows. What is left to object to is the text "3" where a number belongs.
    const Case cases[] = {
        {"achievement cut inside a field", "achievements", achievementHead(5).cut(3), "Not enough bytes available."},
        {"achievement cut before its count", "achievements", StoredBytes().record(1).bytes(),
         "Not enough bytes available."},
        {"achievement with fewer pairs than counted", "achievements", achievementHead(6).bytes(),
         "Not enough bytes available."},
        {"streak without its date", "prayer_data", streakWithout(2).bytes(), "lastPrayerDate"},
        {"streak with a text count", "prayer_data", StoredBytes().record(0).byte(2).byte(0).string("3").byte(2)
                                                        .byte(18).float64(1.7e12).byte(0).bytes(),
         "wrong kind"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, so the count of skipped entries below cannot include one
        // from an earlier case.
        QTemporaryDir folder;
        putStoredEntry(folder.path(), c.box, "entry", c.bytes);
        BoxStore store(folder.path());
        registerBoxAdapters(store);
        const Box &box = store.openBox(c.box);
        // Opening the box does not fail as a whole: the damaged entry is left out and listed among
        // the skipped ones.
        EXPECT_FALSE(box.containsKey("entry"));
        // This has to stop the test when it does not hold, because the next line reads element 0.
        ASSERT_EQ(box.skippedEntries().size(), 1u);
        EXPECT_TRUE(box.skippedEntries()[0].reason.contains(c.error)) << box.skippedEntries()[0].reason.toStdString();
    }
}

TEST(TrackingRecords, RecordsSurviveARestart)
{
    ScopedTimeZone zone("Europe/London");
    QTemporaryDir folder;
    // On this day London's clocks jump from 01:00 to 02:00, so 02:30 is only an hour and a half
    // after midnight. A date stored with the wrong offset would come back an hour off and fail the
    // comparison.
    const PrayerStreak streak{4, 11, QDateTime(QDate(2025, 3, 30), QTime(2, 30)),
                              {{"Fajr", true}, {"Dhuhr", false}, {"Asr", true}, {"Maghrib", false}, {"Isha", false}},
                              {QDate(2025, 3, 30).startOfDay(), QDate(2025, 3, 29).startOfDay()}};
    Achievement achievement{"streak_7", "Week Warrior", "Reach a 7-day prayer streak"};
    // The 6 milliseconds make the comparison fail if the stored date is rounded to whole seconds.
    // This date is in UTC, whereas the streak's dates are local.
    achievement.unlockedDate = QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5, 6), Qt::UTC);
    achievement.isUnlocked = true;
    achievement.category = "streak";
    {
        // The inner block destroys the writing store before readEntry opens another over the same
        // folder, which is what a restart amounts to.
        BoxStore store(folder.path());
        registerBoxAdapters(store);
        store.openBox("prayer_data").put("current_streak", QVariant::fromValue(streak));
        store.openBox("achievements").put("streak_7", QVariant::fromValue(achievement));
    }
    EXPECT_EQ(readEntry(folder.path(), "prayer_data", "current_streak").value<PrayerStreak>(), streak);
    EXPECT_EQ(readEntry(folder.path(), "achievements", "streak_7").value<Achievement>(), achievement);
}

TEST(TrackingRecords, PrayerStreakJsonAcceptsOlderForms)
{
    ScopedTimeZone zone("Europe/London");
    FakeTime clock(QDateTime(QDate(2025, 3, 5), QTime(6, 7, 8, 9)));
    // A streak without a stored date gets the clock's time less 24 hours, here 4 March
    // 06:07:08.009.
    const QDateTime dayBefore = clock.now().addSecs(-24 * 3600);

    const PrayerStreak loose = PrayerStreak::fromJson(
        {{"todayPrayers", QVariantMap{{"Fajr", 1}, {"Dhuhr", "yes"}, {"Asr", 1.0}, {"Extra", true}}}}, clock);
    // The numbers 1 and 1.0 count as true and the text "yes" as false. The five daily prayers are
    // filled in when absent, and an extra name is kept, so completedToday counts Fajr, Asr and
    // Extra.
    EXPECT_EQ(loose.todayPrayers, (QMap<QString, bool>{{"Fajr", true},
                                                       {"Dhuhr", false},
                                                       {"Asr", true},
                                                       {"Maghrib", false},
                                                       {"Isha", false},
                                                       {"Extra", true}}));
    EXPECT_EQ(loose.currentStreak, 0);
    EXPECT_EQ(loose.longestStreak, 0);
    EXPECT_TRUE(loose.streakHistory.isEmpty());
    EXPECT_EQ(loose.lastPrayerDate, dayBefore);
    EXPECT_EQ(loose.completedToday(), 3);

    // A list in place of the map is not an error: it gives the five prayers, all unmarked.
    const PrayerStreak notAMap = PrayerStreak::fromJson({{"todayPrayers", QVariantList{true}}}, clock);
    EXPECT_EQ(notAMap.todayPrayers.size(), 5);
    EXPECT_EQ(notAMap.completedToday(), 0);

    const PrayerStreak full = PrayerStreak::fromJson(
        {{"currentStreak", 2}, {"longestStreak", 5}, {"lastPrayerDate", "2025-03-04T21:00:00.000"},
         {"streakHistory", QVariantList{"2025-03-04T00:00:00.000", "2025-03-03"}}},
        clock);
    EXPECT_EQ(full.lastPrayerDate, QDateTime(QDate(2025, 3, 4), QTime(21, 0)));
    // A date without a time is read as the start of that local day, so both written forms are
    // accepted in one list.
    EXPECT_EQ(full.streakHistory, (QList<QDateTime>{QDate(2025, 3, 4).startOfDay(), QDate(2025, 3, 3).startOfDay()}));

    // Dates are held to a stricter rule than marks: text that is no date, a thirteenth month, and
    // a text where the history list belongs must all throw.
    for (const QVariantMap &bad : {QVariantMap{{"lastPrayerDate", "yesterday"}},
                                   QVariantMap{{"streakHistory", QVariantList{"2025-13-01"}}},
                                   QVariantMap{{"streakHistory", "2025-03-01"}}}) {
        EXPECT_THROW(PrayerStreak::fromJson(bad, clock), std::invalid_argument);
    }
}

TEST(TrackingRecords, PrayerStreakJsonWritesLocalMilliseconds)
{
    ScopedTimeZone zone("Europe/London");
    const PrayerStreak streak{1, 2, QDateTime(QDate(2025, 3, 5), QTime(6, 7, 8, 9)), {{"Fajr", true}},
                              {QDate(2025, 3, 5).startOfDay()}};
    const OrderedVariantMap json = streak.toJson();
    // The order of the keys is part of what is checked, which is why they are compared as a list.
    EXPECT_EQ(json.keys(),
              (QStringList{"currentStreak", "longestStreak", "lastPrayerDate", "todayPrayers", "streakHistory"}));
    // The text has three digits of milliseconds, 9 becoming 009, and no zone suffix. Reading it
    // back gives the same moment because the zone is unchanged.
    EXPECT_EQ(json.value("lastPrayerDate").toString(), "2025-03-05T06:07:08.009");
    EXPECT_EQ(json.value("streakHistory").toList(), QVariantList{"2025-03-05T00:00:00.000"});
    EXPECT_EQ(PrayerStreak::fromJson(json.toVariantMap()).lastPrayerDate, streak.lastPrayerDate);
}
