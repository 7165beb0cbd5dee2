/*
 * Drives the collection list, chapter list and reader models against a fixture backend, with a
 * preferences store in a temporary folder and a navigator that the test controls. The helpers keep
 * the order the models need: collection and chapter are set first, stored values are read next,
 * and loading comes last. The chapter list and the reader are linked only through the preferences,
 * where the last chapter and the last position are kept, so many tests write or read those keys
 * directly. The last tests cover paging, share texts and rows without an id.
 */
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "backend/backend_client.h"
#include "backend_fixture.h"
#include "data/repositories/bookmark_local_storage.h"
#include "data/repositories/bookmark_repository.h"
#include "data/services/refresh_service.h"
#include "data/services/sharing/share_signature.h"
#include "fake_library_navigator.h"
#include "hadith_fixture.h"
#include "preferences/preferences.h"
#include "qt_printers.h"
#include "recording_reader_host.h"
#include "sqlite/sqlite_database.h"
#include "task_wait.h"
#include "ui/features/content/view_models/hadith_chapters_model.h"
#include "ui/features/content/view_models/hadith_reader_model.h"
#include "ui/features/content/view_models/hadiths_screen_model.h"
#include "utils/guarded.h"

namespace {

using namespace hadith_fixture;

// The hadith fixture behind a client, a preferences store and a navigator
// of the test's own.
class HadithModelsTest : public testing::Test {
protected:
    void SetUp() override
    {
        Preferences::setShared(&preferences);
        seed(fixture);
        client.initialize(fixture.url(), fixture.anonKey());
        // The listing address is global state and ends up in the last line of a share text;
        // TearDown clears it so that no later test sees it.
        ShareSignature::setStoreListingUrl("https://apps.example/miqvera");
    }
    void TearDown() override
    {
        ShareSignature::setStoreListingUrl({});
        Preferences::setShared(nullptr);
    }

    // Makes the procedure answer these keys.
    void collectionKeys(const QStringList &keys)
    {
        // The keys are captured by value because the handler runs later, when a model loads and
        // the caller's list may be gone.
        fixture.onRpc("get_distinct_collections_from_detailed", [keys](const FixtureCall &) {
            QJsonArray rows;
            for (const QString &key : keys)
                rows.append(QJsonObject{{"collection", key}});
            return QJsonValue(rows);
        });
    }

    // Returns a model that has finished loading. The stored chapter is read at this point, so a
    // test that needs one must write it beforehand.
    std::unique_ptr<HadithChaptersModel> chapters(const QString &collection)
    {
        auto model = std::make_unique<HadithChaptersModel>(HadithReads(&client), navigator);
        model->setCollection(collection);
        model->readLastChapter();
        runTask(model->load());
        return model;
    }

    // Returns a reader that is set up but not loaded, so a test can check its keys first and then
    // load it with loadFirst. An empty chapter means the whole collection.
    std::unique_ptr<HadithReaderModel> reader(const QString &collection, const QString &chapter = {},
                                              std::optional<qint64> initialId = {})
    {
        // The last service counts the hadiths reported as read, which lets a test see that loading
        // alone reports none.
        ReaderServices services{bookmarks, host, [this]() { ++reads; }};
        auto model = std::make_unique<HadithReaderModel>(services, HadithReads(&client));
        model->setCollection(collection);
        model->setChapter(chapter);
        model->setInitialId(initialId);
        model->readSettings();
        return model;
    }

    // Comes before the store so that the database is destroyed ahead of its folder.
    QTemporaryDir folder;
    Preferences preferences{folder.filePath("preferences.sqlite")};
    BackendFixture fixture;
    BackendClient client;
    std::shared_ptr<FakeLibraryNavigator> navigator = std::make_shared<FakeLibraryNavigator>();
    std::shared_ptr<BookmarkRepository> bookmarks =
        std::make_shared<BookmarkRepository>(std::make_shared<BookmarkLocalStorage>());
    std::shared_ptr<RecordingReaderHost> host = std::make_shared<RecordingReaderHost>();
    int reads = 0;
};

QStringList tileNamesOf(const QVariantList &tiles)
{
    QStringList names;
    for (const QVariant &tile : tiles)
        names << tile.toMap().value("name").toString();
    return names;
}

TEST(HadithCountTest, KeysNormaliseIntoTheTableAndCountsGroupByThrees)
{
    // Case, hyphens and apostrophes do not matter, and a digit at the end still finds the
    // collection, but an extra letter does not. An unknown key gives an empty line and not a count
    // of zero.
    const std::pair<const char *, const char *> lines[] = {
        {"sahih bukhari", "7,563 hadith"}, {"SAHIH-MUSLIM", "7,190 hadith"},  {"Jami' al-Tirmidhi", "3,956 hadith"},
        {"muwatta malik", "1,832 hadith"}, {"muwatta malik2", "1,832 hadith"}, {"muwatta maliks", ""},
        {"sunan", ""},
    };
    for (const auto &[key, line] : lines)
        EXPECT_EQ(HadithsScreenModel::countLine(key), line) << key;
    // 999 is the last number without a separator and 1000 the first with one; the longest needs
    // two.
    const std::pair<qint64, const char *> counts[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}};
    for (const auto &[count, text] : counts)
        EXPECT_EQ(HadithsScreenModel::formatCount(count), text);
}

TEST_F(HadithModelsTest, TheCollectionsSplitIntoTheirSections)
{
    struct Case {
        QStringList keys;
        QStringList fixed;
        QStringList others;
    };
    // The first section keeps an order of its own whatever order the server answers in, and the
    // rest are sorted by name. Only the first letter is raised: "sahih muslim" becomes "Sahih
    // muslim", while capitals already there stay.
    const Case cases[] = {
        {{"sahih muslim", "SAHIH BUKHARI"}, {"SAHIH BUKHARI", "Sahih muslim"}, {}},
        {{"riyad", "Abc"}, {}, {"Abc", "Riyad"}},
        {{}, {}, {}},
    };
    for (const Case &c : cases) {
        collectionKeys(c.keys);
        HadithsScreenModel model(HadithReads(&client), navigator);
        runTask(model.load());
        EXPECT_EQ(tileNamesOf(model.fixedTiles()), c.fixed);
        EXPECT_EQ(tileNamesOf(model.otherTiles()), c.others);
        EXPECT_EQ(model.state(), c.keys.isEmpty() ? HadithsScreenModel::Empty : HadithsScreenModel::Loaded);
    }
    // A backend that cannot be reached must not look like one that has no collections.
    fixture.setUnreachable(true);
    HadithsScreenModel offline(HadithReads(&client), navigator);
    runTask(offline.load());
    EXPECT_EQ(offline.state(), HadithsScreenModel::Failed);
}

TEST_F(HadithModelsTest, ARefreshDuringALoadShowsOnlyTheNewerRead)
{
    int calls = 0;
    fixture.onRpc("get_distinct_collections_from_detailed", [&calls](const FixtureCall &) {
        ++calls;
        // The first request to arrive gets "older" and later ones "newer", so the content shows
        // which read a list came from.
        return QJsonValue(QJsonArray{QJsonObject{{"collection", calls == 1 ? "older" : "newer"}}});
    });
    HadithsScreenModel model(HadithReads(&client), navigator);
    QStringList seen;
    // Collects at each change instead of looking at the end, so an older list that was shown only
    // briefly would be caught too.
    QObject::connect(&model, &HadithsScreenModel::changed, [&]() {
        for (const HadithCollection &c : model.collections())
            seen << c.collection;
    });
    // Starts the read without waiting for it, so the refresh on the next line comes while it is
    // still under way.
    model.reload();
    RefreshService::instance().triggerRefresh("hadiths");
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.state() == HadithsScreenModel::Loaded && calls == 2; }));
    // Leaves time for a late answer of the first read to arrive and, wrongly, be shown.
    QTest::qWait(50);
    EXPECT_EQ(seen, QStringList{"newer"});
}

TEST_F(HadithModelsTest, TheChapterFilterMatchesTrimmedTextAndKeepsPositions)
{
    preferences.setString("last_read_chapter_" + kSmall, "Prayer");
    auto model = chapters(kSmall);
    EXPECT_EQ(model->continueTitle(), "Prayer");

    struct Case {
        QString typed;
        QStringList titles;
        QList<int> numbers;
        bool card;
    };
    // Blanks alone are no filter and leave the continue card in place, while a real filter hides
    // it. The numbers are those of the unfiltered list: "pray" gives Prayer as 3 and not as 1.
    // Arabic titles are searched as well.
    const Case cases[] = {
        {"   ", {"Faith", "faith", "Prayer"}, {1, 2, 3}, true},
        {" FAITH ", {"Faith", "faith"}, {1, 2}, false},
        {"pray", {"Prayer"}, {3}, false},
        {"الصلاة", {"Prayer"}, {3}, false},
        {"الصلاه", {"Prayer"}, {3}, false},   // folded: taa marbuta as haa
        {"الإيمان", {"Faith"}, {1}, false},
        {"باب", {"Faith", "Prayer"}, {1, 3}, false},
    };
    for (const Case &c : cases) {
        model->setQuery(c.typed);
        QStringList titles;
        QList<int> numbers;
        for (const QVariant &row : model->rows()) {
            titles << row.toMap().value("title").toString();
            numbers << row.toMap().value("number").toInt();
        }
        EXPECT_EQ(titles, c.titles) << c.typed.toStdString();
        EXPECT_EQ(numbers, c.numbers);
        EXPECT_EQ(!model->continueTitle().isEmpty(), c.card);
        EXPECT_EQ(model->showsClear(), !c.typed.trimmed().isEmpty());
        // Each case above has a match, so the message must stay empty.
        EXPECT_TRUE(model->noMatchText().isEmpty());
    }
    // The message quotes the query trimmed, as it was matched.
    model->setQuery(" zakat ");
    EXPECT_EQ(model->noMatchText(), "No chapter matches \"zakat\"");
    EXPECT_TRUE(model->rows().isEmpty());

    EXPECT_EQ(chapters(kExtraLetter)->state(), HadithChaptersModel::Loaded);
    // A collection the server has no rows for is empty and not a failure.
    EXPECT_EQ(chapters("gone")->state(), HadithChaptersModel::Empty);
}

TEST_F(HadithModelsTest, OpeningAChapterStoresItFirstAndReadsItAgainOnReturn)
{
    auto model = chapters(kSmall);
    EXPECT_TRUE(model->continueTitle().isEmpty());
    // The call stays suspended in the navigator until pop, so the checks that follow see the state
    // while the reader is open.
    model->openChapter(kFaith);
    ASSERT_EQ(navigator->pushes.size(), 1);
    EXPECT_EQ(navigator->events, (QStringList{"tick", "push HadithDetailScreen"}));
    EXPECT_EQ(navigator->pushes[0].args,
              (QVariantMap{{"collection", kSmall}, {"chapterEnglish", kFaith}}));
    // Already stored although the page is still open, so the place survives if the application
    // ends there.
    EXPECT_EQ(preferences.getString("last_read_chapter_" + kSmall), kFaith);
    // The reader moves on to another chapter before it is closed.
    preferences.setString("last_read_chapter_" + kSmall, "Prayer");
    // Resumes the suspended call, which then reads the stored chapter again and finds the one the
    // reader moved to.
    navigator->pop();
    EXPECT_EQ(model->continueTitle(), "Prayer");

    // Takes the table away through a second connection so that storing the chapter fails. The
    // chapter is then not opened, and the number of pushes stays at one.
    SqliteDatabase(folder.filePath("preferences.sqlite")).exec("DROP TABLE preferences");
    model->openChapter("faith");
    EXPECT_EQ(navigator->pushes.size(), 1);
}

TEST_F(HadithModelsTest, TheReaderKeepsItsPlacePerCollectionOrChapter)
{
    auto whole = reader(kSecond);
    EXPECT_EQ(whole->lastReadKey(), "last_read_" + kSecond);
    // Reading a whole collection must not touch the chapter that the continue card offers.
    EXPECT_FALSE(preferences.containsKey("last_read_chapter_" + kSecond));

    auto chapter = reader(kSecond, "Chapter 2");
    EXPECT_EQ(chapter->lastReadKey(), "last_read_" + kSecond + "_Chapter 2");
    EXPECT_EQ(preferences.getString("last_read_chapter_" + kSecond), "Chapter 2");
    EXPECT_EQ(chapter->headerTitle(), "Sahih muslim · Chapter 2");
    // Nothing is stored for this chapter yet, so the load names no position to move to and the
    // reader starts at the first hadith.
    EXPECT_FALSE(loadFirst(*chapter));
    EXPECT_EQ(chapter->positionText(), "Hadith 1 of 125");
    EXPECT_EQ(reads, 0);

    preferences.setString("last_read_chapter_" + kSecond, "elsewhere");
    // Showing a page does three things: it reports a read, stores the index, and writes the
    // chapter again over the value set just before, so the reader in use has the last word.
    chapter->pageShown(1);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(preferences.getInt("last_read_" + kSecond + "_Chapter 2"), 1);
    EXPECT_EQ(preferences.getString("last_read_chapter_" + kSecond), "Chapter 2");

    preferences.setInt("last_read_" + kSecond, 7);
    auto again = reader(kSecond);
    // The stored index comes back with true, where an initial hadith comes back with false.
    EXPECT_EQ(loadFirst(*again), (std::pair<int, bool>{7, true}));
}

TEST_F(HadithModelsTest, AnInitialHadithTheListLacksIsFetchedAndLeads)
{
    // This hadith belongs to the Faith chapter, so the Prayer list, which has one row, does not
    // contain it. It is fetched separately and put in front, which makes two.
    auto prayer = reader(kSmall, "Prayer", 30001);
    EXPECT_EQ(loadFirst(*prayer), (std::pair<int, bool>{0, false}));
    ASSERT_EQ(prayer->count(), 2);
    EXPECT_EQ(prayer->entryList().first().id, 30001);
    EXPECT_EQ(prayer->positionText(), "Hadith 1 of 2");
    EXPECT_EQ(reads, 0);

    // Set before the reader is built, because the helper reads the settings as its last step. In
    // scroll mode there is no page to move to, and the position line gives the total.
    preferences.setBool("hadith_reading_mode_scroll", true);
    auto scrolled = reader(kSmall, "Prayer", 30001);
    EXPECT_FALSE(loadFirst(*scrolled));
    EXPECT_EQ(scrolled->entryList().first().id, 30001);
    EXPECT_EQ(scrolled->positionText(), "2 Hadiths");

    // None, or two, is nothing: the list stays as loaded.
    for (qint64 id : {qint64(99999), qint64(30006) + 1}) {
        auto kept = reader(kSmall, "Prayer", id);
        loadFirst(*kept);
        EXPECT_EQ(kept->count(), 1) << id;
    }
    // Adds a second row with the same id. The lookup is then ambiguous, and the reader adds
    // neither.
    fixture.seed("hadiths_detailed", QJsonArray{generatedRow(30001, kSmall, 5, "Twice")});
    auto twice = reader(kSmall, "Prayer", 30001);
    loadFirst(*twice);
    EXPECT_EQ(twice->count(), 1);

    // A stored chapter may have vanished from the server since; that shows as an empty list and
    // not as a failure.
    auto stale = reader(kSmall, "A chapter no longer there");
    loadFirst(*stale);
    EXPECT_EQ(stale->state(), ReaderModel::Empty);
    EXPECT_EQ(stale->emptyText(), "No hadiths found");
}

TEST_F(HadithModelsTest, AChapterStoredWithSpacesAroundItsTitleOpensAndTheCardNamesItTrimmed)
{
    preferences.setString("last_read_chapter_" + kSmall, " Faith ");
    EXPECT_EQ(chapters(kSmall)->continueTitle(), kFaith);
    // Listed as " Faith" and "Faith " (and "faith", another chapter) in the rows.
    for (const QString &asked : {kFaith, QStringLiteral(" Faith "), QStringLiteral("Faith ")}) {
        auto opened = reader(kSmall, asked);
        loadFirst(*opened);
        QList<qint64> ids;
        for (const ReaderEntry &entry : opened->entryList())
            ids << entry.id.value_or(-1);
        // Titles are compared after trimming but with their case, so both spellings with a space
        // are found and "faith" is left out.
        EXPECT_EQ(ids, (QList<qint64>{30001, kUnnumberedId})) << asked.toStdString();
        // The key uses the trimmed title, so all three ways of asking share one stored position.
        EXPECT_EQ(opened->lastReadKey(), "last_read_" + kSmall + "_Faith");
        EXPECT_EQ(preferences.getString("last_read_chapter_" + kSmall), kFaith);
    }
}

TEST_F(HadithModelsTest, AServerThatIgnoresTheOffsetCostsEachScreenTwoRequests)
{
    const QString path = QStringLiteral("/rest/v1/hadiths_detailed");
    // Each request now gets the first page again. The second brings no id that is new, and that
    // ends the read; without this rule the paging would never stop.
    ignoreOffsets(fixture);
    fixture.clearRequests();
    auto list = chapters(kSecond);
    EXPECT_EQ(list->state(), HadithChaptersModel::Loaded);
    EXPECT_EQ(list->chapters().size(), 20);
    EXPECT_EQ(fixture.requestsTo(path).size(), 2);

    fixture.clearRequests();
    auto whole = reader(kSecond);
    loadFirst(*whole);
    // The repeated rows are not added: the list holds one page of 1000 and not two.
    EXPECT_EQ(whole->count(), 1000);
    EXPECT_EQ(fixture.requestsTo(path).size(), 2);
}

TEST_F(HadithModelsTest, AScreenThatClosesAsksForNoFurtherPage)
{
    const QString path = QStringLiteral("/rest/v1/hadiths_detailed");
    // Three pages each, were the screens to stay.
    auto list = std::make_unique<HadithChaptersModel>(HadithReads(&client), navigator);
    list->setCollection(kSecond);
    // Started without waiting, as is the reader below, so both screens are destroyed while their
    // first request is still open.
    list->reload();
    auto whole = reader(kSecond);
    spawnGuarded(QStringLiteral("reader load"), whole->load(false));
    list.reset();
    whole.reset();
    // Long enough for a second page to be asked for, were a read to carry on after its screen is
    // gone. One request for each screen is all that may be recorded.
    QTest::qWait(400);
    EXPECT_EQ(fixture.requestsTo(path).size(), 2);
}

TEST_F(HadithModelsTest, ReferenceShareTextAndBookmarkTitle)
{
    Hadith plain = Hadith::fromMap(generatedRow(5, kSmall, 0, " Faith"));
    plain.hadithNumber.reset();
    plain.englishNarrator = "A narrator";
    // Far longer than the 60 characters that a bookmark title keeps.
    plain.arabicText = QString(200, QChar(0x0639));
    auto model = reader(kSmall);
    // Hiding the Arabic and the grading affects the screen only; the expected share text below
    // still contains both.
    model->setShowArabic(false);
    model->setShowGrading(false);
    const ReaderEntry entry = HadithReaderModel::entryOf(plain, "Sunan abu dawud");
    EXPECT_EQ(entry.reference, "Sunan abu dawud");
    EXPECT_EQ(model->bookmarkTitle(entry), QString(60, QChar(0x0639)));

    const QStringList lines = model->shareText(entry).trimmed().split('\n');
    // Without a number the line for it is left out, but the closing line keeps its "Hadith " with
    // nothing after it. The chapter is taken as stored, so its leading space gives two spaces
    // there.
    const QStringList expected{
        "📖 Sunan abu dawud",
        "📑 Chapter:  Faith",
        "📌 Heading of sunan abu dawud #0",
        "",
        "A narrator",
        "",
        *plain.englishText,
        "",
        *plain.arabicText,
        "",
        "Status: Sahih",
        "",
        "- Sunan abu dawud, Hadith ",
        "",
        "From Miqvera - your companion for prayer, du'a, and dhikr.",
        "Get it here: https://apps.example/miqvera",
    };
    EXPECT_EQ(lines, expected);

    Hadith numbered = plain;
    numbered.hadithNumber = 12;
    numbered.arabicText.reset();
    const ReaderEntry second = HadithReaderModel::entryOf(numbered, "Sunan abu dawud");
    EXPECT_EQ(second.reference, "Sunan abu dawud, Hadith 12");
    EXPECT_TRUE(model->shareText(second).contains("🔢 Hadith #12\n"));
    // The Arabic comes first as a title, then the English, both cut to 60 characters, and the
    // plain word "Hadith" when neither is there.
    EXPECT_EQ(model->bookmarkTitle(second), plain.englishText->left(60));
    numbered.englishText.reset();
    EXPECT_EQ(model->bookmarkTitle(HadithReaderModel::entryOf(numbered, "x")), "Hadith");
}

// Rows are told apart by their ids (a repeated page brings none not seen):
// a row without one could be any row again, so the reader does not take it.
TEST_F(HadithModelsTest, AHadithRowWithoutAnIdFailsTheRead)
{
    QJsonObject row = generatedRow(1, "lonely", 1, "Only");
    row.insert("id", QJsonValue::Null);
    // The second row is complete, yet the read fails as a whole: no partial list is shown, which
    // would hide that a row is missing.
    fixture.seed("hadiths_detailed", QJsonArray{row, generatedRow(2, "lonely", 2, "Only")});
    auto model = reader("lonely");
    loadFirst(*model);
    EXPECT_EQ(model->state(), ReaderModel::Failed);
    EXPECT_EQ(model->count(), 0);
}

} // namespace
