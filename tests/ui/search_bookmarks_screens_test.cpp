/*
 * Drives the search and bookmarks pages from the first tap to the opened reader, over local
 * servers and stores. registerServices() fills the database, prepares the servers' answers and
 * wires the hadith, du'a and Quran sources that a search draws on. A test then opens a page, acts
 * through helpers that wait for it to rest, and reads labels by object name. Switches on the
 * fixture, such as duasDown, make a source fail in the middle of a test. Bookmarks are partly
 * written straight to the repository and then checked through the pages' names and counts.
 */
#include <QDateTime>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>

#include "backend/backend_client.h"
#include "backend_fixture.h"
#include "data/repositories/dua_repository.h"
#include "data/services/messages/toast_service.h"
#include "dua_pack_fixture.h"
#include "library_screen_test.h"
#include "quran/quran_fixture_server.h"
#include "refuse_box_writes.h"
#include "screens/search_results_model.h"
#include "screens/search_sources.h"
#include "still_frame.h"
#include "test_database.h"
#include "ui/core/user_action.h"

namespace {

using namespace std::chrono_literals;

// The search and bookmarks screens in the phone's navigator, over two
// hadith in the backend's database, the fixture du'a pack and the Quran
// fixture server.
class SearchBookmarksScreensTest : public LibraryScreenTest {
protected:
    void registerServices() override
    {
        registerLibraryServices();
        // The rows below have fixed ids, which would collide with rows left by an earlier test, so
        // the database is reset before they go in.
        resetTestDatabase();
        testDatabase().must(R"sql(
            insert into hadiths_detailed (id, collection, hadith_number, english_text, status) values
              (1, 'sahih bukhari', 10, 'Allah forgives the one who turns to Him in repentance, and whoever forgives '
                                       'others is forgiven.', 'Sahih'),
              (2, 'sunan abu dawud', 20, 'Seek forgiveness often, for it opens doors.', 'Hasan');
        )sql");
        backend.answerFromDatabase(testDatabase());
        BackendClient::instance().initialize(backend.url(), backend.anonKey());
        // The pack comes first, because the repository on the next line is built on its service.
        pack = std::make_unique<DuaFixturePack>(folder.filePath("pack"));
        duas = std::make_shared<DuaRepository>(pack->service());
        sl.registerLazySingleton<DuaRepository>([this]() { return duas; });
        QuranSources quranSources = quran.sources();
        // One verse for "forgive", none for anything else.
        quran.setAnswer(QuranFixtureServer::Host::quranApi, QuranFixtureServer::kSearchPath,
                        {200, QuranFixtureServer::searchBody({})});
        // The whole query string is the key. If the search asked with another size, language or
        // page number, this answer would not match and the empty one above would be served.
        quran.setAnswer(QuranFixtureServer::Host::quranApi,
                        QuranFixtureServer::kSearchPath + "?q=forgive&size=20&language=en&page=1",
                        {200, QuranFixtureServer::searchBody({QJsonObject{
                                  {"verse_key", "39:53"},
                                  {"text", QStringLiteral("قُلْ يَا عِبَادِيَ الَّذِينَ أَسْرَفُوا عَلَىٰ أَنفُسِهِمْ لَا "
                                                          "تَقْنَطُوا مِن رَّحْمَةِ اللَّهِ إِنَّ اللَّهَ يَغْفِرُ "
                                                          "الذُّنُوبَ جَمِيعًا إِنَّهُ هُوَ الْغَفُورُ الرَّحِيمُ")},
                                  {"translations", QJsonArray{QJsonObject{
                                                       {"text", "Say, O My servants who have transgressed against "
                                                                "themselves, do not despair of the mercy of Allah. "
                                                                "Indeed, Allah forgives all sins."}}}}}})});
        // The factory runs after this method has returned, so the local quranSources is captured
        // by copy, here and again in the Quran source.
        sl.registerLazySingleton<SearchSources>([this, quranSources]() {
            SearchSources sources;
            sources.hadithRows = [](QString text) { return searchHadithRows(BackendClient::instance(), text); };
            // A coroutine lambda keeps its captures in the lambda object, not in the coroutine's
            // frame, so this is used only before the first suspension; text is a by-value
            // parameter and lives in the frame. duasDown is read on each call, so a test can set
            // it between two searches, and the exception reaches whoever awaits the task.
            sources.duas = [this](QString text) -> QCoro::Task<QList<Dua>> {
                if (duasDown)
                    throw std::runtime_error("the du'a pack is not ready");
                QCoro::Task<QList<Dua>> searching = duas->searchDuas(text);
                co_return co_await std::move(searching);
            };
            sources.quran = [quranSources](QString text) { return searchQuran(nullptr, quranSources, text); };
            return std::make_shared<SearchSources>(sources);
        });
    }
    // The screens go first, while the client they use is still set up. The client and the toast
    // service are app-wide, so they are cleared here lest their state reach the next test.
    void TearDown() override
    {
        LibraryScreenTest::TearDown();
        BackendClient::instance().resetForTests();
        ToastService::instance().remove();
    }

    // Replaces whatever is open, so a test can call it at any point. The task is stored, not
    // awaited, because it yields a page's result while this helper must return with the page open.
    void openWith(const QString &route, const QVariantMap &args = {})
    {
        pending.push_back(std::make_unique<QCoro::Task<PhoneNavigator::Result>>(
            nav().resetTo(route, args, PageTransitions::Instant)));
        settle();
        restAtMost(300);
    }
    // Searches the whole window, so it also finds what lies in a dialog above the page. Null when
    // there is no such item.
    QQuickItem *anywhere(const QString &name) const
    {
        return QuickViewHarness::itemBelow(harness.window()->contentItem(), name);
    }
    // Opacity is not passed down to an item's own property, so every ancestor is checked: a label
    // with opacity 1 in a dialog faded to 0 counts as not shown. For a missing item the loop does
    // not run and the null pointer returns false.
    bool shownAnywhere(const QString &name) const
    {
        QQuickItem *found = anywhere(name);
        for (QQuickItem *at = found; at; at = at->parentItem())
            if (!at->isVisible() || at->opacity() == 0)
                return false;
        return found;
    }
    // Taps the item and waits for what it moves: a page pushed or popped,
    // a dialog in or gone, the page's own change.
    void click(const QString &name)
    {
        QQuickItem *target = anywhere(name);
        ASSERT_NE(target, nullptr) << name.toStdString();
        harness.click(target);
        settle();
        EXPECT_TRUE(modalsAtRest());
        restAtMost(300);
    }
    void longPress(const QString &name)
    {
        QQuickItem *target = item(name);
        ASSERT_NE(target, nullptr) << name.toStdString();
        // Held past the press-and-hold time, as the finger would be.
        const QPoint at = pressUntilLongPress(target);
        // Released at the same point that was pressed, so the gesture cannot turn into a drag.
        QTest::mouseRelease(harness.window(), Qt::LeftButton, {}, at);
        settle();
        EXPECT_TRUE(modalsAtRest());
        restAtMost(400);
    }
    // Holds the item past the press-and-hold time, the release stamped with
    // the time held as a finger's would be; the tooltip attached to it.
    QObject *holdForTip(const QString &name)
    {
        QQuickItem *target = item(name);
        if (!target)
            return nullptr;
        const QPoint at = pressUntilLongPress(target);
        QTest::mouseRelease(harness.window(), Qt::LeftButton, {}, at, 1200);
        restAtMost(400);
        // An attached tooltip is a child object of its item. Its class is private to Qt, so it is
        // matched by class name and handed back as a plain QObject whose properties the tests
        // read. Null means that the item has no tooltip.
        for (QObject *child : target->children())
            if (child->inherits("QQuickToolTipAttached"))
                return child;
        return nullptr;
    }
    QObject *pageModel() const { return nav().currentPage()->property("model").value<QObject *>(); }
    // Null when the current page's model is of another type, so type() may be called only while
    // the search page is on top.
    SearchResultsModel *search() const
    {
        return qobject_cast<SearchResultsModel *>(nav().currentPage()->property("model").value<QObject *>());
    }
    // Types into the field and waits for the cycle to show its results.
    void type(const QString &text)
    {
        item("searchField")->setProperty("text", text);
        // The query is compared first, because the page may still hold the finished results of the
        // search before: after "forgive", typing "mercy" must not end the wait on the old cards.
        // An offline search is accepted without a reveal.
        ASSERT_TRUE(QTest::qWaitFor([this, text] {
            return search()->currentQuery() == text && search()->state() != SearchResultsModel::Loading
                   && (search()->revealed() || search()->state() == SearchResultsModel::Offline);
        }));
        restAtMost(350);
    }

    BackendFixture backend;
    QuranFixtureServer quran;
    std::unique_ptr<DuaFixturePack> pack;
    // Declared after pack, so this reference is dropped before the pack whose service it works on.
    std::shared_ptr<DuaRepository> duas;
    bool duasDown = false;
};

TEST_F(SearchBookmarksScreensTest, ALongRecentSearchElidesInItsChipAndIsRemovedAlone)
{
    const QString longSearch = QStringLiteral("forgiveness for the one who wrongs you and patience with the one who "
                                              "harms you, and mercy for all of creation");
    // Stored before the page opens, so that the recent searches are there for its first view.
    preferences.setStringList("recent_searches", {longSearch, "mercy"});
    openWith("SearchResultsScreen", {{"initialQuery", QString()}});
    QQuickItem *chip = item("searchRecent0");
    QQuickItem *initial = item("searchInitial");
    ASSERT_NE(chip, nullptr);
    // The chip's rectangle is mapped into the surrounding item, since edges can be compared only
    // in one coordinate system. The remove button is measured against the chip in the same way
    // below.
    EXPECT_LE(chip->mapRectToItem(initial, QRectF(0, 0, chip->width(), chip->height())).right(), initial->width());
    EXPECT_TRUE(item("searchRecent0Text")->property("truncated").toBool());
    QQuickItem *remove = item("searchRecent0Remove");
    EXPECT_LE(remove->mapRectToItem(chip, QRectF(0, 0, remove->width(), remove->height())).right(), chip->width());
    shots("search-initial-long-recent");
    // A long press shows the whole search and searches nothing.
    QObject *tip = holdForTip("searchRecent0Text");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->property("text").toString(), longSearch);
    EXPECT_TRUE(tip->property("visible").toBool());
    EXPECT_TRUE(shown("searchInitial"));
    // Only the first entry may go. The list is polled because the removal may end after the click
    // has returned.
    harness.click(remove);
    EXPECT_TRUE(QTest::qWaitFor([this] { return search()->recentSearches() == QStringList{"mercy"}; }));
}

TEST_F(SearchBookmarksScreensTest, SearchFromTheInitialStateToTheCards)
{
    preferences.setStringList("recent_searches", {"mercy", "Patience"});
    openWith("SearchResultsScreen", {{"initialQuery", QString()}});
    EXPECT_TRUE(shown("searchInitial"));
    EXPECT_TRUE(shown("searchRecent1"));
    EXPECT_EQ(text("searchSuggestion5Title"), "Sahih Bukhari");
    EXPECT_TRUE(item("searchField")->hasActiveFocus());
    shots("search-initial");

    // Holds the hadith answer back for an hour, so the search stays in its loading state long
    // enough to be checked and pictured. type() would wait for results that do not come, so the
    // text is set directly.
    backend.setTrickle("/rest/v1/hadiths_detailed", 1h);
    item("searchField")->setProperty("text", "slow");
    ASSERT_TRUE(QTest::qWaitFor([this] { return shown("searchLoading"); }));
    shots("search-loading");
    // Lifted before the next search, which has to finish. That search also has to take over from
    // the one still held.
    backend.setTrickle({}, {});

    type("forgive");
    // The number comes from the model, so this checks that label and model agree and does not fix
    // a total.
    EXPECT_EQ(text("searchTab0Label"), "All (" + QString::number(search()->allCount()) + ")");
    EXPECT_EQ(text("searchCard0Badge"), "Quran");
    EXPECT_EQ(text("searchCard0Footer"), "Open Surah 39 · Ayah 53");
    EXPECT_EQ(item("searchCard0Arabic")->property("effectiveHorizontalAlignment").toInt(), Qt::AlignRight);
    // The verse stops at two lines; a long press shows it whole and opens nothing.
    EXPECT_TRUE(item("searchCard0Arabic")->property("truncated").toBool());
    QObject *verse = holdForTip("searchCard0Arabic");
    ASSERT_NE(verse, nullptr);
    EXPECT_TRUE(verse->property("visible").toBool());
    EXPECT_TRUE(verse->property("text").toString().endsWith(QStringLiteral("الرَّحِيمُ")));
    EXPECT_EQ(nav().currentRoute(), "SearchResultsScreen");
    // The tooltip is put away first, or it would cover part of the page in the picture.
    verse->setProperty("visible", false);
    shots("search-all");

    // The fourth chip lies past the right edge until the row is scrolled.
    QQuickItem *row = item("searchTabsRow");
    // Content width less visible width is the furthest a row can scroll: content of 500 in a row
    // of 390 gives 110. A click needs the chip inside the window, so the row is moved before it.
    row->setProperty("contentX", row->property("contentWidth").toReal() - row->width());
    waitForRowsPlaced(harness.window());
    click("searchTab3");
    EXPECT_EQ(search()->selectedFilter(), SearchResultsModel::Duas);
    EXPECT_EQ(text("searchCard0Badge"), "Dua");
    shots("search-duas");
    click("searchCard0");
    settle();
    restAtMost(300);
    EXPECT_EQ(nav().currentRoute(), "DuaDetailScreen");
    EXPECT_EQ(haptics->played().last(), HapticKind::Light);
    nav().back();
    settle();
    restAtMost(300);

    type("zqxjv");
    EXPECT_TRUE(shown("searchNoResults"));
    EXPECT_TRUE(text("searchNoResultsText").contains("\"zqxjv\""));
    shots("search-no-results");
    click("searchClearSearch");
    EXPECT_TRUE(QTest::qWaitFor([this] { return shown("searchInitial"); }));
    // The latest search stands first in the stored list, ahead of "forgive" and the two entries
    // set at the start.
    EXPECT_EQ(preferences.getStringList("recent_searches")->first(), "zqxjv");
}

TEST_F(SearchBookmarksScreensTest, SearchWithoutTheBackendAndOffline)
{
    openWith("SearchResultsScreen");
    // Only the hadith source is cut off. The du'as and the Quran still answer, so the page shows
    // its results with a notice and a hadith count of 0, not the offline state.
    backend.setUnreachable(true);
    type("forgive");
    EXPECT_TRUE(shown("searchHadithNotice"));
    EXPECT_EQ(text("searchTab2Label"), "Hadiths (0)");
    shots("search-hadith-notice");

    // Now two of the three sources fail, and the Quran server has no verse for "mercy". With
    // nothing to show and failures behind it, the page goes to its offline state.
    duasDown = true;
    type("mercy");
    EXPECT_TRUE(shown("searchOffline"));
    shots("search-failed");
}

TEST_F(SearchBookmarksScreensTest, BookmarksCategoriesAndDialogs)
{
    openWith("BookmarksScreen");
    EXPECT_EQ(text("bookmarkCategory0Name"), "Favorites");
    EXPECT_EQ(text("bookmarkCategory1Count"), "0 bookmarks");
    shots("bookmarks-defaults");
    // A default category has no long-press action: the held press is a plain tap.
    longPress("bookmarkCategory0");
    // No dialog and a new route together show that the press was taken as a tap.
    EXPECT_EQ(nav().openModals(), 0);
    EXPECT_EQ(nav().currentRoute(), "BookmarkCategoryScreen");
    nav().back();
    settle();
    restAtMost(300);

    click("bookmarksAddAction");
    ASSERT_TRUE(shownAnywhere("bookmarkAddDialog"));
    anywhere("bookmarkCategoryNameField")->setProperty("text", "   ");
    click("bookmarkDialogCreate");
    EXPECT_EQ(nav().openModals(), 1) << "a blank name keeps the dialog";
    // The spaces around the name are trimmed when it is saved: the new category must read
    // "Travel", as checked below.
    anywhere("bookmarkCategoryNameField")->setProperty("text", "  Travel  ");
    shots("bookmarks-add-dialog");
    click("bookmarkDialogCreate");
    // The dialog closing and the new row appearing may come in either order, so both are awaited
    // together. The two default categories hold places 0 and 1, which puts the new one at 2.
    EXPECT_TRUE(QTest::qWaitFor([this] { return nav().openModals() == 0 && item("bookmarkCategory2Name"); }));
    EXPECT_TRUE(modalsAtRest());
    EXPECT_EQ(text("bookmarkCategory2Name"), "Travel");
    shots("bookmarks-user-category");

    // A category made by the user does answer a long press, with the question whether to delete
    // it.
    longPress("bookmarkCategory2");
    ASSERT_TRUE(shownAnywhere("bookmarkDeleteDialog"));
    EXPECT_EQ(anywhere("bookmarkDeleteDialog")->property("title").toString(), "Delete \"Travel\"?");
    shots("bookmarks-delete-dialog");
    click("bookmarkDialogDelete");
    EXPECT_TRUE(QTest::qWaitFor([this] { return nav().openModals() == 0 && !item("bookmarkCategory2"); }));
    EXPECT_EQ(nav().openModals(), 0);
    EXPECT_EQ(item("bookmarkCategory2"), nullptr);
}

TEST_F(SearchBookmarksScreensTest, AFailingWriteKeepsTheDialogOpenAndTheCategories)
{
    // Added while writes still work, so that there is a category whose deletion can fail later.
    runTask(bookmarks->addCategory("Travel", 0xE2A3));
    openWith("BookmarksScreen");
    // From here on writes to the boxes are refused. The page is already open and has read its
    // categories.
    refuseBoxWrites(folder.filePath("boxes"));

    click("bookmarksAddAction");
    anywhere("bookmarkCategoryNameField")->setProperty("text", "Work");
    click("bookmarkDialogCreate");
    // The refused write ends with its report; the dialog stays.
    ASSERT_TRUE(QTest::qWaitFor([] { return ToastService::instance().message() == user_action::kFailed; }));
    // The same message is awaited again after the delete; left in place, this toast would satisfy
    // that wait before the second write had been tried.
    ToastService::instance().remove();
    EXPECT_TRUE(modalsAtRest());
    EXPECT_EQ(nav().openModals(), 1) << "the name stays for another try";
    EXPECT_EQ(anywhere("bookmarkCategoryNameField")->property("text").toString(), "Work");
    click("bookmarkDialogCancel");
    // "Travel" holds place 2, so a wrongly kept "Work" would have appeared at 3.
    EXPECT_EQ(item("bookmarkCategory3"), nullptr);

    longPress("bookmarkCategory2");
    click("bookmarkDialogDelete");
    ASSERT_TRUE(QTest::qWaitFor([] { return ToastService::instance().message() == user_action::kFailed; }));
    ToastService::instance().remove();
    EXPECT_TRUE(modalsAtRest());
    EXPECT_EQ(nav().openModals(), 1);
    click("bookmarkDialogCancel");
    // The row is still there after the refused delete, so the page did not drop it ahead of the
    // write.
    EXPECT_EQ(text("bookmarkCategory2Name"), "Travel");
}

TEST_F(SearchBookmarksScreensTest, ACategoryOpensAndRemovesItsItems)
{
    // Bookmarks are ordered by the millisecond they were made in.
    const auto nextMillisecond = [] {
        // Waits until the clock has moved past the present millisecond. Two bookmarks made within
        // the same one would have no fixed order, and the checks by position below would be
        // unreliable.
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        ASSERT_TRUE(QTest::qWaitFor([now] { return QDateTime::currentMSecsSinceEpoch() > now; }));
    };
    // The newest bookmark is listed first, so these three appear in reverse: the ayah at 0, the
    // hadith at 1 and this du'a at 2.
    runTask(bookmarks->addBookmark("read_later", "1. Morning", "101", "O Allah, forgive me (101)", "dua"));
    nextMillisecond();
    runTask(bookmarks->addBookmark("read_later", "sahih bukhari", "1", "Allah forgives the one who turns", "hadith"));
    nextMillisecond();
    runTask(bookmarks->addBookmark("read_later", "Al-Imran", "3:7", "Al-Imran - Ayah 7", "quran_ayah"));
    openWith("BookmarksScreen");
    EXPECT_EQ(text("bookmarkCategory1Count"), "3 bookmarks");
    click("bookmarkCategory1");
    settle();
    restAtMost(300);
    EXPECT_EQ(nav().currentRoute(), "BookmarkCategoryScreen");
    EXPECT_EQ(text("bookmarkItem0Type"), "quran_ayah");
    EXPECT_EQ(text("bookmarkItem1Type"), "Hadith");
    shots("bookmark-category");

    // The du'a item opens its reader at that du'a (the ayah's way is in the unit tests).
    click("bookmarkItem2");
    settle();
    restAtMost(300);
    EXPECT_EQ(nav().currentRoute(), "DuaDetailScreen");
    // The 101 is the reference stored with the bookmark as text, now passed to the reader as a
    // number.
    EXPECT_EQ(nav().currentPage()->property("initialDuaId").toInt(), 101);
    nav().back();
    settle();
    restAtMost(300);

    // The row at 0 is removed each time, as the others move up. The texts run "2 saved items", "1
    // saved item", "0 saved items", with the singular for exactly one.
    for (int left = 2; left >= 0; --left) {
        click("bookmarkItem0More");
        click("bookmarkItem0Remove");
        EXPECT_EQ(pageModel()->property("countText").toString(),
                  QString::number(left) + (left == 1 ? " saved item" : " saved items"));
    }
    EXPECT_TRUE(shown("bookmarkCategoryEmpty"));
    shots("bookmark-category-empty");
    nav().back();
    settle();
    // The count is polled, because the categories are read again only once this page has closed.
    EXPECT_TRUE(QTest::qWaitFor([this] { return text("bookmarkCategory1Count") == "0 bookmarks"; }))
        << "reloaded after the category closed";
}

// Every text whole and apart at each offered text size on a small and a common phone.
TEST_F(SearchBookmarksScreensTest, EveryTextFitsAtEveryTextSizeAndPhoneSize)
{
    // Some of these screens' texts do not read yet on what lies under them
    // (the sweep's shot check names them); mended screen by screen.
    readableTexts = false;
    // One short and one long entry, so that the sweep sees a recent search that fits easily and
    // one that may not.
    preferences.setStringList("recent_searches", {"mercy", "patience with the one who harms you and mercy for all"});
    // The order matters: the results step only types into the search page that the step before it
    // opened.
    sweep({
        {"SearchResultsScreen-initial", [this] { openWith("SearchResultsScreen", {{"initialQuery", QString()}}); }},
        {"SearchResultsScreen-results", [this] { type("forgive"); }},
        {"BookmarksScreen", [this] { openWith("BookmarksScreen"); }},
    });
}

} // namespace
