/*
 * Exercises reads of hadith collections, chapters and rows against a local backend fixture,
 * checking both what a read returns and how many requests it took. The test class seeds the
 * fixture, connects a client to it and hands that client to the reads; runTask then drives a read
 * to its result or its exception. The fixture keeps a log of requests that grows until
 * clearRequests, so a count holds only for what ran since the log was last emptied. Parsing,
 * naming, ordering and settings are tested first, without a backend.
 */
#include <QUrlQuery>
#include <functional>
#include <gtest/gtest.h>

#include "../theme/recording_crash_backend.h"
#include "backend/backend_client.h"
#include "backend_fixture.h"
#include "debug_print_capture.h"
#include "hadith_fixture.h"
#include "qt_printers.h"
#include "task_wait.h"
#include "ui/features/content/services/hadith_reads.h"

namespace {

using namespace hadith_fixture;

const QString kHadithPath = QStringLiteral("/rest/v1/hadiths_detailed");

// The hadith fixture behind a client of its own.
class HadithReadsTest : public testing::Test {
protected:
    // The reads object already holds the client's address at this point, but the client has no
    // server yet. It must be initialized before the first read, or list reads throw as in the last
    // test.
    void SetUp() override
    {
        seed(fixture);
        client.initialize(fixture.url(), fixture.anonKey());
    }
    // The current settings are set through a static call and so outlive a test. Default ones are
    // put back to keep one test's keys out of the next.
    void TearDown() override { HadithSettings::setCurrent({}); }

    // The decoded query parameters of each request to the table, in order.
    QList<QUrlQuery> tableQueries() const
    {
        // Decoding comes before the split into items, so values compare as plain text. This suits
        // only queries whose values hold no encoded ampersand.
        QList<QUrlQuery> queries;
        for (const FixtureRequest &request : fixture.requestsTo(kHadithPath))
            queries.append(QUrlQuery(QUrl::fromPercentEncoding(request.rawQuery)));
        return queries;
    }

    // Order matters here: reads takes the address of client, and destruction runs in reverse, so
    // the reads go first, then the client, then the server it talks to.
    BackendFixture fixture;
    BackendClient client;
    HadithReads reads{&client};
};

TEST(HadithRowTest, ReadsItsColumnsAndRefusesAValueOfAnotherType)
{
    const QJsonObject full = generatedRow(7, "c", 12, "Chapter 3");
    const Hadith hadith = Hadith::fromMap(full);
    EXPECT_EQ(hadith.id, 7);
    EXPECT_EQ(hadith.collection, "c");
    EXPECT_EQ(hadith.hadithNumber, 12);
    EXPECT_EQ(hadith.chapterEnglish, "Chapter 3");
    EXPECT_EQ(hadith.status, "Sahih");
    // A null column counts as absent and an unknown one is ignored, which leaves a default Hadith.
    EXPECT_EQ(Hadith::fromMap(QJsonObject{{"id", QJsonValue::Null}, {"other", 1}}), Hadith{});

    // Used or not, every column is held to its type.
    const std::pair<const char *, QJsonValue> wrong[] = {
        {"id", "7"},           {"collection", 3},     {"book_number", 12},    {"source", true},
        {"hadith_number", 1.5}, {"chapter_arabic", 4}, {"heading_arabic", 2}, {"volume", "1"},
        {"chapter_id", 9},     {"status", QJsonArray{}},
    };
    // Each pass spoils one column of an otherwise whole row, so the error has to name that column.
    // A hadith_number of 1.5 is a JSON number but not a whole one, and is refused too.
    for (const auto &[column, value] : wrong) {
        QJsonObject row = full;
        row.insert(column, value);
        try {
            Hadith::fromMap(row);
            // Reached only if the wrong value was accepted. The failure is recorded without ending
            // the loop, so the remaining columns are still tried.
            ADD_FAILURE() << column;
        } catch (const HadithTypeError &error) {
            EXPECT_EQ(error.column(), column);
        }
    }
}

TEST(HadithRulesTest, DisplayNamesAndTheCollectionOrder)
{
    // Only the first letter is raised: the second word of a name stays small, a letter outside
    // ASCII is raised as well, and a leading digit leaves the name as it is.
    EXPECT_EQ(HadithReads::displayName("sahih muslim"), "Sahih muslim");
    EXPECT_EQ(HadithReads::displayName("Riyad"), "Riyad");
    EXPECT_EQ(HadithReads::displayName("ṣaḥīḥ"), "Ṣaḥīḥ");
    EXPECT_EQ(HadithReads::displayName("40 hadith"), "40 hadith");

    QList<HadithCollection> list;
    for (const char *key : {"zad", "SAHIH MUSLIM", "abc", "ab", "aB", "Sahih Bukhari", "sahih bukhari"})
        list.append(HadithReads::collectionOf(key));
    // A stable sort leaves tied keys in input order. The input has "ab" before "aB" and the result
    // has them the other way round, so the comparison itself must tell the two apart.
    std::stable_sort(list.begin(), list.end(), &HadithReads::precedes);
    QStringList keys;
    for (const HadithCollection &collection : list)
        keys << collection.collection;
    // Both spellings of the first key lead (the order stays strict between
    // them), then the second in any case, then by name, capitals first.
    EXPECT_EQ(keys, (QStringList{"Sahih Bukhari", "sahih bukhari", "SAHIH MUSLIM", "aB", "ab", "abc", "zad"}));
}

TEST(HadithRulesTest, SettingsComeFromTheConfigurationWhenWhole)
{
    const HadithSettings defaults;
    // The fixed names are trimmed and lowercased; the seven count keys are taken in the order
    // given.
    const HadithSettings mine =
        HadithSettings::fromConfiguration(" Kitab One , KITAB two", "a,b,c,d,e,f,g");
    EXPECT_EQ(mine.firstFixedKey, "kitab one");
    EXPECT_EQ(mine.secondFixedKey, "kitab two");
    EXPECT_EQ(mine.countKeys, (QStringList{"a", "b", "c", "d", "e", "f", "g"}));
    // None of these holds exactly two names, and the count list has two entries instead of seven.
    // Both parts are expected to keep their defaults instead of being taken in half.
    for (const char *fixed : {"", "only one", "one,two,three"}) {
        const HadithSettings kept = HadithSettings::fromConfiguration(QString(fixed), QStringLiteral("a,b"));
        EXPECT_EQ(kept.firstFixedKey, defaults.firstFixedKey) << fixed;
        EXPECT_EQ(kept.countKeys, defaults.countKeys);
    }
}

TEST_F(HadithReadsTest, CollectionsComeSortedAndKeysThatDifferInCaseOpenTheirOwnRows)
{
    const QList<HadithCollection> list = runTask(reads.collections());
    QStringList keys;
    for (const HadithCollection &collection : list)
        keys << collection.collection;
    EXPECT_EQ(keys, (QStringList{kFirst, kSecond, kHyphenated, kWithBadRow, kLowerRiyad, kUpperRiyad, kSmall,
                                 kExtraLetter}));
    // Entries 4 and 5 are two spellings with one display name. Their reads return 3 and 5 rows, so
    // rows are matched by the exact key and the name is for display alone.
    EXPECT_EQ(list.at(4).name, list.at(5).name);
    EXPECT_EQ(runTask(reads.hadiths(kLowerRiyad, {})).size(), 3);
    EXPECT_EQ(runTask(reads.hadiths(kUpperRiyad, {})).size(), 5);

    // A key that is no text is one collection left out, and said so.
    BreadcrumbCapture crumbs;
    fixture.onRpc("get_distinct_collections_from_detailed", [](const FixtureCall &) {
        return QJsonArray{QJsonObject{{"collection", "b"}}, QJsonObject{}, QJsonObject{{"collection", QJsonValue()}},
                          QJsonObject{{"collection", 4}}, QJsonObject{{"collection", ""}},
                          QJsonObject{{"collection", "a"}}};
    });
    const QList<HadithCollection> kept = runTask(reads.collections());
    EXPECT_EQ(kept, (QList<HadithCollection>{{"a", "A"}, {"b", "B"}}));
    // Of the six rows, four are dropped with one breadcrumb each: the missing key, the null, the
    // number and the empty string, which counts as no key.
    EXPECT_EQ(crumbs.breadcrumbs().size(), 4);
}

TEST_F(HadithReadsTest, ChaptersGroupTrimmedTitlesInTheOrderTheyFirstAppear)
{
    const QList<HadithChapter> chapters = runTask(reads.chapters(kSmall));
    // The fields are title, Arabic title if there is one, collection and number of hadith. Titles
    // that differ in letter case stay separate chapters. The counts add up to 4 while a read of
    // the whole collection gives 6 hadith, so not every row belongs to a chapter.
    const QList<HadithChapter> expected{
        {kFaith, QStringLiteral("باب الإيمان"), kSmall, 2},
        {"faith", std::nullopt, kSmall, 1},
        {"Prayer", QStringLiteral("باب الصلاة"), kSmall, 1},
    };
    EXPECT_EQ(chapters, expected);
    const QUrlQuery query = tableQueries().constFirst();
    EXPECT_EQ(query.queryItemValue("select"), "id,chapter_english,chapter_arabic");
    // Paging by offset needs a fixed order. Without one the database may arrange rows differently
    // for each page, which would repeat some and lose others.
    EXPECT_EQ(query.queryItemValue("order"), "id.asc.nullslast");
    EXPECT_TRUE(runTask(reads.chapters("no such collection")).isEmpty());
}

TEST_F(HadithReadsTest, PagesOfAThousandUntilAShortPage)
{
    struct Case {
        QString collection;
        qsizetype rows;
        qsizetype requests;
    };
    // A full page does not tell whether more follows, so exactly 1000 rows cost a second request
    // that comes back empty, at offset 1000. For 2500 rows the pages hold 1000, 1000 and 500; the
    // third is short and ends the read, with a last offset of 2000.
    for (const Case &c : {Case{kFirst, 1000, 2}, Case{kSecond, 2500, 3}}) {
        fixture.clearRequests();
        EXPECT_EQ(runTask(reads.hadiths(c.collection, {})).size(), c.rows);
        EXPECT_EQ(fixture.requestsTo(kHadithPath).size(), c.requests) << c.collection.toStdString();
        EXPECT_EQ(tableQueries().constLast().queryItemValue("offset"), QString::number((c.requests - 1) * 1000));
        fixture.clearRequests();
        // Chapters are grouped from the paged rows, so 20 of them cost as many requests as the
        // hadith themselves.
        QList<HadithChapter> chapters = runTask(reads.chapters(c.collection));
        EXPECT_EQ(chapters.size(), 20);
        EXPECT_EQ(fixture.requestsTo(kHadithPath).size(), c.requests);
    }
}

TEST_F(HadithReadsTest, NumberedHadithComeFirstAndEqualNumbersGoById)
{
    QList<qint64> ids;
    // A hadith without an id would show up as -1, which is not among the expected ids.
    for (const Hadith &hadith : runTask(reads.hadiths(kSmall, {})))
        ids << hadith.id.value_or(-1);
    // 30003 comes before 30001, so the hadith number decides and the id only breaks ties. The row
    // without a number closes the list.
    EXPECT_EQ(ids, (QList<qint64>{30003, kChapterlessId, 30005, 30001, 30006, kUnnumberedId}));
    // A chapter is its trimmed title, in its own letter case.
    EXPECT_EQ(runTask(reads.hadiths(kSmall, "Prayer")).size(), 1);
    EXPECT_EQ(runTask(reads.hadiths(kSmall, kFaith)).size(), 2);
    // The requested title is trimmed before it is compared, and then has to match as a whole:
    // "Fait" finds nothing although it begins another title.
    EXPECT_EQ(runTask(reads.hadiths(kSmall, " faith ")).size(), 1);
    EXPECT_TRUE(runTask(reads.hadiths(kSmall, "Fait")).isEmpty());
}

TEST_F(HadithReadsTest, AServerThatIgnoresTheOffsetEndsPagingAtTheRepeatedPage)
{
    ignoreOffsets(fixture);
    DebugPrintCapture lines;
    struct Case {
        QString collection;
        qsizetype hadiths;
    };
    // Every page the server sends is its first one again.
    for (const Case &c : {Case{kFirst, 1000}, Case{kSecond, 1000}}) {
        fixture.clearRequests();
        // The second page is full, so its length alone would not end the read. It ends because the
        // page holds nothing new, and the repeated rows are not added, which leaves 1000 even for
        // the collection of 2500.
        EXPECT_EQ(runTask(reads.hadiths(c.collection, {})).size(), c.hadiths);
        EXPECT_EQ(fixture.requestsTo(kHadithPath).size(), 2) << c.collection.toStdString();
        fixture.clearRequests();
        EXPECT_EQ(runTask(reads.chapters(c.collection)).size(), 20);
        EXPECT_EQ(fixture.requestsTo(kHadithPath).size(), 2) << c.collection.toStdString();
    }
    // Two collections, each read once for hadith and once for chapters, print one line per read.
    EXPECT_EQ(lines.count("⚠️ Hadith read stopped: a page brought no new rows"), 4);
}

TEST_F(HadithReadsTest, AReadStopsAtItsPageLimit)
{
    // Three pages of new rows, read with a limit of two.
    DebugPrintCapture lines;
    const HadithReads limited(&client, 2);
    // Reaching the limit is no failure: the caller gets the 2 x 1000 rows read so far, and the
    // printed line is the sign that the read was cut short.
    EXPECT_EQ(runTask(limited.hadiths(kSecond, {})).size(), 2000);
    EXPECT_EQ(fixture.requestsTo(kHadithPath).size(), 2);
    EXPECT_EQ(lines.count("⚠️ Hadith read stopped at its limit of 2 pages"), 1);
}

TEST_F(HadithReadsTest, AnswersAreBoundedByRowsIdsAndBytes)
{
    // Rows of about 1.4 KB: three pages fit the read's budget of 5 MB and a
    // fourth does not; the query that then stands for the pages asks for
    // 10,000 rows and would bring 4,000, over the budget too.
    const qint64 budget = 5 * 1000 * 1000;
    // The chapter read has no query to fall back on, so it costs one request fewer in each case.
    // With 1000 rows of 1,400 bytes, three pages make 4.2 MB and the fourth brings 5.6 MB, which
    // ends the chapter read at 4 requests and sends the hadith read on to its fifth.
    const struct {
        const char *name;
        std::function<void(BackendFixture &)> misbehave;
        qsizetype hadithRequests; // the pages, then the one query standing for them
        qsizetype chapterRequests;
    } cases[] = {
        {"a million empty rows a page", &answerMillionEmptyRows, 2, 1},
        {"rows without ids", &answerRowsWithoutIds, 2, 1},
        {"new rows of 1.4 KB on every page", [](BackendFixture &f) { answerFreshRows(f, 1400); }, 5, 4},
    };
    const HadithReads bounded(&client, HadithReads::kMaxPages, budget);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.misbehave(fixture);
        fixture.clearRequests();
        EXPECT_ANY_THROW(runTask(bounded.hadiths(kSecond, {})));
        EXPECT_EQ(fixture.requestsTo(kHadithPath).size(), c.hadithRequests);
        fixture.clearRequests();
        EXPECT_ANY_THROW(runTask(bounded.chapters(kSecond)));
        EXPECT_EQ(fixture.requestsTo(kHadithPath).size(), c.chapterRequests);
    }
    // The product is 30,978,048 bytes; a constant lowered below that fails here.
    EXPECT_GE(HadithReads::kAnswerBudgetBytes, 7563 * 4096) << "the largest collection at 4 KB a row fits";
}

TEST_F(HadithReadsTest, AReadWhoseOwnerIsGoneAsksForNothingMore)
{
    auto owner = std::make_unique<QObject>();
    // Both reads start at once and send their first request before control returns. The owner is
    // then destroyed before the event loop delivers an answer, so each read finds it gone when it
    // resumes.
    QCoro::Task<QList<Hadith>> hadiths = reads.whileAlive(owner.get()).hadiths(kSecond, {});
    QCoro::Task<QList<HadithChapter>> chapters = reads.whileAlive(owner.get()).chapters(kSecond);
    owner.reset();
    // Cancelling has an exception type of its own, so a caller can tell it from a read that
    // failed.
    EXPECT_THROW(runTask(std::move(hadiths)), HadithReadCancelled);
    EXPECT_THROW(runTask(std::move(chapters)), HadithReadCancelled);
    // The first page of each was on its way; no other was asked for.
    EXPECT_EQ(fixture.requestsTo(kHadithPath).size(), 2);
}

TEST_F(HadithReadsTest, AFailedPageGivesWayToOneQueryWhoseFailureIsTheReads)
{
    fixture.failRequest(kHadithPath, 2, 503);
    const QList<Hadith> list = runTask(reads.hadiths(kSecond, {}));
    // The count is 2500 and not 3500: the rows of the first page are dropped in favor of the
    // single query, not joined to it. The three requests are the first page, the failed second
    // page and that query.
    EXPECT_EQ(list.size(), 2500);
    EXPECT_EQ(list.first().hadithNumber, 1);
    const QList<QUrlQuery> queries = tableQueries();
    ASSERT_EQ(queries.size(), 3);
    EXPECT_EQ(queries.at(2).queryItemValue("limit"), "10000");
    EXPECT_FALSE(queries.at(2).hasQueryItem("offset"));

    fixture.clearRequests();
    fixture.failRequest(kHadithPath, 2, 503);
    // Now the single query, the third request, fails as well. Nothing is tried after it, and the
    // caller gets the exception.
    fixture.failRequest(kHadithPath, 3, 500);
    EXPECT_ANY_THROW(runTask(reads.hadiths(kSecond, {})));
    EXPECT_EQ(fixture.requestsTo(kHadithPath).size(), 3);
}

TEST_F(HadithReadsTest, AnUnreadableRowIsSkippedAndTheRestShow)
{
    BreadcrumbCapture crumbs;
    DebugPrintCapture lines;
    const QList<Hadith> list = runTask(reads.hadiths(kWithBadRow, {}));
    EXPECT_EQ(list.size(), 29);
    EXPECT_TRUE(std::none_of(list.begin(), list.end(), [](const Hadith &h) { return h.id == kBadRowId; }));
    // A row of the wrong type costs only itself. It does not count as a failed page, so no second
    // query is sent.
    EXPECT_EQ(fixture.requestsTo(kHadithPath).size(), 1);
    ASSERT_EQ(crumbs.breadcrumbs().size(), 1);
    EXPECT_TRUE(crumbs.breadcrumbs().first().contains(QString::number(kBadRowId)));
    EXPECT_EQ(lines.count("⚠️ Skipped 1 unreadable hadith rows"), 1);
}

TEST_F(HadithReadsTest, OneHadithIsFoundOnlyWhenExactlyOneRowMatches)
{
    const std::optional<Hadith> found = runTask(reads.hadith(30006, kSmall));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->chapterEnglish, "Prayer");
    // The id alone is not enough; the row must also be in the collection asked for. An unreadable
    // row, as in the next check, gives no hadith instead of an exception.
    EXPECT_FALSE(runTask(reads.hadith(30006, kSecond)));
    EXPECT_FALSE(runTask(reads.hadith(kBadRowId, kWithBadRow)));
    // A second row with the same id and collection makes the match ambiguous, so the hadith found
    // above is no longer returned.
    fixture.seed("hadiths_detailed", QJsonArray{generatedRow(30006, kSmall, 9, "Again")});
    EXPECT_FALSE(runTask(reads.hadith(30006, kSmall)));
}

TEST_F(HadithReadsTest, WithoutABackendEveryListReadFails)
{
    // This client is never initialized. List reads throw, so a failure cannot be taken for an
    // empty list, while the lookup of one hadith just finds none.
    BackendClient offline;
    const HadithReads none(&offline);
    EXPECT_ANY_THROW(runTask(none.collections()));
    EXPECT_ANY_THROW(runTask(none.chapters(kSmall)));
    EXPECT_ANY_THROW(runTask(none.hadiths(kSmall, {})));
    EXPECT_FALSE(runTask(none.hadith(30006, kSmall)));
}

} // namespace
