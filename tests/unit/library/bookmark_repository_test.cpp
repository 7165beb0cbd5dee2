/*
 * Runs BookmarkRepository over a real BoxStore in a temporary folder, with a fake clock and a
 * backend that records analytics events. Categories and bookmark items share the single box
 * "bookmarks", where generated keys are a prefix followed by the clock's milliseconds, so tests
 * can predict them and also look into the box directly. The store and the analytics backend are
 * installed globally, which is why the fixture sets them up before each test and clears them
 * afterwards. A final test, independent of the store, checks how stored icon numbers map to glyph
 * names.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "box_store/box_store.h"
#include "data/repositories/bookmark_local_storage.h"
#include "data/repositories/bookmark_repository.h"
#include "data/services/diagnostics/analytics_service.h"
#include "domain/models/bookmark_adapters.h"
#include "fake_time.h"
#include "task_wait.h"
#include "ui/core/bookmark_category_glyph.h"

namespace {

// Keeps events in the order they arrive. An event without parameters is stored with an empty map,
// so a test can compare maps without first checking for a missing one.
struct RecordingAnalytics : AnalyticsBackend {
    QList<std::pair<QString, QVariantMap>> events;
    void logEvent(const QString &name, const std::optional<QVariantMap> &parameters) override
    {
        events.append({name, parameters.value_or(QVariantMap())});
    }
};

// A box "bookmarks" in a store of its own, the repository over it on a fake
// clock, and the analytics events it reports.
class BookmarkStoreTest : public testing::Test {
protected:
    void SetUp() override { open(/*withItemAdapter=*/true); }
    // BoxStore holds only the raw pointer given in open(), while the store itself dies later with
    // the fixture's members. Clearing the pointer here keeps it from dangling into the next test.
    void TearDown() override
    {
        BoxStore::setShared(nullptr);
        AnalyticsService::setBackend(nullptr);
    }

    // Without the item adapter every item put fails, as a store that cannot
    // write would.
    void open(bool withItemAdapter)
    {
        // On a second call the assignment below destroys the store that is currently shared, so
        // the global pointer has to be cleared first.
        BoxStore::setShared(nullptr);
        store = std::make_unique<BoxStore>(folder.path());
        if (withItemAdapter)
            store->registerAdapter(std::make_unique<BookmarkItemAdapter>());
        store->registerAdapter(std::make_unique<BookmarkCategoryAdapter>());
        store->openBox("bookmarks");
        // Published only after the adapters are registered and the box is open, so code that
        // reaches the shared store finds "bookmarks" ready. The same recorder is installed each
        // time, so event counts carry on across a second open().
        BoxStore::setShared(store.get());
        AnalyticsService::setBackend(analytics);
    }

    Box &box() { return store->box("bookmarks"); }

    // Derives the title from the content id, so saving "2:255" gives "Title 2:255". The entry's
    // own id comes from the clock, which this helper does not advance.
    void add(const QString &contentId, const QString &category, const QString &type = "dua")
    {
        runTask(repository.addBookmark(category, "Morning", contentId, "Title " + contentId, type));
    }

    QStringList categoryNames() const
    {
        QStringList names;
        for (const BookmarkCategory &category : repository.getCategories())
            names << category.name;
        return names;
    }

    // Returns the stored entry ids, such as "bookmark_1700000005000", not the content ids passed
    // to add(). They tell apart two saves of the same content.
    QStringList itemIds(const QString &categoryId) const
    {
        QStringList ids;
        for (const BookmarkItem &item : repository.getBookmarksForCategory(categoryId))
            ids << item.id;
        return ids;
    }

    // Members are destroyed in reverse order, so the folder, declared first, outlasts the store
    // that keeps its files there.
    QTemporaryDir folder;
    std::unique_ptr<BoxStore> store;
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    // Every expected id is counted from this start: one minute later gives the suffix
    // 1700000060000.
    FakeTime time{QDateTime::fromMSecsSinceEpoch(1'700'000'000'000)};
    // Constructed before SetUp opens a store and kept when open() replaces it, so the storage must
    // find the shared box when it is used, not when it is created. The clock is declared earlier
    // because it is passed in here.
    BookmarkRepository repository{std::make_shared<BookmarkLocalStorage>(), time};
};

} // namespace

TEST_F(BookmarkStoreTest, CategoriesAreTheCategoryEntriesOldestFirstWithTiesInKeyOrder)
{
    runTask(repository.seedDefaultsIfNeeded());
    EXPECT_EQ(categoryNames(), (QStringList{"Favorites", "Read Later"}));

    // A day before the seeded categories, so a stray entry that slipped through would appear at
    // the front of the list.
    const QDateTime early = time.now().addDays(-1);
    // Keys that are not category keys are never listed, whatever they hold.
    for (const QString key : {"bookmark_1", "categoryX", "Favorites", "read_later_2", "zzz"})
        box().put(key, QVariant::fromValue(BookmarkCategory{key, "Stray " + key, 0xE2A3, false, early}));
    // An integer key, which has no text prefix to match, must be passed over as well.
    box().put(7, QVariant::fromValue(BookmarkCategory{"7", "Stray 7", 0xE2A3, false, early}));
    // A category key holding something else is skipped too.
    box().put("category_5", QStringLiteral("not a category"));
    // Equal times keep key order: category_2 before category_3.
    box().put("category_3", QVariant::fromValue(BookmarkCategory{"category_3", "Third", 0xE2A3, false, early}));
    box().put("category_2", QVariant::fromValue(BookmarkCategory{"category_2", "Second", 0xE2A3, false, early}));
    // Moves past the seeding time so the new category sorts last and gets the id suffix
    // 1700000000000 + 1000. Its name keeps the surrounding spaces.
    time.advance(std::chrono::seconds(1));
    runTask(repository.addCategory("  Mine  ", 0xE2A3));

    EXPECT_EQ(categoryNames(), (QStringList{"Second", "Third", "Favorites", "Read Later", "  Mine  "}));
    const BookmarkCategory mine = repository.getCategories().last();
    EXPECT_EQ(mine.id, "category_1700000001000");
    EXPECT_FALSE(mine.isDefault);
    EXPECT_EQ(mine.createdAt, time.now());
}

TEST_F(BookmarkStoreTest, ItemsAreFoundByContentAndTypeAndListedNewestFirst)
{
    struct Case {
        QString contentId, type, category;
    };
    const QList<Case> saved = {
        {"12", "dua", "favorites"},
        {"2:255", "quran_ayah", "favorites"},
        {"12", "hadith", "read_later"},
        {"7", "feeling_dua", "favorites"},
    };
    // The minute between saves gives each item its own time and id, which makes the newest-first
    // order definite.
    for (const Case &c : saved) {
        add(c.contentId, c.category, c.type);
        time.advance(std::chrono::minutes(1));
    }

    // Content id and type must both match exactly: "12" exists as "dua" and as "hadith", but "Dua"
    // finds nothing. An empty id is an ordinary miss.
    const QList<std::tuple<QString, QString, bool>> lookups = {
        {"12", "dua", true},       {"12", "hadith", true},    {"2:255", "quran_ayah", true},
        {"2:255", "dua", false},   {"12", "Dua", false},      {"7", "feeling_dua", true},
        {"13", "dua", false},      {"", "dua", false},
    };
    for (const auto &[contentId, type, expected] : lookups)
        EXPECT_EQ(repository.isBookmarked(contentId, type), expected) << contentId.toStdString() << type.toStdString();

    const QList<BookmarkItem> favorites = repository.getBookmarksForCategory("favorites");
    // Stops the test here on a wrong size, because the indexed reads below would run out of range.
    ASSERT_EQ(favorites.size(), 3);
    EXPECT_EQ(favorites[0].contentId, "7");
    EXPECT_EQ(favorites[2].contentId, "12");
    // A verse key round-trips as the text it is.
    EXPECT_EQ(favorites[1], (BookmarkItem{"bookmark_1700000060000", "quran_ayah", "2:255", "favorites", "Title 2:255",
                                          "Morning", QDateTime::fromMSecsSinceEpoch(1'700'000'060'000)}));
    EXPECT_EQ(box().get("bookmark_1700000060000").value<BookmarkItem>().contentId, "2:255");
    EXPECT_TRUE(repository.getBookmarksForCategory("category_none").isEmpty());
}

TEST_F(BookmarkStoreTest, RemovingADuplicateTakesOnlyTheOlderOne)
{
    add("12", "favorites");
    time.advance(std::chrono::seconds(5));
    // Saving the same content and type again adds a second entry instead of replacing or moving
    // the first.
    add("12", "category_1");

    // Removal takes no category, only content and type. It drops the entry saved at 1700000000000
    // and leaves the one from five seconds later, so the content still counts as bookmarked.
    runTask(repository.removeBookmark("12", "dua"));
    EXPECT_TRUE(repository.isBookmarked("12", "dua"));
    EXPECT_TRUE(itemIds("favorites").isEmpty());
    EXPECT_EQ(itemIds("category_1"), QStringList{"bookmark_1700000005000"});

    runTask(repository.removeBookmark("12", "dua"));
    EXPECT_FALSE(repository.isBookmarked("12", "dua"));
    runTask(repository.removeBookmark("12", "dua")); // nothing left: nothing happens
    EXPECT_EQ(box().length(), 0);
}

TEST_F(BookmarkStoreTest, DeletingACategoryMovesItsItemsToFavoritesUnchanged)
{
    runTask(repository.seedDefaultsIfNeeded());
    // Makes Travel newer than the seeded categories, so last() below is sure to return it.
    time.advance(std::chrono::seconds(1));
    runTask(repository.addCategory("Travel", 0xE2A3));
    const QString travel = repository.getCategories().last().id;
    for (const QString id : {"1", "2", "3"}) {
        time.advance(std::chrono::seconds(1));
        add(id, travel);
    }
    // The clock has not moved since item "3", so both ask for the same millisecond. If the ids
    // were not kept distinct, this save would overwrite item "3".
    add("4", "read_later");
    const QList<BookmarkItem> before = repository.getBookmarksForCategory(travel);

    runTask(repository.deleteCategory(travel));

    EXPECT_EQ(categoryNames(), (QStringList{"Favorites", "Read Later"}));
    const QList<BookmarkItem> moved = repository.getBookmarksForCategory("favorites");
    ASSERT_EQ(moved.size(), 3);
    // Deleting rewrites the category id and nothing else. Entry ids, titles and times stay, and so
    // does the newest-first order, which allows a comparison position by position.
    for (int i = 0; i < 3; ++i) {
        BookmarkItem expected = before[i];
        expected.categoryId = "favorites";
        EXPECT_EQ(moved[i], expected);
    }
    EXPECT_EQ(repository.getBookmarksForCategory("read_later").size(), 1);
}

TEST_F(BookmarkStoreTest, TwoSavesInOneMillisecondKeepBoth)
{
    // The clock stands still, so the wanted suffix ...000 is free only for the first save and the
    // second one moves on to ...001.
    add("1", "favorites");
    add("2", "favorites");
    // A key already in the box (left by an earlier run) is never reused.
    box().put("bookmark_1700000000002", QVariant::fromValue(BookmarkItem{"bookmark_1700000000002", "dua", "old",
                                                                        "favorites", "", "", time.now()}));
    // Both ...001 from the last save and ...002 from the direct put are taken, so this one lands
    // on ...003.
    add("3", "favorites");

    EXPECT_EQ(box().keys().size(), 4u);
    for (const QString id : {"1", "2", "3", "old"})
        EXPECT_TRUE(repository.isBookmarked(id, "dua")) << id.toStdString();
    EXPECT_TRUE(box().containsKey("bookmark_1700000000003"));
    // Once the clock moves past them, ids follow the clock again.
    time.advance(std::chrono::seconds(1));
    add("4", "favorites");
    EXPECT_TRUE(box().containsKey("bookmark_1700000001000"));
}

TEST_F(BookmarkStoreTest, TheAnalyticsEventFollowsACompletedPutOnly)
{
    add("2:255", "favorites", "quran_ayah");
    ASSERT_EQ(analytics->events.size(), 1);
    EXPECT_EQ(analytics->events[0].first, "bookmark_added");
    EXPECT_EQ(analytics->events[0].second, (QVariantMap{{"type", "quran_ayah"}}));

    // Reopens the same folder without the item adapter, which makes the next put throw. The
    // repository has to let the BoxStoreError through and must not log before the put has
    // succeeded, so the event count stays at one.
    open(/*withItemAdapter=*/false);
    EXPECT_THROW(add("3", "favorites"), BoxStoreError);
    EXPECT_EQ(analytics->events.size(), 1);
    EXPECT_FALSE(repository.isBookmarked("3", "dua"));
}

TEST(BookmarkCategoryGlyph, KnownStoredIconsAreDrawnByNameAndOthersByTheCallersFallback)
{
    // Each row holds the stored number, the caller's fallback and the expected glyph. A known
    // number wins over the fallback, as in the last row, while 0 and -1 yield the fallback.
    const QList<std::tuple<qint64, QString, QString>> cases = {
        {0xE5F9, "bookmark", "star"},     {0xE556, "bookmark", "schedule"}, {0xE2A3, "bookmark", "folder"},
        {0xE867, "bookmark", "bookmark"}, {0, "folder", "folder"},          {-1, "folder", "folder"},
        {0xE5F9, "folder", "star"},
    };
    for (const auto &[codePoint, fallback, glyph] : cases)
        EXPECT_EQ(bookmarkCategoryGlyph(codePoint, fallback), glyph) << codePoint;
    EXPECT_EQ(bookmarkCategoryGlyph(0x1234), "bookmark");
}
