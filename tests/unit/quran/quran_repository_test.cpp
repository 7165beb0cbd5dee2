/*
 * Runs the repository against a fixture pack and checks its lists, chapters, pages and verses by
 * id. The pack starts out unready: content queries throw ContentPackStateError until
 * fixture.ready() is called, so tests of success call it first. Pages are also held in memory:
 * requests made while a page is being read share that read, a limited number of finished pages is
 * kept, and failures are not. Each failed read prints one debug line, which lets the tests count
 * reads.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "asset_bundle/asset_bundle.h"
#include "data/repositories/quran/quran_pack_reader.h"
#include "data/repositories/quran/quran_repository.h"
#include "debug_print_capture.h"
#include "domain/models/quran/quran_record_errors.h"
#include "quran/quran_fixture_data.h"
#include "quran/quran_fixture_pack.h"
#include "sqlite/sqlite_database.h"
#include "task_wait.h"

namespace {

const QString kNotReady = QStringLiteral("ContentPackService(quran).ensureReady() must complete before use.");

// The fixture is declared first because members are built in that order and the repository takes
// its pack from it.
class QuranRepositoryTest : public testing::Test {
protected:
    InstalledQuranFixture fixture;
    QuranRepository repository{fixture.pack};
    DebugPrintCapture debug;
};

// Reduces verses to their keys, so one comparison covers both which verses came and in what order.
QStringList keysOf(const QList<QuranVerse> &verses)
{
    QStringList keys;
    for (const QuranVerse &verse : verses)
        keys << verse.verseKey;
    return keys;
}

TEST_F(QuranRepositoryTest, EveryContentQueryWaitsForThePackAndKeepsNoFailure)
{
    // Pairs a query with the start of the debug line its failure prints. The queries run twice on
    // one repository, before and after the pack is ready.
    struct Query {
        const char *debugLine;
        std::function<void()> run;
    } queries[] = {
        {"Error fetching surahs: ", [&] { runTask(repository.fetchSurahList()); }},
        {"Error fetching juzs: ", [&] { runTask(repository.fetchJuzList()); }},
        {"Error fetching reciters: ", [&] { runTask(repository.fetchReciters()); }},
        {"Error fetching surah 1 with translation: ", [&] { runTask(repository.fetchSurahWithTranslation(1)); }},
        {"Error fetching page 1: ", [&] { runTask(repository.fetchPage(1)); }},
        {"Error fetching verses by id: ", [&] { runTask(repository.fetchVersesWithTranslationByIds({1})); }},
    };
    for (const Query &query : queries) {
        // Emptied for each query so that the comparison with a one-line list proves this query
        // printed exactly once.
        debug.clear();
        try {
            query.run();
            // Reached only when the query did not throw; an exception of another type leaves the
            // loop and fails the test.
            ADD_FAILURE() << query.debugLine << "answered before the pack was ready";
        } catch (const ContentPackStateError &error) {
            EXPECT_EQ(QString::fromUtf8(error.what()), kNotReady);
        }
        EXPECT_EQ(debug.lines(), QStringList{QString::fromUtf8(query.debugLine) + kNotReady});
    }
    EXPECT_FALSE(repository.cachedPage(1));

    fixture.ready();
    // Same repository as before, so an earlier failure that had been remembered would show here.
    for (const Query &query : queries)
        EXPECT_NO_THROW(query.run()) << query.debugLine;
}

TEST_F(QuranRepositoryTest, ListsComeFromThePackInOrder)
{
    fixture.ready();
    const QList<Surah> surahs = runTask(repository.fetchSurahList());
    // The checks below index up to 113, so a short list has to stop the test here.
    ASSERT_EQ(surahs.size(), 114);
    EXPECT_EQ(surahs[1].number, 2);
    EXPECT_EQ(surahs[1].name, QStringLiteral("Al-Baqarah"));
    EXPECT_EQ(surahs[1].ayahCount, 286);
    EXPECT_EQ(surahs[1].pages.first(), 2);
    EXPECT_EQ(surahs[1].pages.last(), 49);
    EXPECT_EQ(surahs[113].nameMeaning(), QStringLiteral("Mankind"));

    const QList<Juz> juzs = runTask(repository.fetchJuzList());
    ASSERT_EQ(juzs.size(), 30);
    // The ranges keep the pack's order, chapter 2 before 1. The first chapter is still found by
    // number, while the description follows the stored order.
    EXPECT_EQ(juzs[0].verseMapping, (QList<std::pair<QString, QString>>{{"2", "1-141"}, {"1", "1-7"}}));
    EXPECT_EQ(juzs[0].firstChapter(), 1);
    EXPECT_EQ(juzs[0].getDescription(surahs), QStringLiteral(u"Al-Baqarah 1 → Al-Fatihah 7"));

    const QList<Reciter> reciters = runTask(repository.fetchReciters());
    QList<qint64> ids;
    for (const Reciter &reciter : reciters)
        ids << reciter.id;
    // The order is the pack's own and not by id, as 200 comes last. The checks below go by place:
    // index 2 is 10001 and index 4 is 10003.
    EXPECT_EQ(ids, (QList<qint64>{7, 9999, 10001, 10002, 10003, 10004, 200}));
    EXPECT_EQ(reciters[2].audioFolder, QStringLiteral("imported_ayah/"));
    EXPECT_TRUE(reciters[2].perAyahFiles);
    EXPECT_FALSE(reciters[4].available);
    // A reciter without a folder has it unset, not empty.
    EXPECT_FALSE(reciters[0].audioFolder);
}

TEST_F(QuranRepositoryTest, AChapterComesWholeWithWordsAndTranslation)
{
    fixture.ready();
    const QList<QuranVerse> verses = runTask(repository.fetchSurahWithTranslation(1));
    ASSERT_EQ(keysOf(verses), (QStringList{"1:1", "1:2", "1:3", "1:4", "1:5", "1:6", "1:7"}));
    const QuranVerse &first = verses.first();
    EXPECT_EQ(first.id, 1);
    EXPECT_EQ(first.pageNumber, 1);
    EXPECT_EQ(first.juzNumber, 1);
    EXPECT_EQ(first.hizbNumber, 1);
    EXPECT_EQ(first.translation,
              QStringLiteral("In the name of Allah, the Entirely Merciful, the Especially Merciful"));
    // The five include the closing "end" word, whose text is the ayah number in Arabic-Indic
    // digits. The joined text checked below leaves it out.
    ASSERT_EQ(first.words.size(), 5);
    EXPECT_EQ(first.words.last().charTypeName, QStringLiteral("end"));
    EXPECT_EQ(first.words.last().textQpcHafs, QStringLiteral(u"١"));
    EXPECT_EQ(first.tanzilHafsText(), QString::fromUtf16(quran_fixture_data::realAyahs().front().text));
    // The three stored forms of a word's meaning.
    EXPECT_EQ(first.words[0].translation, QStringLiteral("meaning 1"));
    EXPECT_FALSE(first.words[1].translation);
    EXPECT_EQ(first.words[2].translation, QStringLiteral("object meaning 1"));
}

TEST_F(QuranRepositoryTest, RequestsForAPageBeingReadShareTheRead)
{
    // Before the pack is ready every read fails and says so once: two
    // requests together make one read.
    auto one = repository.fetchPage(5);
    auto other = repository.fetchPage(5);
    EXPECT_THROW(runTask(std::move(one)), ContentPackStateError);
    EXPECT_THROW(runTask(std::move(other)), ContentPackStateError);
    // Both requests failed, but one debug line shows that there was a single read behind them.
    EXPECT_EQ(debug.count(QStringLiteral("Error fetching page 5: ")), 1);

    // A failed read is not kept: the next request reads again.
    fixture.ready();
    auto first = repository.fetchPage(2);
    // Asked for before the first request is waited on, so both can be served by one read.
    auto second = repository.fetchPage(2);
    const QuranPage a = runTask(std::move(first));
    const QuranPage b = runTask(std::move(second));
    EXPECT_EQ(a, b);
    EXPECT_EQ(keysOf(a.verses), (QStringList{"2:1", "2:2", "2:3", "2:4", "2:5"}));
    ASSERT_TRUE(repository.cachedPage(2));
    EXPECT_EQ(*repository.cachedPage(2), a);
    // Page 5 failed while the pack was unready, and that failure must not stick.
    EXPECT_NO_THROW(runTask(repository.fetchPage(5)));
}

TEST_F(QuranRepositoryTest, OnlyThePagesUsedLastStayInMemory)
{
    fixture.ready();
    constexpr int kKept = int(QuranRepository::kKeptPages);
    // Fills the memory exactly, with page 1 as the oldest entry.
    for (int page = 1; page <= kKept; ++page)
        runTask(repository.fetchPage(page));
    // Page 1 used again is the newest: the next new page drops page 2.
    runTask(repository.fetchPage(1));
    // One page over the limit drops the page unused for longest, now page 2, because page 1 was
    // just asked for again.
    runTask(repository.fetchPage(kKept + 1));
    EXPECT_TRUE(repository.cachedPage(1));
    EXPECT_FALSE(repository.cachedPage(2));
    EXPECT_TRUE(repository.cachedPage(3));
    EXPECT_TRUE(repository.cachedPage(kKept + 1));
    // A dropped page is read again, whole.
    EXPECT_EQ(keysOf(runTask(repository.fetchPage(2)).verses), (QStringList{"2:1", "2:2", "2:3", "2:4", "2:5"}));
    EXPECT_TRUE(repository.cachedPage(2));
    // Page 3 is the oldest once page 2 is back. The cachedPage checks above did not renew it, so
    // looking is not counted as use.
    EXPECT_FALSE(repository.cachedPage(3));
}

TEST_F(QuranRepositoryTest, AVerseOverTwoPagesCarriesEachPagesWordsOnly)
{
    fixture.ready();
    const QuranPage second = runTask(repository.fetchPage(2));
    const QuranPage third = runTask(repository.fetchPage(3));
    // The last verse of page 2 and the first of page 3 are the same ayah, 2:5, cut where the page
    // turns.
    const QuranVerse &before = second.verses.last();
    const QuranVerse &after = third.verses.first();
    ASSERT_EQ(before.verseKey, QStringLiteral("2:5"));
    ASSERT_EQ(after.verseKey, QStringLiteral("2:5"));
    QList<qint64> beforePositions, afterPositions;
    for (const QuranWord &word : before.words) {
        beforePositions << word.position;
        EXPECT_EQ(word.pageNumber, 2);
    }
    for (const QuranWord &word : after.words) {
        afterPositions << word.position;
        EXPECT_EQ(word.pageNumber, 3);
    }
    // The two halves hold positions 1 to 3 and 4 to 7, with no word repeated or lost between them.
    EXPECT_EQ(beforePositions, (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(afterPositions, (QList<qint64>{4, 5, 6, 7}));
    // Both halves name the page the ayah starts on.
    EXPECT_EQ(before.pageNumber, 2);
    EXPECT_EQ(after.pageNumber, 2);
    // Page 3 only continues a chapter, so it has no start lines.
    EXPECT_TRUE(third.surahStartLines().isEmpty());
    EXPECT_FALSE(second.verses.first().words.first().codeV2.isEmpty());

    const QuranPage last = runTask(repository.fetchPage(604));
    // Three chapters open on this page, each listed with the line on which its first ayah starts.
    EXPECT_EQ(last.surahStartLines(), (QList<std::pair<int, qint64>>{{112, 3}, {113, 7}, {114, 12}}));
    // A word without this code comes back with an empty string, while the rest of the page still
    // loads.
    EXPECT_TRUE(last.verses.first().words.first().codeV2.isEmpty());
    const QuranPage ninth = runTask(repository.fetchPage(187));
    EXPECT_EQ(ninth.surahStartLines(), (QList<std::pair<int, qint64>>{{9, 4}}));
}

TEST_F(QuranRepositoryTest, VersesByIdComeOnceEachInFirstOccurrenceOrder)
{
    // No ids: nothing is read, not even an unready pack.
    EXPECT_TRUE(runTask(repository.fetchVersesWithTranslationByIds({})).isEmpty());
    // The pack is still unready here, so a read would have failed and printed a line.
    EXPECT_TRUE(debug.lines().isEmpty());

    fixture.ready();
    const qint64 fatiha2 = quranVerseId(1, 2);
    const qint64 ikhlas1 = quranVerseId(112, 1);
    const qint64 nas6 = quranVerseId(114, 6);
    EXPECT_EQ(keysOf(runTask(repository.fetchVersesWithTranslationByIds({fatiha2, fatiha2, fatiha2}))),
              QStringList{"1:2"});

    // 1,700 distinct ids: the found ones sit in each of the three statements.
    QList<qint64> ids;
    // These ids match no ayah in the pack; they only fill the statements around the three real
    // ones.
    for (qint64 id = 100000; ids.size() < 1700; ++id)
        ids << id;
    // With 800 ids to a statement, index 5 falls in the first, 850 in the second and 1650 in the
    // third.
    ids[1650] = fatiha2;
    ids[850] = nas6;
    ids[5] = ikhlas1;
    // A repeat makes 1,701 entries but leaves 1,700 distinct ids, hence chunks of 800, 800 and
    // 100.
    ids << nas6;
    const auto chunks = quran_pack::uniqueIdChunks(ids);
    QList<qsizetype> sizes;
    for (const auto &chunk : chunks)
        sizes << chunk.size();
    EXPECT_EQ(sizes, (QList<qsizetype>{800, 800, 100}));
    // The last chunk ends with the last distinct id and not with the repeat appended after it.
    EXPECT_EQ(chunks[2].last(), ids[1699]);

    const QList<QuranVerse> verses = runTask(repository.fetchVersesWithTranslationByIds(ids));
    // The order follows the places 5, 850 and 1650 in the request, not the order of the chapters.
    // The repeated 114:6 stays at its first place.
    EXPECT_EQ(keysOf(verses), (QStringList{"112:1", "114:6", "1:2"}));
    EXPECT_EQ(verses[0].translation, QStringLiteral("Say, \"He is Allah, [who is] One"));
    EXPECT_EQ(verses[2].pageNumber, 1);
    EXPECT_EQ(verses[2].words.size(), 5);
}

TEST(QuranRepositoryPack, AWordRowWithoutItsAyahNumberFailsTheCall)
{
    // Built by hand because the database has to be changed before the pack is made ready.
    InstalledQuranFixture fixture;
    {
        // The inner block closes this connection before ready() is called.
        SqliteDatabase db(fixture.assets->root() + QStringLiteral("/assets/content_packs/quran.sqlite"));
        db.exec("ALTER TABLE quran_words RENAME COLUMN verse_number TO ayah_number");
        // In SQLite, leaving write-ahead logging moves pending changes into the main file and
        // removes the side file, so the rename sits in the one database file. It must therefore
        // come after the rename.
        db.exec("PRAGMA journal_mode = DELETE");
    }
    fixture.ready();
    QuranRepository repository(fixture.pack);
    DebugPrintCapture debug;
    // A word that cannot be matched to its ayah fails the whole call; the verse is not returned
    // without its words.
    EXPECT_THROW(runTask(repository.fetchVersesWithTranslationByIds({quranVerseId(1, 1)})), QuranRecordTypeError);
    EXPECT_EQ(debug.count(QStringLiteral("Error fetching verses by id: ")), 1);
}

} // namespace
