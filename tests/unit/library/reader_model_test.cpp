/*
 * Checks the reader models for du'a categories and for feelings: loading, restoring the last page,
 * text size, bookmarks and sharing. Each test has its own preferences, box store and du'a pack in
 * a temporary folder, while a recording host collects the modals, snacks, ticks and shared texts
 * that a model asks for. A model is given its category or feeling, then reads its settings, then
 * loads; page changes are saved only once the settings are read. The last test destroys a model in
 * the middle of a load.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "box_store/box_store.h"
#include "data/repositories/bookmark_local_storage.h"
#include "data/repositories/bookmark_repository.h"
#include "data/repositories/dua_repository.h"
#include "data/services/sharing/share_signature.h"
#include "domain/models/bookmark_adapters.h"
#include "dua_pack_fixture.h"
#include "preferences/preferences.h"
#include "qt_printers.h"
#include "recording_reader_host.h"
#include "task_wait.h"
#include "ui/features/content/view_models/dua_reader_model.h"
#include "ui/features/content/view_models/feeling_reader_model.h"
#include "ui/features/content/view_models/reader_host.h"
#include "yield_to_event_loop.h"

namespace {

// The fixture du'a pack, a box "bookmarks" with the default categories and
// a preferences store, each of the test's own; reads are counted.
class ReaderModelTest : public testing::Test {
protected:
    void SetUp() override
    {
        Preferences::setShared(&preferences);
        openBookmarks(/*withItemAdapter=*/true);
        ShareSignature::setStoreListingUrl("https://apps.example/miqvera");
    }
    // The stores and the listing address are reached through static calls. They are cleared while
    // the members still exist, so no shared pointer outlives what it points to.
    void TearDown() override
    {
        ShareSignature::setStoreListingUrl({});
        BoxStore::setShared(nullptr);
        Preferences::setShared(nullptr);
    }

    // Without the item adapter every bookmark write fails.
    void openBookmarks(bool withItemAdapter)
    {
        // The assignment below destroys the previous store, so the shared pointer has to let go of
        // it first.
        BoxStore::setShared(nullptr);
        store = std::make_unique<BoxStore>(folder.filePath("boxes"));
        if (withItemAdapter)
            store->registerAdapter(std::make_unique<BookmarkItemAdapter>());
        store->registerAdapter(std::make_unique<BookmarkCategoryAdapter>());
        store->openBox("bookmarks");
        BoxStore::setShared(store.get());
        // The repository is built without a store and finds the box through the shared one, so
        // seeding has to follow setShared. It succeeds without the item adapter too, since the
        // defaults are categories and not bookmarks.
        runTask(bookmarks->seedDefaultsIfNeeded());
    }

    ReaderServices services()
    {
        // The callback holds a pointer to the test object, so a model must not outlive the test
        // that made it.
        return {bookmarks, host, [this]() { ++reads; }};
    }

    std::unique_ptr<DuaReaderModel> duaReader(const QString &category, std::optional<qint64> initialId = {})
    {
        auto model = std::make_unique<DuaReaderModel>(services(), duas);
        model->setCategory(category);
        model->setInitialId(initialId);
        // Read last, because the key of the saved page contains the category set above.
        model->readSettings();
        return model;
    }
    std::unique_ptr<FeelingReaderModel> feelingReader(const QString &feeling)
    {
        auto model = std::make_unique<FeelingReaderModel>(services(), duas);
        model->setFeeling(feeling);
        model->readSettings();
        return model;
    }

    // Declared first and so destroyed last: the preferences, the boxes and the pack all keep their
    // files in it.
    QTemporaryDir folder;
    Preferences preferences{folder.filePath("preferences.sqlite")};
    std::unique_ptr<BoxStore> store;
    std::shared_ptr<BookmarkRepository> bookmarks =
        std::make_shared<BookmarkRepository>(std::make_shared<BookmarkLocalStorage>());
    DuaFixturePack pack{folder.filePath("pack")};
    std::shared_ptr<DuaRepository> duas = std::make_shared<DuaRepository>(pack.service());
    std::shared_ptr<RecordingReaderHost> host = std::make_shared<RecordingReaderHost>();
    int reads = 0;
};

// Answers after a turn of the event loop, as a pack read may.
class SlowDuas : public DuaRepository {
public:
    using DuaRepository::DuaRepository;
    // The name is taken by value, so it lives in the coroutine and is still there after the
    // suspension.
    QCoro::Task<QList<Dua>> fetchDuasByCategory(QString categoryName) override
    {
        // Suspending before the read returns control to the caller while the load is unfinished.
        // The last test uses that gap to destroy the model.
        co_await YieldToEventLoop{};
        QCoro::Task<QList<Dua>> reading = DuaRepository::fetchDuasByCategory(categoryName);
        co_return co_await std::move(reading);
    }
};

// The key is a prefix followed by the category's name, here that of the category with seven
// entries.
const QString kMorningKey = QStringLiteral("last_read_dua_1. Morning");

TEST_F(ReaderModelTest, HeaderCountsPagesOrDuasByMode)
{
    auto one = duaReader(dua_fixture::kOneCategory);
    loadFirst(*one);
    EXPECT_EQ(one->positionText(), "Dua 1 of 1");
    EXPECT_DOUBLE_EQ(one->progress(), 1.0);
    EXPECT_FALSE(one->canGoPrevious());
    EXPECT_FALSE(one->canGoNext());
    one->setScrollMode(true);
    EXPECT_EQ(one->positionText(), "1 Dua");
    EXPECT_FALSE(one->showsProgress());

    // The mode is stored as soon as it is set, so the readers made below start in scroll mode
    // without being told.
    EXPECT_EQ(preferences.getBool("dua_reading_mode_scroll"), true);
    preferences.setInt(kMorningKey, 3);
    auto seven = duaReader(dua_fixture::kSevenCategory);
    EXPECT_FALSE(loadFirst(*seven)) << "nothing is restored in scroll mode";
    EXPECT_EQ(seven->positionText(), "7 Duas");
    // Scroll mode has no pages, so the saved one is neither used nor overwritten, and no read is
    // counted.
    EXPECT_EQ(preferences.getInt(kMorningKey), 3);
    EXPECT_EQ(reads, 0);

    // A du'a asked for (from a bookmark or a search) is shown first in
    // either mode, and that shows no page.
    auto asked = duaReader(dua_fixture::kSevenCategory, dua_fixture::kLongTextsId);
    EXPECT_EQ(loadFirst(*asked), std::make_pair(5, false));
    EXPECT_EQ(reads, 0);
}

TEST_F(ReaderModelTest, ASavedPageIsRestoredByAnimationAndEachPagePassedIsSavedAndCounted)
{
    preferences.setInt(kMorningKey, 3);
    auto model = duaReader(dua_fixture::kSevenCategory);
    // The pair is the page to go to and whether to move there by animation. No value means that
    // nothing is restored.
    EXPECT_EQ(loadFirst(*model), std::make_pair(3, true));
    // Animating from page 0 to page 3 passes 1 and 2, and the view reports each. The saved value
    // therefore drops to 1 and climbs back to 3, and three reads are counted.
    for (int page : {1, 2, 3}) {
        model->pageShown(page);
        EXPECT_EQ(preferences.getInt(kMorningKey), page);
    }
    EXPECT_EQ(reads, 3);
    // The index counts from zero and the text from one, so index 3 of seven entries shows as 4.
    EXPECT_EQ(model->positionText(), "Dua 4 of 7");
    EXPECT_TRUE(model->canGoPrevious());
    EXPECT_TRUE(model->canGoNext());

    // A retry restores nothing.
    QObject::connect(model.get(), &ReaderModel::restoreRequested, []() { ADD_FAILURE() << "restored after a retry"; });
    // The argument tells a first load from a retry. By then the user may have moved on, and a
    // restore would pull the page away.
    runTask(model->load(false));
}

TEST_F(ReaderModelTest, ASavedPageOfZeroOrPastTheEndStaysOnTheFirst)
{
    // Seven entries have pages 0 to 6, so 7 is the first number past the end. Zero needs no move,
    // as the reader opens there. A number that cannot be used stays stored as it is.
    for (qint64 saved : {0, 7, 40}) {
        preferences.setInt(kMorningKey, saved);
        auto model = duaReader(dua_fixture::kSevenCategory);
        EXPECT_FALSE(loadFirst(*model)) << saved;
        EXPECT_EQ(model->currentIndex(), 0);
        EXPECT_EQ(preferences.getInt(kMorningKey), saved);
    }
    EXPECT_EQ(reads, 0);
}

TEST_F(ReaderModelTest, AnInitialIdJumpsOnceWithoutReadingTheSavedPage)
{
    preferences.setInt(kMorningKey, 2);
    auto model = duaReader(dua_fixture::kSevenCategory, dua_fixture::kLongTextsId);
    // The entry asked for is at index 5 and is reached without animation; the saved page 2 plays
    // no part.
    EXPECT_EQ(loadFirst(*model), std::make_pair(5, false));
    model->pageShown(5);
    EXPECT_EQ(preferences.getInt(kMorningKey), 5);
    EXPECT_EQ(reads, 1);

    // An id that is not in the list leaves the reader on the first page. It does not fall back to
    // the saved page, which is 5 by now.
    auto unknown = duaReader(dua_fixture::kSevenCategory, 424242);
    EXPECT_FALSE(loadFirst(*unknown));
    EXPECT_EQ(unknown->currentIndex(), 0);
}

TEST_F(ReaderModelTest, APageChangeBeforeTheSettingsAreReadSavesNothing)
{
    // Built by hand because duaReader would read the settings. The index still follows the page,
    // but nothing is stored, neither under the category's key nor under the bare prefix.
    auto model = std::make_unique<DuaReaderModel>(services(), duas);
    model->setCategory(dua_fixture::kSevenCategory);
    runTask(model->load(true));
    model->pageShown(2);
    EXPECT_EQ(model->currentIndex(), 2);
    EXPECT_FALSE(preferences.containsKey(kMorningKey));
    EXPECT_FALSE(preferences.containsKey("last_read_dua_"));
}

TEST_F(ReaderModelTest, PinchAndSliderKeepTheSizeWithinItsRange)
{
    auto model = duaReader(dua_fixture::kSevenCategory);
    // Each entry is scale, number of fingers and resulting size, starting from 20. Twice 20 is 40
    // and is held to 24, half is 10 and is raised to 12, one finger changes nothing, and 20 x
    // 0.865 gives 17.3.
    const QList<std::tuple<qreal, int, qreal>> pinches{{2.0, 2, 24}, {0.5, 2, 12}, {1.5, 1, 20}, {0.865, 3, 17.3}};
    for (const auto &[scale, points, size] : pinches) {
        SCOPED_TRACE(scale);
        preferences.setDouble("dua_font_size", 20);
        model = duaReader(dua_fixture::kSevenCategory);
        // The model has already taken the 20. With the stored value removed, whatever is found
        // afterwards must have been written by the pinch.
        preferences.remove("dua_font_size");
        model->beginPinch();
        model->updatePinch(scale, points);
        model->endPinch();
        EXPECT_NEAR(model->fontSize(), size, 1e-9);
        EXPECT_NEAR(preferences.getDouble("dua_font_size").value_or(-1), size, 1e-9) << "written even when unchanged";
    }
    // The label rounds the 17.3 left by the last pinch.
    EXPECT_EQ(model->fontSizeLabel(), 17);
    model->setFontSize(30);
    EXPECT_EQ(model->fontSize(), 24);
    model->setFontSize(15.6);
    // The slider stores whole sizes, so 15.6 becomes 16, while a pinch keeps its fraction.
    EXPECT_EQ(preferences.getDouble("dua_font_size"), 16.0);

    // Stored sizes are held to the range from 12 to 24 when read. NaN compares false with every
    // bound and cannot be clamped, so it is replaced by 16. A fraction within the range is kept.
    const QList<std::pair<double, qreal>> stored{
        {0, 12}, {1000, 24}, {std::numeric_limits<double>::quiet_NaN(), 16}, {18.5, 18.5}};
    for (const auto &[value, size] : stored) {
        preferences.setDouble("feeling_dua_font_size", value);
        EXPECT_EQ(feelingReader("Sad")->fontSize(), size) << value;
    }
}

TEST_F(ReaderModelTest, ArabicShowsAsOneLineAndBookmarkTitlesComeFromItsFirstLine)
{
    EXPECT_EQ(ReaderModel::formatArabic(dua_fixture::multiLineArabic()),
              "بِسْمِ اللَّهِ الرَّحْمَنِ الرَّحِيمِ الْحَمْدُ لِلَّهِ رَبِّ الْعَالَمِينَ آمِين");
    auto model = duaReader(dua_fixture::kSevenCategory);
    loadFirst(*model);
    const ReaderEntry &longLine = model->entryList().at(4);
    ASSERT_EQ(longLine.id, dua_fixture::kLongFirstLineId);
    EXPECT_EQ(model->bookmarkTitle(longLine), dua_fixture::longFirstArabicLine().left(60));
    ReaderEntry noArabic = longLine;
    noArabic.arabic.clear();
    EXPECT_EQ(model->bookmarkTitle(noArabic), "Dua");
    // The two readers differ here: the category reader ignores an entry's title and takes the
    // first Arabic line, while the feeling reader prefers the title and uses that line only when
    // there is none.
    ReaderEntry titled = longLine;
    titled.title = "A title";
    EXPECT_EQ(model->bookmarkTitle(titled), longLine.arabic.section('\n', 0, 0).left(60)) << "the title is not used";
    EXPECT_EQ(feelingReader("Sad")->bookmarkTitle(titled), "A title");
    ReaderEntry untitled = longLine;
    untitled.title.clear();
    EXPECT_EQ(feelingReader("Sad")->bookmarkTitle(untitled), dua_fixture::longFirstArabicLine().left(60));

    // 59 letters and then a pair: the cut keeps neither half of it.
    const QString pair = QString(59, QLatin1Char('a')) + QString::fromUtf8("😀") + "tail";
    // QString counts UTF-16 units and the emoji takes two of them, the 60th and the 61st. A plain
    // cut at 60 would leave half a character, so the cut moves back to 59.
    EXPECT_EQ(ReaderModel::cutTitle(pair), QString(59, QLatin1Char('a')));
    EXPECT_EQ(ReaderModel::cutTitle(QString(60, QLatin1Char('b'))), QString(60, QLatin1Char('b')));
}

TEST_F(ReaderModelTest, SavingAndRemovingABookmark)
{
    auto model = duaReader(dua_fixture::kSevenCategory);
    loadFirst(*model);
    // An entry without a bookmark opens the sheet to choose a category; nothing is written yet.
    // Once it is saved, the same call further down opens the removal dialog instead.
    model->toggleBookmark(0);
    ASSERT_EQ(host->modals.size(), 1);
    EXPECT_EQ(host->modals.last().first, "ReaderSaveToSheet");
    const QVariantList rows = model->pickerRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(1).toMap().value("name"), "Read Later");

    // A plain object takes the place of the open sheet. The model only passes it on to the host to
    // be closed.
    QObject sheet;
    runTask(model->saveBookmark(0, "read_later", &sheet));
    EXPECT_EQ(host->snacks, QStringList({"Saved to Read Later"}));
    EXPECT_EQ(host->closed, QList<QObject *>({&sheet}));
    EXPECT_EQ(host->ticks, 1);
    EXPECT_TRUE(model->isBookmarked(0));
    const BookmarkItem saved = bookmarks->getBookmarksForCategory("read_later").first();
    EXPECT_EQ(saved.collectionName, "1. Morning");
    EXPECT_EQ(saved.type, "dua");
    EXPECT_EQ(saved.contentId, "101");

    model->toggleBookmark(0);
    EXPECT_EQ(host->modals.last().first, "ReaderRemoveBookmarkDialog");
    // A second entry is saved in another category, so the removal that follows can be seen to
    // leave it alone.
    runTask(model->saveBookmark(1, "favorites", &sheet));
    QObject dialog;
    runTask(model->deleteBookmark(0, &dialog));
    EXPECT_EQ(host->snacks.last(), "Bookmark removed");
    EXPECT_FALSE(model->isBookmarked(0));
    EXPECT_TRUE(model->isBookmarked(1)) << "only that entry's bookmark goes";
}

TEST_F(ReaderModelTest, AFailingWriteKeepsTheSheetOpenWithoutASnack)
{
    openBookmarks(/*withItemAdapter=*/false);
    auto model = duaReader(dua_fixture::kSevenCategory);
    loadFirst(*model);
    QObject sheet;
    // The write comes before the closing and the message, so when it throws the sheet stays open
    // and no success is announced. The exception reaches the caller.
    EXPECT_ANY_THROW(runTask(model->saveBookmark(0, "favorites", &sheet)));
    EXPECT_TRUE(host->closed.isEmpty());
    EXPECT_TRUE(host->snacks.isEmpty());
    EXPECT_FALSE(model->isBookmarked(0));
}

TEST_F(ReaderModelTest, ShareTexts)
{
    auto model = duaReader(dua_fixture::kSevenCategory);
    loadFirst(*model);
    ReaderEntry entry = model->entryList().at(1);
    ASSERT_EQ(entry.id, dua_fixture::kAbsentFieldsId);
    // This changes a copy. The share below works on the model's own entry and still has its
    // transliteration; the copy is used afterwards.
    entry.transliteration.clear();
    model->share(1);
    ASSERT_EQ(host->shared.size(), 1);
    EXPECT_EQ(host->shared.first(), "🤲 1. Morning\n\nاللَّهُمَّ اغْفِرْ لِي\n\nTransliteration: allahumma-ghfir li\n\n\n"
                                    "From Miqvera - your companion for prayer, du'a, and dhikr.\n"
                                    "Get it here: https://apps.example/miqvera");
    // An empty transliteration takes its label with it, so the signature follows the Arabic
    // directly.
    EXPECT_EQ(model->shareText(entry).trimmed(), "🤲 1. Morning\n\nاللَّهُمَّ اغْفِرْ لِي\n\n\n"
                                                 "From Miqvera - your companion for prayer, du'a, and dhikr.\n"
                                                 "Get it here: https://apps.example/miqvera");

    auto feeling = feelingReader("Sad");
    loadFirst(*feeling);
    ReaderEntry bare = feeling->entryList().first();
    bare.reference.clear();
    bare.translation.clear();
    ShareSignature::setStoreListingUrl({});
    // In the feeling text the translation label stays even when there is nothing behind it, while
    // an empty reference leaves no trace. Without a listing address the signature ends before its
    // last line.
    EXPECT_EQ(feeling->shareText(bare).trimmed(), "🤲 When You're Feeling Sad\n\nاللَّهُمَّ اغْفِرْ لِي\n\n"
                                                  "Translation: \n\n\n"
                                                  "From Miqvera - your companion for prayer, du'a, and dhikr.");
}

TEST_F(ReaderModelTest, TheFeelingReaderUsesItsOwnKeysTintAndTexts)
{
    auto urge = feelingReader("Urge to Sin");
    // The category name puts a word before the feeling, but the storage key holds the bare
    // feeling.
    EXPECT_EQ(urge->categoryName(), "Feeling Urge to Sin");
    EXPECT_EQ(urge->lastReadKey(), "last_read_feeling_dua_Urge to Sin");
    EXPECT_EQ(urge->headerTitle(), "FEELING URGE TO SIN");
    EXPECT_EQ(urge->tint(), QColor::fromRgba(0xFF8E7FA3));
    loadFirst(*urge);
    EXPECT_EQ(urge->count(), 1);
    EXPECT_EQ(urge->reachOutText(), "");
    // These three feelings carry a message that points to help; the feeling above gives an empty
    // text.
    for (const QString despair : {"Suicidal", "Desperate", "Depressed"}) {
        EXPECT_EQ(feelingReader(despair)->reachOutText(),
                  "If you are thinking of harming yourself or ending your life, please reach out now to someone "
                  "you trust or to your local emergency services.")
            << despair.toStdString();
    }

    auto lonely = feelingReader("Lonely");
    loadFirst(*lonely);
    // An empty list is a state of its own with its own text, and the position stays blank instead
    // of counting to zero.
    EXPECT_EQ(lonely->state(), ReaderModel::Empty);
    EXPECT_EQ(lonely->emptyText(), "No duas found for this feeling yet.");
    EXPECT_EQ(lonely->positionText(), "");

    auto sad = feelingReader("Sad");
    loadFirst(*sad);
    sad->pageShown(1);
    EXPECT_EQ(preferences.getInt("last_read_feeling_dua_Sad"), 1);
    EXPECT_EQ(reads, 0) << "feelings count no reads";
}

TEST_F(ReaderModelTest, AReaderClosedBeforeItsListArrivesTakesNothing)
{
    preferences.setInt(kMorningKey, 3);
    // Replaced before the reader is made, since the model receives the repository on construction.
    duas = std::make_shared<SlowDuas>(pack.service());
    auto model = duaReader(dua_fixture::kSevenCategory);
    bool restored = false;
    QObject::connect(model.get(), &ReaderModel::restoreRequested, [&restored]() { restored = true; });
    QCoro::Task<> loading = model->load(true);
    // The load is suspended in the slow read when its model goes. On resuming it must notice this
    // and touch no member: no restore is requested, the saved page stays 3 and no read is counted.
    model.reset();
    runTask(std::move(loading));
    EXPECT_FALSE(restored);
    EXPECT_EQ(preferences.getInt(kMorningKey), 3);
    EXPECT_EQ(reads, 0);
}

} // namespace
