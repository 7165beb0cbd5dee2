/*
 * Tests the view models of the bookmark screens over a real box store in a temporary folder, with
 * a fake clock and a fake navigator. One model lists the categories with their counts, the other
 * the items of a single category, and both work on the same repository. When a test changes the
 * repository behind a model, it calls refresh or pops the pushed screen before it checks the model
 * again. The last test makes the store refuse writes and compares memory, signals and disk with
 * the state before.
 */
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "box_store/box_store.h"
#include "data/repositories/bookmark_local_storage.h"
#include "data/repositories/bookmark_repository.h"
#include "domain/models/bookmark_adapters.h"
#include "fake_time.h"
#include "non_fatal_capture.h"
#include "refuse_box_writes.h"
#include "task_wait.h"
#include "ui/features/bookmarks/view_models/bookmark_category_view_model.h"
#include "ui/features/bookmarks/view_models/bookmarks_view_model.h"
#include "../library/fake_library_navigator.h"

namespace {

using Cat = BookmarkCategoryListModel;

// A seeded box "bookmarks" of its own, on a clock that moves a millisecond per id.
class BookmarksViewModelsTest : public testing::Test {
protected:
    // The order matters: the adapters are in place before the box opens, and the store is shared
    // before the seeding, because the bookmark storage is built without a store of its own.
    void SetUp() override
    {
        store->registerAdapter(std::make_unique<BookmarkItemAdapter>());
        store->registerAdapter(std::make_unique<BookmarkCategoryAdapter>());
        store->openBox("bookmarks");
        BoxStore::setShared(store.get());
        runTask(repository->seedDefaultsIfNeeded());
    }
    // The shared pointer does not own the store, so it is cleared before the fixture destroys the
    // store.
    void TearDown() override { BoxStore::setShared(nullptr); }

    // The step of five milliseconds gives each bookmark a later time than the one before, which
    // the newest-first order of a category's items relies on.
    void save(const QString &category, const QString &type, const QString &contentId, const QString &collection = "c")
    {
        time.advance(std::chrono::milliseconds(5));
        runTask(repository->addBookmark(category, collection, contentId, type + " " + contentId, type));
    }
    // Returns -1 when no row has the name, which is how a test sees that a category is gone.
    int rowNamed(BookmarksViewModel &model, const QString &name)
    {
        for (int row = 0; row < model.categoryList()->rowCount(); ++row)
            if (model.categoryList()->value(row, Cat::NameRole) == name)
                return row;
        return -1;
    }

    // Members are destroyed in reverse order, so the store goes before the folder that holds its
    // files.
    QTemporaryDir folder;
    std::unique_ptr<BoxStore> store = std::make_unique<BoxStore>(folder.path());
    FakeTime time;
    std::shared_ptr<BookmarkRepository> repository =
        std::make_shared<BookmarkRepository>(std::make_shared<BookmarkLocalStorage>(), time);
    std::shared_ptr<FakeLibraryNavigator> navigator = std::make_shared<FakeLibraryNavigator>();
};

TEST_F(BookmarksViewModelsTest, TheSeededCategoriesAndTheirCounts)
{
    BookmarksViewModel model(repository, navigator);
    ASSERT_EQ(model.categoryList()->rowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(model.categoryList()->value(row, Cat::NameRole), row == 0 ? "Favorites" : "Read Later");
        EXPECT_EQ(model.categoryList()->value(row, Cat::CountTextRole), "0 bookmarks");
        EXPECT_FALSE(model.canDelete(row)) << "defaults have no long press";
    }

    save("favorites", "dua", "7");
    // The bookmark was saved through the repository, so the model is told to reload its counts.
    model.refresh();
    EXPECT_EQ(model.categoryList()->value(0, Cat::CountTextRole), "1 bookmark");
    BookmarkCategoryViewModel category(repository, navigator);
    category.setCategoryId("favorites");
    EXPECT_EQ(category.countText(), "1 saved item");

    // Opening a category reloads the counts once it closes.
    model.openCategory(1);
    ASSERT_EQ(navigator->pushes.size(), 1);
    EXPECT_EQ(navigator->pushes[0].route, "BookmarkCategoryScreen");
    EXPECT_EQ(navigator->pushes[0].args.value("categoryId"), "read_later");
    // Saved while the category screen counts as open. No refresh follows, so the new count below
    // must come from the pop.
    save("read_later", "hadith", "3");
    navigator->pop();
    EXPECT_EQ(model.categoryList()->value(1, Cat::CountTextRole), "1 bookmark");
}

TEST_F(BookmarksViewModelsTest, AddingAndDeletingCategories)
{
    BookmarksViewModel model(repository, navigator);
    // A name of blanks alone is refused: the answer is false and no row is added.
    EXPECT_FALSE(runTask(model.addCategory("   ")));
    EXPECT_EQ(model.categoryList()->rowCount(), 2);

    time.advance(std::chrono::milliseconds(5));
    EXPECT_TRUE(runTask(model.addCategory("  Travel  ")));
    const int travel = rowNamed(model, "Travel");
    // A new category comes after the two defaults, and its name has lost the blanks around it.
    ASSERT_EQ(travel, 2);
    EXPECT_EQ(model.categories()[travel].iconCodePoint, 0xE2A3);
    EXPECT_TRUE(model.canDelete(travel));
    EXPECT_EQ(model.deleteTitle(travel), "Delete \"Travel\"?");

    // Copied, because the row it comes from is gone after the deletion.
    const QString id = model.categories()[travel].id;
    save(id, "dua", "1");
    save(id, "hadith", "2");
    save("favorites", "dua", "3");
    model.refresh();
    EXPECT_EQ(model.bookmarkCountFor(id), 2);
    runTask(model.deleteCategory(id));
    EXPECT_EQ(rowNamed(model, "Travel"), -1);
    // Deleting a category keeps its bookmarks and moves them to the favorites: one saved there
    // plus two from Travel makes three. No refresh is needed after the deletion.
    EXPECT_EQ(model.bookmarkCountFor("favorites"), 3);
}

TEST_F(BookmarksViewModelsTest, ACategoryListsItsItemsOpensAndRemovesThem)
{
    save("read_later", "dua", "7", "1. Morning");
    save("read_later", "hadith", "abc", "sahih muslim");
    save("read_later", "quran_ayah", "3:7", "Al-Imran");
    BookmarkCategoryViewModel model(repository, navigator);
    model.setCategoryId("read_later");
    ASSERT_EQ(model.itemList()->rowCount(), 3);
    EXPECT_EQ(model.countText(), "3 saved items");
    using Item = BookmarkItemListModel;
    // The newest item comes first, so the verse saved last is row 0. Its type has no label of its
    // own and is shown as it is stored.
    EXPECT_EQ(model.itemList()->value(0, Item::TypeLabelRole), "quran_ayah");
    EXPECT_EQ(model.itemList()->value(1, Item::TypeLabelRole), "Hadith");
    EXPECT_EQ(model.itemList()->value(2, Item::TypeLabelRole), "Dua");
    EXPECT_EQ(BookmarkCategoryViewModel::typeLabel("feeling_dua"), "Feeling Dua");

    model.open(0);
    model.open(1);
    ASSERT_EQ(navigator->pushes.size(), 2);
    EXPECT_EQ(navigator->pushes[0].route, "QuranTranslationScreen");
    // The content id 3:7 is split, and the part after the colon becomes the ayah.
    EXPECT_EQ(navigator->pushes[0].args.value("ayah"), 7);
    EXPECT_EQ(navigator->pushes[1].route, "HadithDetailScreen");
    EXPECT_FALSE(navigator->pushes[1].args.contains("initialHadithId")) << "abc is not a number";
    EXPECT_EQ(navigator->events.first(), "tick");

    // Removes the first item each time. The list must shrink at once, to 2, 1 and then 0 rows,
    // without a refresh.
    for (int left = 2; left >= 0; --left) {
        runTask(model.removeBookmark(model.bookmarks().first().contentId, model.bookmarks().first().type));
        EXPECT_EQ(model.itemList()->rowCount(), left);
    }
    EXPECT_TRUE(model.empty());
    EXPECT_EQ(model.countText(), "0 saved items");
}

TEST_F(BookmarksViewModelsTest, AnItemRemovedInItsReaderIsGoneOnReturn)
{
    save("read_later", "dua", "7", "1. Morning");
    save("read_later", "dua", "8", "1. Morning");
    BookmarkCategoryViewModel model(repository, navigator);
    model.setCategoryId("read_later");
    model.open(0);
    ASSERT_EQ(navigator->pushes.size(), 1);
    // A copy, since the pop reloads the list it was taken from.
    const BookmarkItem opened = model.bookmarks().first();
    // Goes through the repository and not the model, as a removal in the reader would. The model
    // learns of it when the screen closes.
    runTask(repository->removeBookmark(opened.contentId, opened.type));
    navigator->pop();
    ASSERT_EQ(model.itemList()->rowCount(), 1);
    EXPECT_NE(model.bookmarks().first().contentId, opened.contentId);
    EXPECT_EQ(model.countText(), "1 saved item");
}

TEST_F(BookmarksViewModelsTest, AFailingWriteLosesNothingAndReloadsNothing)
{
    save("read_later", "dua", "7");
    time.advance(std::chrono::milliseconds(5));
    // Added before the model exists, so the model loads it at once as its third category.
    runTask(repository->addCategory("Travel", BookmarksViewModel::kNewCategoryIcon));
    BookmarksViewModel model(repository, navigator);
    const QString travel = model.categories()[2].id;
    save(travel, "hadith", "2");
    model.refresh();
    BookmarkCategoryViewModel category(repository, navigator);
    category.setCategoryId("read_later");
    // Taken before writes are refused, to be compared with what a second store reads from disk at
    // the end.
    const std::vector<BoxKey> keys = store->box("bookmarks").keys();

    // Writes to the box fail from here on, so all the test data has to be saved above.
    refuseBoxWrites(folder.path());
    // The spies start after the models have loaded, so a count above zero would mean that a failed
    // write caused a reload.
    QSignalSpy categoriesChanged(&model, &BookmarksViewModel::changed);
    QSignalSpy itemsChanged(&category, &BookmarkCategoryViewModel::changed);
    // The tasks fail for their caller; the screens' entry points keep the
    // failure from the event loop.
    EXPECT_THROW(runTask(model.addCategory("Work")), BoxStoreError);
    EXPECT_THROW(runTask(model.deleteCategory(travel)), BoxStoreError);
    EXPECT_THROW(runTask(category.removeBookmark("7", "dua")), BoxStoreError);
    // Collects the failures that create and both remove calls report instead of throwing. The
    // reasons are expected in the order of the calls.
    NonFatalCapture failures;
    model.create("Work", nullptr);
    model.remove(2, nullptr);
    category.remove(0);
    EXPECT_EQ(failures.reasons(), (QStringList{"bookmark category not added", "bookmark category not deleted",
                                               "bookmark not removed"}));
    EXPECT_EQ(categoriesChanged.count(), 0);
    EXPECT_EQ(itemsChanged.count(), 0);

    // Nothing moved or went, in memory or on disk.
    EXPECT_EQ(model.categoryList()->rowCount(), 3);
    // The Travel bookmark has not moved to the favorites, so a deletion that fails does not stop
    // halfway.
    EXPECT_EQ(model.bookmarkCountFor(travel), 1);
    EXPECT_EQ(repository->getBookmarksForCategory(travel).size(), 1);
    EXPECT_EQ(category.bookmarks().size(), 1);
    // A second store on the same folder shows what is on disk, not what the first one holds in
    // memory. Adapters belong to a store, so they are registered again.
    BoxStore reopened(folder.path());
    reopened.registerAdapter(std::make_unique<BookmarkItemAdapter>());
    reopened.registerAdapter(std::make_unique<BookmarkCategoryAdapter>());
    EXPECT_EQ(reopened.openBox("bookmarks").keys(), keys);
}

} // namespace
