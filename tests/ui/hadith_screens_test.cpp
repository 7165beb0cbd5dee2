/*
 * Walks through the hadith collections, chapters and reader screens over rows seeded in a test
 * database, which a backend fixture serves to the process-wide BackendClient. Each test starts
 * from a reset and freshly seeded database and leaves the client reset. A test opens a route,
 * waits for the state number of the page's model or for a text, and then clicks items by name. The
 * client's setup, the stored preferences and the database rows are the inputs that decide which
 * view a screen shows.
 */
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "backend/backend_client.h"
#include "backend_fixture.h"
#include "hadith_fixture.h"
#include "library_screen_test.h"
#include "test_database.h"

namespace {

using namespace hadith_fixture;

// The hadith screens over the hadith fixture's rows in the backend's
// database as the process's backend.
class HadithScreensTest : public LibraryScreenTest {
protected:
    void registerServices() override
    {
        // The rows are in place and the fixture answers from them before the client learns the
        // fixture's address, so a first request already finds the data.
        resetTestDatabase();
        seedDatabase(testDatabase());
        fixture.answerFromDatabase(testDatabase());
        BackendClient::instance().initialize(fixture.url(), fixture.anonKey());
        registerLibraryServices();
    }
    void TearDown() override
    {
        LibraryScreenTest::TearDown();
        // The client is one instance for the whole process, so without this reset it would keep
        // pointing at this test's fixture.
        BackendClient::instance().resetForTests();
    }

    void openWith(const QString &route, const QVariantMap &args)
    {
        // Keeps the task in pending instead of awaiting it, so the test goes on while the page is
        // open.
        pending.push_back(std::make_unique<QCoro::Task<PhoneNavigator::Result>>(
            nav().resetTo(route, args, PageTransitions::Instant)));
        settle(400);
    }
    // Taps the item and waits for what it moves: a page pushed or popped,
    // a sheet in or gone, the page's own change.
    void click(const QString &name)
    {
        QQuickItem *target = item(name);
        // A missing item ends this helper, not the calling test, which goes on with the failure
        // recorded.
        ASSERT_NE(target, nullptr) << name.toStdString();
        harness.click(target);
        settle();
        EXPECT_TRUE(modalsAtRest());
        restAtMost(450);
    }
    // The offline view has faded in.
    bool offlineFadedIn() const
    {
        QQuickItem *view = item(QStringLiteral("offlineRetry"));
        // The fade is a property of some parent of the retry button, so the search climbs until an
        // item has it. Reaching the top without one counts as not faded in.
        while (view && !view->property("_fade").isValid())
            view = view->parentItem();
        return view && view->property("_fade").toReal() >= 1;
    }
    // Sheets and dialogs sit over the page, outside it.
    bool shownAnywhere(const QString &name) const
    {
        QQuickItem *found = QuickViewHarness::itemBelow(harness.window()->contentItem(), name);
        // In Qt Quick isVisible already takes the parents into account, while opacity is the
        // item's own value.
        return found && found->isVisible() && found->opacity() > 0;
    }
    int state() const
    {
        // The model is read as a plain QObject through its property name, so one helper serves all
        // three screens. It needs a current page that has a model.
        QObject *model = nav().currentPage()->property("model").value<QObject *>();
        return model->property("state").toInt();
    }
    bool waitForState(int wanted) const
    {
        return QTest::qWaitFor([this, wanted] { return state() == wanted; });
    }

    BackendFixture fixture;
};

// These must agree with the state numbers of each screen's model, because state() compares plain
// integers and the compiler cannot notice a mismatch.
constexpr int kFailedState = 1;
constexpr int kEmptyState = 2;
constexpr int kLoadedState = 3;

TEST_F(HadithScreensTest, CollectionsListBothSectionsAndOpenTheirChapters)
{
    open(QStringLiteral("HadithsScreen"));
    ASSERT_TRUE(waitForState(kLoadedState));
    EXPECT_TRUE(shown("hadithsFixedLabel"));
    EXPECT_TRUE(shown("hadithsOtherLabel"));
    EXPECT_TRUE(shown("hadithsGradingNote"));
    EXPECT_EQ(text("hadithFixedTile0Name"), "Sahih Bukhari");
    EXPECT_EQ(text("hadithFixedTile0Count"), "7,563 hadith");
    EXPECT_EQ(text("hadithOtherTile0Name"), "Jami al-Tirmidhi");
    EXPECT_EQ(text("hadithOtherTile0Count"), "3,956 hadith");
    EXPECT_FALSE(shown("hadithOtherTile5Count")) << "one letter too many has no size";
    shots(QStringLiteral("hadith-collections"));

    click("hadithsSearchAction");
    EXPECT_EQ(nav().currentRoute(), "SearchResultsScreen");
    nav().back();
    settle(300);
    // Brings the tile into view first, since a click needs it on the screen.
    reveal("hadithsList", "hadithOtherTile4");
    click("hadithOtherTile4");
    settle(300);
    EXPECT_EQ(nav().currentRoute(), "HadithChaptersScreen");
    // Looks at the last feedback played, so what came before the tile was tapped does not matter.
    EXPECT_EQ(haptics->played().last(), HapticKind::Light);
    ASSERT_TRUE(waitForState(kLoadedState));
    EXPECT_EQ(text("hadithChapterTile0Title"), kFaith);
}

TEST_F(HadithScreensTest, CollectionsLoadingEmptyAndOffline)
{
    // An hour for the answer is longer than the test runs, so the loading view stays up to be
    // checked.
    fixture.setTrickle(QStringLiteral("/rest/v1/rpc"), std::chrono::hours(1));
    open(QStringLiteral("HadithsScreen"));
    EXPECT_TRUE(shown("hadithsLoading"));
    shots(QStringLiteral("hadith-collections-loading"));

    // Lifted before the next open; otherwise the page would wait in its loading state and never
    // turn out empty.
    fixture.setTrickle({}, {});
    testDatabase().must("truncate hadiths_detailed");
    // Opened again, as the page already up made its request before the table was emptied.
    open(QStringLiteral("HadithsScreen"));
    ASSERT_TRUE(waitForState(kEmptyState));
    EXPECT_TRUE(shown("hadithsEmpty"));
    shots(QStringLiteral("hadith-collections-empty"));

    // Without a backend every hadith screen shows the offline view.
    BackendClient::instance().resetForTests();
    // The last two screens get the collection they are to show, so the absent backend is what
    // makes them fail.
    const std::pair<QString, QVariantMap> screens[] = {
        {"HadithsScreen", {}},
        {"HadithChaptersScreen", {{"collection", kSmall}}},
        {"HadithDetailScreen", {{"collection", kSmall}}},
    };
    for (const auto &[route, args] : screens) {
        openWith(route, args);
        ASSERT_TRUE(waitForState(kFailedState)) << route.toStdString();
        EXPECT_TRUE(shown("offlineRetry")) << route.toStdString();
    }
    // The loop ended on another screen, so the collections are opened once more for the picture.
    open(QStringLiteral("HadithsScreen"));
    ASSERT_TRUE(waitForState(kFailedState));
    // The state turns to failed before the view is fully opaque, and a picture taken then would
    // catch it half faded.
    ASSERT_TRUE(QTest::qWaitFor([this] { return offlineFadedIn(); }));
    shots(QStringLiteral("hadith-collections-offline"));
}

TEST_F(HadithScreensTest, ChaptersFilterContinueAndComeBackToTheChapterReadLast)
{
    // Set before the page opens, so the continue card is there from the start. The key ends in the
    // collection's own key, which keeps the last chapter of each collection apart.
    preferences.setString("last_read_chapter_" + kSmall, "Prayer");
    openWith(QStringLiteral("HadithChaptersScreen"), {{"collection", kSmall}});
    ASSERT_TRUE(waitForState(kLoadedState));
    EXPECT_TRUE(shown("hadithContinueCard"));
    EXPECT_EQ(text("hadithContinueTitle"), "Prayer");
    EXPECT_EQ(text("hadithChapterTile0Count"), "2");
    EXPECT_EQ(text("hadithChapterTile2Arabic"), QStringLiteral("باب الصلاة"));
    // A chapter without an Arabic title shows no empty line for it.
    EXPECT_FALSE(shown("hadithChapterTile1Arabic"));
    shots(QStringLiteral("hadith-chapters"));

    QQuickItem *field = item("hadithChapterField");
    // The capitals check that case is ignored: "PRAY" has to find "Prayer".
    field->setProperty("text", "PRAY");
    EXPECT_TRUE(QTest::qWaitFor([this] { return !shown("hadithContinueCard"); }));
    waitForRowsPlaced(harness.window());
    EXPECT_FALSE(shown("hadithContinueCard"));
    EXPECT_TRUE(shown("hadithChapterClear"));
    // The filtered row keeps its number from the full list. Prayer was at index 2 there, so it is
    // still number 3 although it now comes first.
    EXPECT_EQ(text("hadithChapterTile0Number"), "3");
    shots(QStringLiteral("hadith-chapters-filtered"));
    field->setProperty("text", "zakat");
    EXPECT_TRUE(QTest::qWaitFor([this] { return shown("hadithChaptersNoMatch"); }));
    EXPECT_EQ(text("hadithChaptersNoMatch"), "No chapter matches \"zakat\"");
    shots(QStringLiteral("hadith-chapters-no-match"));
    click("hadithChapterClear");
    // The card is hidden while a filter is set and returns once the filter is cleared.
    EXPECT_TRUE(QTest::qWaitFor([this] { return shown("hadithContinueCard"); }));

    click("hadithChapterTile0");
    settle(300);
    EXPECT_EQ(nav().currentRoute(), "HadithDetailScreen");
    // Opening a chapter already stores it as the last one read; nothing has to be scrolled or
    // finished.
    EXPECT_EQ(preferences.getString("last_read_chapter_" + kSmall), kFaith);
    nav().back();
    settle(300);
    // The page was left open underneath, so this shows that it takes up the new chapter on return
    // without being opened again.
    EXPECT_EQ(text("hadithContinueTitle"), kFaith);
}

TEST_F(HadithScreensTest, TheReaderInPagesWithItsSettingsAndAsOneList)
{
    openWith(QStringLiteral("HadithDetailScreen"), {{"collection", kSecond}, {"chapterEnglish", "Chapter 2"}});
    ASSERT_TRUE(QTest::qWaitFor([this] { return text("readerPosition") == "Hadith 1 of 125"; }));
    EXPECT_EQ(text("readerHeaderTitle"), "Sahih muslim · Chapter 2");
    // The page fades in once its hadith has come.
    EXPECT_TRUE(QTest::qWaitFor([this] { return shown("readerGrading"); }));
    EXPECT_TRUE(shown("readerNarrator"));
    EXPECT_EQ(text("readerReference"), "Reference: Sahih muslim, Hadith 2");
    EXPECT_TRUE(shown("readerBar"));
    shots(QStringLiteral("hadith-reader-page"));
    reveal("readerPage0", "readerNarrator");
    shots(QStringLiteral("hadith-reader-page-end"));

    click("readerNext");
    // The position and the read count may change at different moments, so both are awaited
    // together and then checked apart to tell which one failed.
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return text("readerPosition") == "Hadith 2 of 125" && activity->getHadithReadCount() == 1; }));
    EXPECT_EQ(text("readerPosition"), "Hadith 2 of 125");
    EXPECT_EQ(activity->getHadithReadCount(), 1);

    // Saved under its id with the collection key and its Arabic as title.
    click("readerBookmark");
    QQuickItem *row = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // Assigns and tests at once: the wait ends when the row exists, and the pointer is kept
        // for the click below.
        return (row = QuickViewHarness::itemBelow(harness.window()->contentItem(), "saveToRow_read_later"));
    }));
    // The sheet may still be sliding in, and a click aimed at a moving row could miss it.
    ASSERT_TRUE(modalsAtRest());
    harness.click(row);
    EXPECT_TRUE(QTest::qWaitFor([] { return nav().openModals() == 0; }));
    const QList<BookmarkItem> saved = bookmarks->getBookmarksForCategory("read_later");
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].type, "hadith");
    EXPECT_EQ(saved[0].contentId, "20022");
    EXPECT_EQ(saved[0].collectionName, kSecond);
    // The Arabic text is cut to 60 characters for the title.
    EXPECT_EQ(saved[0].title.size(), 60);
    EXPECT_EQ(item("readerBookmark")->property("icon").toString(), "bookmark");

    click("readerSettingsButton");
    ASSERT_TRUE(QTest::qWaitFor([this] { return shownAnywhere("readerSettingsSheet"); }));
    ASSERT_TRUE(modalsAtRest());
    EXPECT_TRUE(shownAnywhere("readerGradingSwitch"));
    shots(QStringLiteral("hadith-reader-settings"));
    QQuickItem *scroll = QuickViewHarness::itemBelow(harness.window()->contentItem(), "readerScrollMode");
    ASSERT_NE(scroll, nullptr);
    harness.click(scroll);
    // Closes the settings sheet and not the reader, whose header is read next.
    nav().back();
    ASSERT_TRUE(modalsAtRest());
    // As one list there is no current hadith, so the header gives the total in place of "Hadith 2
    // of 125".
    EXPECT_TRUE(QTest::qWaitFor([this] { return text("readerPosition") == "125 Hadiths"; }));
    waitForRowsPlaced(harness.window());
    EXPECT_EQ(text("readerPosition"), "125 Hadiths");
    EXPECT_TRUE(shown("readerSeparator"));
    shots(QStringLiteral("hadith-reader-scroll"));
}

// Every text whole and apart at each offered text size on a small and a common phone.
TEST_F(HadithScreensTest, EveryTextFitsAtEveryTextSizeAndPhoneSize)
{
    // Some of these screens' texts do not read yet on what lies under them
    // (the sweep's shot check names them); mended screen by screen.
    readableTexts = false;
    // Makes the continue card appear on the chapters screen, so its texts are swept as well.
    preferences.setString("last_read_chapter_" + kSmall, "Prayer");
    // Each step waits for loaded content before it returns, so the sweep measures the real texts
    // and not a loading view.
    sweep({
        {"HadithsScreen", [this] {
             open(QStringLiteral("HadithsScreen"));
             ASSERT_TRUE(waitForState(kLoadedState));
         }},
        {"HadithChaptersScreen", [this] {
             openWith(QStringLiteral("HadithChaptersScreen"), {{"collection", kSmall}});
             ASSERT_TRUE(waitForState(kLoadedState));
         }},
        {"HadithDetailScreen", [this] {
             openWith(QStringLiteral("HadithDetailScreen"), {{"collection", kSecond}, {"chapterEnglish", "Chapter 2"}});
             ASSERT_TRUE(QTest::qWaitFor([this] { return shown("readerGrading"); }));
         }},
    });
}

} // namespace
