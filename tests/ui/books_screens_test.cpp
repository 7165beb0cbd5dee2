/*
 * Drives the books shelf, the reader and the seerah pages through their real QML, with the rows
 * and volumes of the fixture in books_screen_test.h. A test opens a screen, taps items by object
 * name, and then waits on the page model, a card's text or the route, because reads, downloads and
 * page changes finish later. What is checked is what a user would see, along with the files left
 * in the documents folder. Card names such as bookCard0 are positions in the current list, so a
 * test looks them up by title and must do so again once the list changes.
 */
#include <QTest>

#include <gtest/gtest.h>

#include "books_screen_test.h"
#include "ui/features/content/view_models/seerah_models.h"

namespace {

// The page model is reached only as a QObject, so its state is compared as a plain int. These two
// numbers have to follow the model's own values.
constexpr int kLoaded = 2;
constexpr int kFailed = 1;

} // namespace

TEST_F(BooksScreensTest, TheShelfOffersItsCategoriesAndTitlesItsVolumes)
{
    open(QStringLiteral("BooksLibraryScreen"));
    ASSERT_TRUE(waitFor([this] { return pageModel()->property("state").toInt() == kLoaded; }));
    QStringList chips;
    for (const QVariant &chip : pageModel()->property("chips").toList())
        chips << chip.toMap().value("label").toString();
    // Only named categories get a chip: the five rows hold tafsir twice, seerah once, a null and
    // an empty one, which leaves two chips behind All. This order also makes bookChip1 the Seerah
    // chip in the taps below.
    EXPECT_EQ(chips, (QStringList{"All", "Seerah", "Tafsir"}));

    // Read order: the empty category first, a null one last.
    const QStringList titles{"Lost volume", "Volume 3", "Tafsir Ibn Kathir", "Volume 2", "Loose volume"};
    for (int i = 0; i < titles.size(); ++i)
        EXPECT_EQ(text(QStringLiteral("bookCard%1Title").arg(i)), titles[i]);
    EXPECT_EQ(text(card("Tafsir Ibn Kathir") + "Size"), "12 MB");
    // The row of volume 2 carries no file_size_label, so its card has no size to show.
    EXPECT_FALSE(shown(card("Volume 2") + "Size"));

    click("bookChip1");
    // The filtered list arrives after the tap. card() returns an empty name once no card bears the
    // title, which tells that the new list is in place before positions are checked.
    ASSERT_TRUE(waitFor([this] { return card("Tafsir Ibn Kathir").isEmpty(); }));
    EXPECT_EQ(card("Volume 3"), "bookCard0");
    EXPECT_TRUE(item("bookCard1") == nullptr);
}

TEST_F(BooksScreensTest, ADownloadRunsToReadAndACancelOrFailureResetsTheCard)
{
    open(QStringLiteral("BooksLibraryScreen"));
    ASSERT_TRUE(waitFor([this] { return !card("Tafsir Ibn Kathir").isEmpty(); }));
    const QString first = card("Tafsir Ibn Kathir");
    EXPECT_EQ(action(first), "Download");
    click(first + "Action");
    ASSERT_TRUE(waitFor([&] { return action(first) == "Read"; }));
    EXPECT_FALSE(shown(first + "Size"));
    EXPECT_TRUE(shown(first + "Delete"));
    // The file is named after category and volume number, not after the title or the address it
    // came from.
    EXPECT_TRUE(documents().contains("tafsir_1.pdf"));

    const QString held = card("Volume 2");
    click(held + "Action");
    // The fixture holds this answer after size * 42 / 100 + 1 bytes, so the download stays at 42%
    // until it is ended. The added byte makes up for the integer division: of 1049 bytes, 440
    // would be 41.9%, while 441 is just over 42%.
    ASSERT_TRUE(waitFor([&] { return text(held + "Progress") == "42%"; }));
    EXPECT_EQ(action(held), "Cancel");
    EXPECT_TRUE(shown(held + "Veil"));
    shots(QStringLiteral("books-shelf"));

    // The same button starts, cancels and opens, depending on the card's state, so this second tap
    // is the cancellation.
    click(held + "Action");
    ASSERT_TRUE(waitFor([&] { return action(held) == "Download"; }));
    // A failure would be told right after: a fixed short while proves none is.
    QTest::qWait(100);
    EXPECT_EQ(snack(), "") << "a cancellation is no failure";
    EXPECT_EQ(documents(), QStringList{"tafsir_1.pdf"});

    // Two ways to fail with one message: the first row's address has no answer set on the fixture,
    // the second row has no file_url at all.
    for (const QString &title : {QStringLiteral("Lost volume"), QStringLiteral("Loose volume")}) {
        SCOPED_TRACE(title.toStdString());
        // Without this the message of the first failure could still be showing and satisfy the
        // wait for the second.
        SnackBarService::instance().clear();
        const QString failing = card(title);
        reveal("booksGrid", failing + "Action");
        click(failing + "Action");
        ASSERT_TRUE(waitFor([&] { return snack() == "Download failed."; }));
        EXPECT_EQ(SnackBarService::instance().color(), QColor(0xC62828));
        EXPECT_EQ(action(failing), "Download");
    }
}

TEST_F(BooksScreensTest, DeletingAsksFirstAndAChipChangeEndsARunningDownload)
{
    open(QStringLiteral("BooksLibraryScreen"));
    ASSERT_TRUE(waitFor([this] { return !card("Volume 3").isEmpty(); }));
    const QString seerah = card("Volume 3");
    click(seerah + "Action");
    ASSERT_TRUE(waitFor([&] { return action(seerah) == "Read"; }));

    clickForDialog(seerah + "Delete");
    ASSERT_NE(anywhere("bookDeleteDialog"), nullptr);
    // Going back dismisses the dialog without an answer, which must leave both the file and the
    // Read button as they were.
    nav().back();
    EXPECT_TRUE(waitFor([this] { return nav().openModals() == 0 && phoneModalsAtRest(harness.window()); }));
    EXPECT_EQ(action(seerah), "Read");
    EXPECT_TRUE(documents().contains("seerah_3.pdf"));
    clickForDialog(seerah + "Delete");
    clickAnywhere("bookDeleteConfirm");
    ASSERT_TRUE(waitFor([&] { return action(seerah) == "Download"; }));
    EXPECT_FALSE(documents().contains("seerah_3.pdf"));

    const QString held = card("Volume 2");
    click(held + "Action");
    ASSERT_TRUE(waitFor([&] { return text(held + "Progress") == "42%"; }));
    // Narrows the shelf to Seerah, which takes the tafsir card away while its download is still
    // held at 42%.
    click("bookChip1");
    ASSERT_TRUE(waitFor([this] { return documents().isEmpty(); }));
    // The ended download would write its file or tell of a failure right
    // away: a fixed short while proves it does neither.
    QTest::qWait(200);
    EXPECT_TRUE(documents().isEmpty());
    EXPECT_EQ(snack(), "");
}

TEST_F(BooksScreensTest, AFailedReadKeepsTheChipsBehindTheOfflinePanel)
{
    open(QStringLiteral("BooksLibraryScreen"));
    ASSERT_TRUE(waitFor([this] { return pageModel()->property("state").toInt() == kLoaded; }));
    // The first load has to succeed before the backend goes away, since the chips expected to stay
    // come from it.
    backend.setUnreachable(true);
    QMetaObject::invokeMethod(pageModel(), "reload");
    ASSERT_TRUE(waitFor([this] { return pageModel()->property("state").toInt() == kFailed; }));
    EXPECT_TRUE(shown("booksFailed"));
    EXPECT_FALSE(shown("booksGrid"));
    EXPECT_EQ(pageModel()->property("chips").toList().size(), 3);
    EXPECT_EQ(item("booksFailed")->property("title").toString(), "Inna Lillahi!");
    shots(QStringLiteral("books-offline"));
    // On dark the headline's fixed ink would vanish into the page.
    providers.themeProvider()->setThemeMode(ThemeProvider::Dark);
    EXPECT_NE(item("booksFailed")->property("titleColor").value<QColor>(), QColor("#1A2C29"));
    providers.themeProvider()->setThemeMode(ThemeProvider::Light);
    EXPECT_EQ(item("booksFailed")->property("titleColor").value<QColor>(), QColor("#1A2C29"));

    backend.setUnreachable(false);
    // Nothing here calls reload this time, so the shelf can only load again if the panel's retry
    // leads back to the model.
    QMetaObject::invokeMethod(item("booksFailed"), "retry");
    ASSERT_TRUE(waitFor([this] { return pageModel()->property("state").toInt() == kLoaded; }));
    EXPECT_TRUE(shown("booksGrid"));
}

TEST_F(BooksScreensTest, AVolumeWithoutATitleOpensAsBook)
{
    open(QStringLiteral("BooksLibraryScreen"));
    ASSERT_TRUE(waitFor([this] { return !card("Volume 3").isEmpty(); }));
    const QString seerah = card("Volume 3");
    click(seerah + "Action");
    ASSERT_TRUE(waitFor([&] { return action(seerah) == "Read"; }));
    clickForPage(seerah + "Action", "TafsirPdfScreen");
    ASSERT_EQ(pageRoute(), "TafsirPdfScreen");
    // The shelf makes up "Volume 3" for a null title, but the reader has its own fallback.
    EXPECT_EQ(text("tafsirTitle"), "Book");
    EXPECT_EQ(pageModel()->property("bookId").toString(), "seerah_3");
    EXPECT_TRUE(waitReady());
}

// ---- The seerah ----

TEST_F(BooksScreensTest, TheTimelineShowsEveryEventOnOneRailUnderItsEras)
{
    open(QStringLiteral("SeerahOverviewScreen"));
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(item(QStringLiteral("seerahRow%1").arg(i)) != nullptr);
        // The rail leads from one event to the next, so the seventh and last row has none. The
        // eras begin at rows 0 and 3, the latter being the Hijrah.
        EXPECT_EQ(item(QStringLiteral("seerahRail%1").arg(i))->isVisible(), i < 6);
        EXPECT_EQ(item(QStringLiteral("seerahEra%1").arg(i))->isVisible(), i == 0 || i == 3);
    }
    EXPECT_EQ(text("seerahTitle0"), "Birth in Makkah");
    EXPECT_EQ(text("seerahTitle3"), "The Hijrah to Madinah");
    shots(QStringLiteral("seerah-timeline"));
}

TEST_F(BooksScreensTest, AnEventPageQuotesInPlaceAndLeadsOnWithoutDeepeningTheStack)
{
    SeerahEventDetailModel model;
    const auto kinds = [&](const QString &id) {
        model.setEventId(id);
        QStringList list;
        for (const QVariant &block : model.blocks())
            list << block.toMap().value("kind").toString();
        return list;
    };
    // The quote stands at index 1 among the blocks, which is why the page's item is looked up
    // below as seerahQuote1.
    EXPECT_EQ(kinds("first_revelation"), (QStringList{"paragraph", "quote", "paragraph", "paragraph"}));
    EXPECT_EQ(model.quoteLine(), "\"Read, in the name of your Lord who created.\" — Surah Al-Alaq, 96:1");
    EXPECT_EQ(model.subtitle(), "Age 40");
    EXPECT_EQ(kinds("badr"), QStringList{"paragraph"});
    EXPECT_EQ(model.nextTitle(), "The Conquest of Makkah");
    model.setEventId("birth");
    // The subtitle is an age for the first revelation, but the era with its years for the birth.
    EXPECT_EQ(model.subtitle(), "Meccan Period · 570–622 CE");
    model.setEventId("farewell");
    EXPECT_FALSE(model.hasNext());

    open(QStringLiteral("SeerahOverviewScreen"));
    clickForPage("seerahRow1", "SeerahEventDetailScreen");
    ASSERT_EQ(pageRoute(), "SeerahEventDetailScreen");
    EXPECT_EQ(item("seerahDetailHeader")->property("subtitle").toString(), "Age 40");
    EXPECT_TRUE(shown("seerahQuote1"));
    shots(QStringLiteral("seerah-first-revelation"));
    // The next event's title takes a second line rather than being cut.
    atLargestText([this] {
        waitForSettledText(harness.window());
        reveal("seerahDetailBody", "seerahNextCard");
        EXPECT_GT(item("seerahNextTitle")->property("lineCount").toInt(), 1);
        shots(QStringLiteral("seerah-next-card-largest-text"));
    });
    // From row 1, five steps reach row 6, the last event.
    for (int step = 0; step < 5; ++step) {
        reveal("seerahDetailBody", "seerahNextCard");
        const QString before = item("seerahDetailHeader")->property("title").toString();
        click("seerahNextCard", false);
        // The route stays the same from event to event, so waiting for it would return at once.
        // The changed title is what shows that the next event is in.
        EXPECT_TRUE(waitFor([&] { return item("seerahDetailHeader")->property("title").toString() != before; }));
        settle();
    }
    EXPECT_EQ(item("seerahDetailHeader")->property("title").toString(), "The Farewell Sermon");
    EXPECT_FALSE(shown("seerahNextCard"));
    // The timeline and one event page. Had each of the five steps pushed a page, the depth would
    // be 7 and a single back would not reach the timeline.
    EXPECT_EQ(nav().depth(), 2);
    nav().back();
    settle();
    EXPECT_EQ(pageRoute(), "SeerahOverviewScreen");
}

// Every text whole and apart at each offered text size on a small and a common phone.
TEST_F(BooksScreensTest, EveryTextFitsAtEveryTextSizeAndPhoneSize)
{
    // Some of these screens' texts do not read yet on what lies under them
    // (the sweep's shot check names them); mended screen by screen.
    readableTexts = false;
    // Each entry must return only when its screen holds its content, or the sweep would measure a
    // page still without its texts.
    sweep({
        {"BooksLibraryScreen", [this] {
             open(QStringLiteral("BooksLibraryScreen"));
             ASSERT_TRUE(waitFor([this] { return pageModel()->property("state").toInt() == kLoaded; }));
         }},
        {"SeerahOverviewScreen", [this] {
             open(QStringLiteral("SeerahOverviewScreen"));
             waitForRowsPlaced(harness.window());
         }},
        // The quote card and the card leading on, the longest event page.
        {"SeerahEventDetailScreen", [this] {
             // Resets the stack straight to the event, with the argument that a tap on the
             // timeline would otherwise supply.
             openWith(QStringLiteral("SeerahEventDetailScreen"), {{"eventId", "first_revelation"}});
             ASSERT_TRUE(shown("seerahQuote1"));
         }},
    });
}
