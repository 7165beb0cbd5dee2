/*
 * Checks the reading record, the notes and the reciter choice as they are kept in the preferences,
 * and the streak worked out from the record. The storage tests run on a fresh SQLite preferences
 * file that the fixture shares for the length of one test, so a QuranReadingLocalStorage made
 * inside a test reads what the test put there. Data goes from the stored text through read() and
 * fromJson to a record, and back through toJson and write(). The streak tests fill a record in
 * memory and need no store.
 */
#include <gtest/gtest.h>

#include "quran_reading_fixture.h"
#include "sqlite/sqlite_database.h"
#include "task_wait.h"
#include "utils/day_key.h"

namespace {

using Store = ReadingStoreTest;

// The fields are the ayahs read, the seconds and whether the goal was reached. The last one is
// what makes the day count for a streak.
QuranReadingDay reachedDay() { return QuranReadingDay{{QStringLiteral("1:1")}, 60, true}; }

TEST_F(Store, AnEmptyStoreGivesTheEmptyRecord)
{
    QuranReadingLocalStorage storage;
    // Nothing stored is reported as no value and not as an empty object; the defaults below come
    // from the record type itself.
    EXPECT_EQ(runTask(storage.read()), std::nullopt);
    const QuranReadingProgress empty;
    EXPECT_EQ(empty.dailyGoal, 10);
    EXPECT_EQ(empty.position, std::nullopt);
    EXPECT_TRUE(empty.days.isEmpty());
    EXPECT_EQ(empty.streak(QDateTime(QDate(2026, 3, 1), QTime(12, 0))), 0);
}

TEST_F(Store, TheOlderPlaceKeysGiveAPositionAndStayAsTheyWere)
{
    struct Case {
        const char *name;
        qint64 chapter;
        std::optional<qint64> page;
        std::optional<QString> surah;
        QuranReadingPosition expected;
    };
    // Whatever the older keys leave out becomes 1 for ayah and page and an empty name. Chapter 300
    // is brought down to 114, the last surah.
    const Case cases[] = {
        {"chapter only", 18, {}, {}, {18, 1, 1, QString()}},
        {"with the mushaf page and name", 18, 293, QStringLiteral("Al-Kahf"), {18, 1, 293, QStringLiteral("Al-Kahf")}},
        {"chapter out of range", 300, {}, {}, {114, 1, 1, QString()}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one store, so a page or name left by the case before would otherwise
        // leak into this one.
        preferences.clear();
        preferences.setInt(QStringLiteral("last_read_chapter"), c.chapter);
        if (c.page)
            preferences.setInt(QStringLiteral("mushaf_last_page"), *c.page);
        if (c.surah)
            preferences.setString(QStringLiteral("last_read_surah"), *c.surah);
        // Compared after the read: reading the older keys must neither remove them nor write a new
        // record beside them.
        const QStringList keysBefore = preferences.keys();

        QuranReadingLocalStorage storage;
        const QuranReadingProgress progress = QuranReadingProgress::fromJson(runTask(storage.read()).value());
        EXPECT_EQ(progress.position, c.expected);
        EXPECT_EQ(progress.dailyGoal, 10);
        EXPECT_TRUE(progress.days.isEmpty());
        EXPECT_EQ(preferences.keys(), keysBefore);
    }
}

TEST_F(Store, NumbersOutOfRangeAreClampedAndWrongKindsRefused)
{
    const auto read = [](const char *json) {
        return QuranReadingProgress::fromJson(ordered_json::readObject(QString::fromUtf8(json)).value());
    };
    EXPECT_EQ(read(R"({"dailyGoal":0})").dailyGoal, 1);
    EXPECT_EQ(read(R"({"dailyGoal":250})").dailyGoal, 100);
    // The ayah is limited by its own surah, so 999 in surah 2 becomes 286; page 900 becomes 604.
    EXPECT_EQ(read(R"({"position":{"chapter":2,"ayah":999,"page":900,"surahName":"x"}})").position,
              (QuranReadingPosition{2, 286, 604, QStringLiteral("x")}));
    // A number out of range is repaired, but a wrong type, a position with fields missing or an
    // ayah that is not text throws, so a damaged record is not mistaken for an empty one.
    EXPECT_THROW(read(R"({"dailyGoal":"ten"})"), QuranRecordTypeError);
    EXPECT_THROW(read(R"({"position":{"chapter":2}})"), QuranRecordTypeError);
    EXPECT_THROW(read(R"({"days":{"2026-03-01":{"ayahs":[1]}}})"), QuranRecordTypeError);
}

TEST_F(Store, TheRecordIsStoredInItsKeyOrderWithAyahsInTheOrderFirstRead)
{
    QuranReadingProgress progress;
    progress.position = QuranReadingPosition{2, 255, 42, QStringLiteral("Al-Baqarah")};
    progress.days.insert(QStringLiteral("2026-03-01"), QuranReadingDay{{"2:255", "1:1", "1:2"}, 75, false});
    QuranReadingLocalStorage storage;
    runTask(storage.write(progress.toJson()));

    // Compared as text, which fixes the key order as well as the values. "2:255" stays ahead of
    // "1:1" because ayahs are kept as read and not sorted.
    EXPECT_EQ(preferences.getString(QuranReadingLocalStorage::kProgressKey),
              QStringLiteral(R"({"dailyGoal":10,"position":{"chapter":2,"ayah":255,"page":42,"surahName":"Al-Baqarah"},)"
                             R"("days":{"2026-03-01":{"ayahs":["2:255","1:1","1:2"],"seconds":75,"goalReached":false}}})"));
    EXPECT_EQ(stored(), progress);

    // A repeated ayah keeps its first place: 3:1, 2:1, 3:1 gives 3:1, 2:1. Seconds and goalReached
    // may be absent.
    const QuranReadingDay repeated = QuranReadingDay::fromJson(
        ordered_json::readObject(QStringLiteral(R"({"ayahs":["3:1","2:1","3:1"]})")).value());
    EXPECT_EQ(repeated.ayahs, (QStringList{"3:1", "2:1"}));
    // Month and day are padded with zeros, so keys sorted as text are also in date order.
    EXPECT_EQ(dayKey(QDate(2026, 7, 5)), QStringLiteral("2026-07-05"));
}

// The tests run in Europe/London, which moved to summer time on 29 March 2026.
TEST(QuranReadingStreak, CountsCalendarDaysBackFromTodayOrYesterday)
{
    struct Case {
        const char *name;
        QDate today;
        QList<QDate> reached;
        QList<QDate> readButOpen;
        int expected;
    };
    const QDate d(2026, 3, 10);
    // An open today does not break the streak, which then starts from yesterday; a gap further
    // back does. In the last case the 10th and 9th count, the 8th was read without reaching the
    // goal, and so the 7th is not added: 2. For the clock change, 24 hours before 00:30 on 30
    // March is 23:30 on the 28th, which would skip the 29th.
    const Case cases[] = {
        {"today and the two days before", d, {d, d.addDays(-1), d.addDays(-2)}, {}, 3},
        {"today still open", d, {d.addDays(-1), d.addDays(-2)}, {}, 2},
        {"yesterday missing", d, {d, d.addDays(-2), d.addDays(-3)}, {}, 1},
        {"neither today nor yesterday", d, {d.addDays(-2), d.addDays(-3)}, {}, 0},
        {"across a month end", QDate(2026, 3, 2),
         {QDate(2026, 3, 2), QDate(2026, 3, 1), QDate(2026, 2, 28), QDate(2026, 2, 27)}, {}, 4},
        {"across the year end", QDate(2026, 1, 1), {QDate(2026, 1, 1), QDate(2025, 12, 31), QDate(2025, 12, 30)}, {}, 3},
        {"across the clock change", QDate(2026, 3, 30),
         {QDate(2026, 3, 30), QDate(2026, 3, 29), QDate(2026, 3, 28)}, {}, 3},
        {"a day read but not reached", d, {d, d.addDays(-1), d.addDays(-3)}, {d.addDays(-2)}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QuranReadingProgress progress;
        for (const QDate &day : c.reached)
            progress.days.insert(dayKey(day), reachedDay());
        // Five minutes of reading, more than a reached day has here, so that the flag and not the
        // time must decide.
        for (const QDate &day : c.readButOpen)
            progress.days.insert(dayKey(day), QuranReadingDay{{QStringLiteral("1:1")}, 300, false});
        // Just after midnight, where a 24-hour step back would land a day off
        // after the clock change.
        EXPECT_EQ(progress.streak(QDateTime(c.today, QTime(0, 30))), c.expected);
    }
}

TEST_F(Store, NotesAreReadByChapterTrimmedAndNeverEmpty)
{
    // The keys for chapters 12 and 22 also contain "2:", so a loose match for chapter 2 would
    // bring in their notes. The blank note under 2:3 has to be left out.
    preferences.setString(QStringLiteral("quran_note_2:255"), QStringLiteral("  the throne verse \n"));
    preferences.setString(QStringLiteral("quran_note_2:3"), QStringLiteral("   "));
    preferences.setString(QStringLiteral("quran_note_12:1"), QStringLiteral("Yusuf"));
    preferences.setString(QStringLiteral("quran_note_22:3"), QStringLiteral("Hajj"));
    QuranReadingLocalStorage storage;
    EXPECT_EQ(runTask(storage.readNotesForChapter(2)), (QMap<QString, QString>{{"2:255", "the throne verse"}}));

    // Caught by hand because the error's fields are checked too: it reports the text as it was
    // passed in, before trimming.
    try {
        runTask(storage.writeNote(QStringLiteral("2:1"), QStringLiteral(" \t ")));
        ADD_FAILURE() << "a note of spaces was taken";
    } catch (const QuranArgumentError &error) {
        EXPECT_EQ(error.name(), QStringLiteral("text"));
        EXPECT_EQ(error.value(), QStringLiteral(" \t "));
    }
    EXPECT_FALSE(preferences.containsKey(QStringLiteral("quran_note_2:1")));

    runTask(storage.writeNote(QStringLiteral("2:1"), QStringLiteral(" Alif Lam Mim ")));
    EXPECT_EQ(preferences.getString(QStringLiteral("quran_note_2:1")), QStringLiteral("Alif Lam Mim"));
    runTask(storage.writeSelectedReciterId(7));
    EXPECT_EQ(runTask(storage.readSelectedReciterId()), 7);
}

TEST_F(Store, AStoreThatRefusesToSaveFailsWithTheStatesText)
{
    // A second connection to the same file removes the table under the open store, so the saves
    // below fail in SQLite itself and not through a test switch.
    SqliteDatabase(dir.filePath(QStringLiteral("preferences.sqlite"))).exec("DROP TABLE preferences");
    QuranReadingLocalStorage storage;
    // Returns the message of a QuranStateError; another kind of exception passes through and fails
    // the test. The task's error surfaces when runTask waits for it, so that call has to be inside
    // the try.
    const auto failure = [](QCoro::Task<> task) -> std::string {
        try {
            runTask(std::move(task));
        } catch (const QuranStateError &error) {
            return error.what();
        }
        return "no failure";
    };
    EXPECT_EQ(failure(storage.write(QuranReadingProgress().toJson())), "Could not save Quran reading progress.");
    EXPECT_EQ(failure(storage.writeNote("2:255", "note")), "Could not save the Quran note.");
    EXPECT_EQ(failure(storage.deleteNote("2:255")), "Could not delete the Quran note.");
    EXPECT_EQ(failure(storage.writeSelectedReciterId(7)), "Could not save the selected Quran reciter.");
}

} // namespace
