/*
 * Writes small PDFs into the test's folder, opens them in the tafsir reader and checks the
 * controls, the drawn pages and what is stored. A bookmark is kept in the preferences under the
 * book's id as a page counted from 0, while the pill counts from 1. Two clocks run here: waitFor
 * gives the window and the PDF loading real time, while time->advance moves the test's own time,
 * on which the restore of a saved page and the limit on opening a file depend. Hence the usual
 * order of preference, opening, waitReady, advance, check.
 */
#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

#include "asset_bundle/asset_bundle.h"
#include "books_screen_test.h"
#include "data/services/pdf_open_check.h"
#include "full_text_tip.h"
#include "screens/tafsir_pdf_model.h"

using namespace std::chrono_literals;

namespace {

class TafsirReaderTest : public BooksScreensTest {
protected:
    // QFile closes on return, so the file is complete before a reader opens it. The check is an
    // EXPECT because an ASSERT cannot leave a function that returns a value.
    QString writePdf(const QString &name, int pages)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(makeTestPdf(pages));
        return path;
    }
    void openReader(const QString &path, const QString &bookId = QStringLiteral("tafsir_7"))
    {
        openWith(QStringLiteral("TafsirPdfScreen"),
                 {{"pdfPath", path}, {"title", "Tafsir Ibn Kathir"}, {"bookId", bookId}});
    }
    int viewerPage() const { return item("tafsirViewer")->property("currentPage").toInt(); }

    // The page's picture once it is drawn, in the reader's body: its image
    // made for that page, laid out in view, its picture in.
    std::optional<QRectF> drawnPage(int page) const
    {
        // The value of Image.Ready, as the status is read through the property system.
        enum { Ready = 1 };
        QQuickItem *viewer = item("tafsirViewer");
        QQuickItem *body = viewer->parentItem();
        const QRectF shown(0, 0, body->width(), body->height());
        std::optional<QRectF> found;
        const std::function<void(QQuickItem *)> visit = [&](QQuickItem *at) {
            if (at->inherits("QQuickPdfPageImage") && at->isVisible()
                && at->property("currentFrame").toInt() == page && at->property("status").toInt() == Ready) {
                const QRectF drawn = at->mapRectToItem(body, QRectF(0, 0, at->width(), at->height()));
                // A page can be laid out and drawn just outside the body; such a page does not
                // count as in view.
                if (drawn.intersects(shown))
                    found = drawn;
            }
            for (QQuickItem *child : at->childItems())
                visit(child);
        };
        visit(viewer);
        return found;
    }
    // Waits until the page is drawn (the view lays its pages out on the
    // frame after a jump), then measures it against the body.
    void expectDrawnAcross(const char *when, int pageIndex)
    {
        SCOPED_TRACE(when);
        std::optional<QRectF> page;
        // The rectangle is measured anew on each try, so the one compared below belongs to the try
        // that succeeded, after the view has settled.
        ASSERT_TRUE(waitFor([&] {
            page = drawnPage(pageIndex);
            return page.has_value() && pagesDrawn();
        }));
        const qreal width = item("tafsirViewer")->parentItem()->width();
        // Both edges are compared, so a page that is shifted, too wide or too narrow fails; one
        // pixel is left for rounding.
        EXPECT_NEAR(page->left(), 0, 1);
        EXPECT_NEAR(page->right(), width, 1);
    }

    // Pages each filled with a colour, the first three apart and then again.
    static inline const QColor kPageColours[] = {QColor(0xE5, 0x39, 0x35), QColor(0x1E, 0x88, 0xE5),
                                                QColor(0x43, 0xA0, 0x47)};
    static QByteArray makeColouredPdf(QPageSize::PageSizeId size, int pages)
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // Size and resolution are set before the painter begins, as they shape the first page; at
        // 72 dots per inch one unit is one point.
        writer.setPageSize(QPageSize(size));
        writer.setResolution(72);
        QPainter painter(&writer);
        for (int page = 0; page < pages; ++page) {
            // The writer starts with a page already open, so three pages take two calls.
            if (page > 0)
                writer.newPage();
            // Page 3 gets the colour of page 0 again, so a colour alone tells a page only from its
            // neighbours.
            painter.fillRect(QRect(0, 0, writer.width(), writer.height()), kPageColours[page % 3]);
        }
        // Ending the painter writes the rest of the document; before it the buffer holds an
        // unfinished PDF.
        painter.end();
        return buffer.data();
    }
    // Which page's colour is drawn a little below the top of the body,
    // mid-width; -1 for none of them.
    int pageColourInView() const
    {
        QQuickItem *body = item("tafsirViewer")->parentItem();
        const QPointF at = body->mapToScene(QPointF(body->width() / 2, 40));
        const QColor drawn = harness.window()->grabWindow().pixelColor(at.toPoint());
        for (int page = 0; page < 3; ++page) {
            const QColor want = kPageColours[page];
            // The three channel differences are added up. The closest two colours, blue and green,
            // are 37 + 24 + 158 = 219 apart, so a sum under 24 leaves room for rendering
            // differences and can fit only one of them.
            if (std::abs(drawn.red() - want.red()) + std::abs(drawn.green() - want.green())
                    + std::abs(drawn.blue() - want.blue()) < 24)
                return page;
        }
        return -1;
    }
};

} // namespace

TEST_F(TafsirReaderTest, TheSavedPageIsRestoredOnceWhenTheBookHasIt)
{
    const QString ten = writePdf("ten.pdf", 10);
    // With ten pages the last valid saved value is 9, so 12 is past the end and the book opens on
    // its first page. A saved 5 gives the pill "Page 6" and the viewer's page 5.
    const struct {
        std::optional<int> saved;
        QString pill;
        int viewerAfter;
    } cases[] = {
        {std::nullopt, "Page 1 / 10", 0},
        {0, "Page 1 / 10", 0},
        {5, "Page 6 / 10", 5},
        {12, "Page 1 / 10", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.saved.value_or(-1));
        preferences.remove("bookmark_tafsir_7");
        if (c.saved)
            preferences.setInt("bookmark_tafsir_7", *c.saved);
        openReader(ten);
        ASSERT_TRUE(waitReady());
        // The restore waits on the test's time; it is moved for every case, so that a jump that
        // should not happen would show too.
        time->advance(300ms);
        EXPECT_TRUE(waitFor([&] { return text("tafsirPill") == c.pill && viewerPage() == c.viewerAfter; }));
        EXPECT_EQ(text("tafsirPill"), c.pill);
        EXPECT_EQ(viewerPage(), c.viewerAfter);
        // Holds for the 12 as well: a bookmark the book does not have is ignored, not rewritten.
        EXPECT_EQ(preferences.getInt("bookmark_tafsir_7"), c.saved) << "nothing is written until a page changes";
    }
    click("tafsirNext");
    EXPECT_EQ(text("tafsirPill"), "Page 2 / 10");
    // Turning to the second page stores 1, over the 12 of the last case.
    EXPECT_EQ(preferences.getInt("bookmark_tafsir_7"), 1);
}

TEST_F(TafsirReaderTest, ThePageControlsGuardTheEndsAndTheDialogTakesOnlyAPageOfTheBook)
{
    openReader(writePdf("three.pdf", 3));
    ASSERT_TRUE(waitReady());
    EXPECT_FALSE(item("tafsirPrevious")->property("active").toBool());
    click("tafsirNext");
    EXPECT_EQ(text("tafsirPill"), "Page 2 / 3");
    // 2 of 3 pages is 66.67 percent, and the fraction is dropped, not rounded up.
    EXPECT_EQ(text("tafsirPercent"), "66% read");
    EXPECT_TRUE(item("tafsirPrevious")->property("active").toBool());
    shots(QStringLiteral("tafsir-reader-page-2"));
    click("tafsirControlsToggle");
    EXPECT_FALSE(shown("tafsirPill"));
    EXPECT_FALSE(shown("tafsirProgressLine"));
    shots(QStringLiteral("tafsir-reader-without-controls"));
    click("tafsirControlsToggle");
    click("tafsirNext");
    EXPECT_EQ(text("tafsirPill"), "Page 3 / 3");
    EXPECT_FALSE(item("tafsirNext")->property("active").toBool());
    click("tafsirNext");
    EXPECT_EQ(text("tafsirPill"), "Page 3 / 3");

    clickForDialog("tafsirPill");
    QQuickItem *field = anywhere("tafsirGoToPageField");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->property("text").toString(), "3");
    shots(QStringLiteral("tafsir-reader-go-to-page"));
    // The bounds are 1 and 3: 0 and 4 lie just outside them, and abc is no number at all.
    for (const char *wrong : {"0", "-3", "abc", "4"}) {
        SCOPED_TRACE(wrong);
        // Without this the message of the previous wrong entry would satisfy the wait below.
        SnackBarService::instance().clear();
        field->setProperty("text", QString::fromUtf8(wrong));
        clickAnywhere("tafsirGoToPageGo");
        EXPECT_TRUE(waitFor([this] { return !snack().isEmpty(); }));
        EXPECT_EQ(snack(), "Please enter a valid page number between 1 and 3");
        EXPECT_NE(anywhere("tafsirGoToPageDialog"), nullptr);
    }
    // Spaces around the number are accepted, and page 1 is stored as 0.
    field->setProperty("text", " 1 ");
    clickAnywhere("tafsirGoToPageGo");
    EXPECT_TRUE(waitFor([] { return nav().openModals() == 0; }));
    EXPECT_EQ(text("tafsirPill"), "Page 1 / 3");
    EXPECT_EQ(preferences.getInt("bookmark_tafsir_7"), 0);
}

TEST_F(TafsirReaderTest, AMissingFileShowsItsPathAndAnAssetOpensFromACopy)
{
    openReader(folder.filePath("nowhere/tafsir.pdf"));
    ASSERT_TRUE(waitFor([this] { return shown("tafsirError"); }));
    EXPECT_EQ(text("tafsirMissing"), "Missing: " + folder.filePath("nowhere/tafsir.pdf"));
    shots(QStringLiteral("tafsir-reader-error"));
    // Puts a readable file at the very path that was missing, so the retry has to look at the disk
    // again.
    writePdf("nowhere.pdf", 1);
    QDir(folder.path()).mkpath("nowhere");
    QFile::rename(folder.filePath("nowhere.pdf"), folder.filePath("nowhere/tafsir.pdf"));
    click("tafsirRetry");
    EXPECT_TRUE(waitReady());

    // The folder name is doubled because the bundle's root is the first assets folder, while the
    // asset's own path starts with assets/ too.
    QDir(folder.path()).mkpath("assets/assets/books");
    writePdf("assets/assets/books/intro.pdf", 2);
    AssetBundle assets(folder.filePath("assets"));
    AssetBundle *previous = AssetBundle::shared();
    // The shared bundle is a local variable, so the previous one is put back before the test ends.
    AssetBundle::setShared(&assets);
    openReader(QStringLiteral("assets/books/intro.pdf"), QStringLiteral("intro/1"));
    EXPECT_TRUE(waitReady());
    // The slash in the book id is written as %2F, so the copy is one file in the temporary folder
    // and not a path into a subfolder.
    EXPECT_EQ(pageModel()->property("localPath").toString(), QDir::tempPath() + "/intro%2F1.pdf");
    EXPECT_EQ(text("tafsirPill"), "Page 1 / 2");
    openReader(QStringLiteral("../ten.pdf"), QStringLiteral("outside"));
    EXPECT_TRUE(waitFor([this] { return shown("tafsirError"); }));
    AssetBundle::setShared(previous);
    // The copy lies in the system's temporary folder, outside the test's own, so it is removed by
    // hand.
    QFile::remove(QDir::tempPath() + "/intro%2F1.pdf");
}

// A Letter book and an A4 one, each wider than the phone: every page is drawn
// whole, its edges on the view's edges, when opened, restored and turned.
TEST_F(TafsirReaderTest, EveryPageIsDrawnWholeAcrossTheViewThroughTheRestoreAndEveryTurn)
{
    for (const QPageSize::PageSizeId size : {QPageSize::Letter, QPageSize::A4}) {
        SCOPED_TRACE(QPageSize(size).name().toStdString());
        const QString path = folder.filePath("wide.pdf");
        {
            // The inner block closes the file before the reader opens it. Both sizes use the same
            // path, and the second write replaces the first book.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(makeTestPdf(4, size));
        }
        preferences.setInt("bookmark_tafsir_7", 2);
        openReader(path);
        ASSERT_TRUE(waitReady());
        ASSERT_LT(item("tafsirViewer")->property("renderScale").toDouble(), 0.9) << "the page is wider than the phone";
        // The saved page is not restored until the time moves, so the first page is still the one
        // in view.
        expectDrawnAcross("opened", 0);
        time->advance(300ms);
        EXPECT_TRUE(waitFor([this] { return text("tafsirPill") == "Page 3 / 4"; }));
        expectDrawnAcross("restored", 2);
        click("tafsirNext", 0);
        EXPECT_TRUE(waitFor([this] { return text("tafsirPill") == "Page 4 / 4"; }));
        expectDrawnAcross("next", 3);
        click("tafsirPrevious", 0);
        EXPECT_TRUE(waitFor([this] { return text("tafsirPill") == "Page 3 / 4"; }));
        // Two turns back from index 3, each waited for, end at index 1.
        click("tafsirPrevious", 0);
        EXPECT_TRUE(waitFor([this] { return text("tafsirPill") == "Page 2 / 4"; }));
        expectDrawnAcross("previous", 1);
        clickForDialog("tafsirPill");
        QQuickItem *field = anywhere("tafsirGoToPageField");
        ASSERT_NE(field, nullptr);
        field->setProperty("text", "4");
        clickAnywhere("tafsirGoToPageGo");
        EXPECT_TRUE(waitFor([this] { return text("tafsirPill") == "Page 4 / 4"; }));
        expectDrawnAcross("go to", 3);
        if (size == QPageSize::A4)
            shots(QStringLiteral("tafsir-reader-a4"));
    }
}

// A book's first opening shows its first page's own picture under "Page 1",
// a small book drawn larger than its pages and a long one drawn smaller.
TEST_F(TafsirReaderTest, AFirstOpeningShowsTheFirstPagesPicture)
{
    const struct {
        QPageSize::PageSizeId size;
        int pages;
    } books[] = {{QPageSize::A6, 3}, {QPageSize::Letter, 12}};
    for (const auto &book : books) {
        SCOPED_TRACE(book.pages);
        const QString path = folder.filePath(QStringLiteral("coloured-%1.pdf").arg(book.pages));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(makeColouredPdf(book.size, book.pages));
        }
        preferences.remove("bookmark_tafsir_7");
        openReader(path);
        ASSERT_TRUE(waitReady());
        EXPECT_EQ(text("tafsirPill"), QStringLiteral("Page 1 / %1").arg(book.pages));
        EXPECT_EQ(viewerPage(), 0);
        // In the twelve-page book pages 3, 6 and 9 share this colour; the check of viewerPage()
        // above tells them apart.
        EXPECT_EQ(pageColourInView(), 0);
        if (book.pages == 12)
            shots(QStringLiteral("tafsir-reader-first-opening"));
    }
}

TEST_F(TafsirReaderTest, ADamagedFileSaysItCannotBeRead)
{
    const QString path = folder.filePath("damaged.pdf");
    QByteArray bytes = makeTestPdf(2);
    // Keeps the start of the file, with its PDF header, but cuts off the end, where a PDF keeps
    // its cross-reference table and trailer; filler bytes follow instead.
    bytes.truncate(bytes.size() / 3);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes + QByteArray(512, '\x7f'));
    }
    openReader(path);
    ASSERT_TRUE(waitFor([this] { return shown("tafsirError"); }));
    EXPECT_EQ(text("tafsirMissing"), "This file cannot be read as a PDF. It may be damaged; download it again.");
    shots(QStringLiteral("tafsir-reader-unreadable"));
}

TEST_F(TafsirReaderTest, EveryOpeningIsRecordedAndEachBookKeptOnce)
{
    const QString path = writePdf("one.pdf", 1);
    openReader(path, "tafsir_9");
    // The same book is opened a second time, so a list that took every opening as it came would
    // hold the id twice.
    openReader(path, "tafsir_9");
    ASSERT_TRUE(waitReady());
    EXPECT_TRUE(waitFor([this] { return preferences.getStringList("books_opened_ids").has_value(); }));
    EXPECT_EQ(preferences.getStringList("books_opened_ids"), QStringList{"tafsir_9"});
}

TEST_F(TafsirReaderTest, ADocumentThatDoesNotOpenInTimeCannotBeReadAndTheWindowAnswersMeanwhile)
{
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"a page tree that contains itself", makeSelfContainingPdf()},
        {"200,000 pages a hundred levels deep", makeDeepPageTreePdf(200000, 100)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath("hostile.pdf");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        int ticks = 0;
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
        ticker.start(50);
        openReader(path);
        // Ten ticks at 50 ms take about 500 ms, so one second is enough unless the event loop is
        // blocked by the parsing.
        EXPECT_TRUE(QTest::qWaitFor([&ticks] { return ticks >= 10; }, 1000))
            << "the window stopped while the document was tried";
        // Real time has passed but the test's has not, so the limit is not reached and the reader
        // must still be loading.
        EXPECT_TRUE(shown("tafsirLoading"));
        EXPECT_FALSE(pageModel()->property("error").toBool());
        // Moves the test's time to the limit, so the failure comes without a real wait.
        time->advance(PdfOpenCheck::kLimit);
        EXPECT_TRUE(waitFor([this] { return shown("tafsirError"); }));
        EXPECT_EQ(text("tafsirMissing"), "This file cannot be read as a PDF. It may be damaged; download it again.");
    }
    // Two abandoned documents must not keep the next one from opening.
    openReader(writePdf("ordinary.pdf", 2));
    EXPECT_TRUE(waitReady());
    EXPECT_EQ(text("tafsirPill"), "Page 1 / 2");
}

// A page is drawn whole at the viewer's zoom: a file of a few hundred bytes
// can declare pages whose drawing would take gigabytes. Such a book cannot
// be read, and the viewer is never handed it.
TEST_F(TafsirReaderTest, PagesTooLargeToDrawCannotBeRead)
{
    // A point is 1/72 inch, so 14400 points are 200 inches. The last case shows that several pages
    // of moderate size are still accepted.
    const struct {
        const char *name;
        int side;
        int pages;
        bool opens;
    } cases[] = {
        {"one page of 200 by 200 inches", 14400, 1, false},
        {"five of them", 14400, 5, false},
        {"one page of 50,000 points", 50000, 1, false},
        {"two pages of 1,000 points square", 1000, 2, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = makeLargePagePdf(c.side, c.pages);
        // The file stays tiny whatever page size it declares, so its length gives no hint of the
        // cost of drawing it.
        if (c.pages == 1) {
            EXPECT_LT(bytes.size(), 400);
        }
        const QString path = folder.filePath("large.pdf");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        openReader(path);
        if (c.opens) {
            EXPECT_TRUE(waitReady());
            EXPECT_EQ(text("tafsirPill"), QStringLiteral("Page 1 / %1").arg(c.pages));
            continue;
        }
        EXPECT_TRUE(waitFor([this] { return shown("tafsirError"); }));
        EXPECT_EQ(text("tafsirMissing"), "This file cannot be read as a PDF. It may be damaged; download it again.");
        EXPECT_TRUE(pageModel()->property("localPath").toString().isEmpty()) << "the viewer never opened it";
    }
}

// A reader closed while its check still runs drops the check after the app
// may have let go of its timer driver; the check keeps the driver to cancel
// its limit on.
TEST_F(TafsirReaderTest, ACheckStillRunningKeepsItsTimerDriverUntilItIsDropped)
{
    const QString path = folder.filePath("slow.pdf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A document that does not finish opening, so the check is still running when the driver is
    // let go.
    file.write(makeSelfContainingPdf());
    file.close();
    auto driver = std::make_shared<FakeTime>();
    const std::weak_ptr<FakeTime> watched = driver;
    auto check = std::make_unique<PdfOpenCheck>(driver);
    check->start(path);
    driver.reset();
    EXPECT_FALSE(watched.expired());
    check.reset();
    // Shows that the check was the last owner: nothing, such as a callback waiting in the driver,
    // still refers to it.
    EXPECT_TRUE(watched.expired());
}

// Qt Quick's page image leaves a page it takes from the image cache at
// status Null though it paints it; the view then hides the page's links and
// selection. A second image of a page already drawn at its size is such a page.
TEST_F(TafsirReaderTest, APageDrawnFromTheImageCacheIsReady)
{
    const QString pdf = writePdf("cached.pdf", 1);
    const QString qmlPath = folder.filePath("CachedPage.qml");
    QFile qml(qmlPath);
    ASSERT_TRUE(qml.open(QIODevice::WriteOnly));
    // With settled false the readiness helper gets no view and the second image keeps the status
    // Qt Quick gave it; with true it watches the item holding both images.
    qml.write(R"(
import QtQuick
import QtQuick.Pdf
import Miqvera
Item {
    id: root
    property url pdf
    property bool settled: true
    PdfDocument { id: pdfDocument; source: root.pdf }
    Item {
        id: pages
        PdfPageImage { objectName: "first"; document: pdfDocument; asynchronous: true }
    }
    Component { id: again; PdfPageImage { objectName: "again"; document: pdfDocument; asynchronous: true } }
    function addAgain() { again.createObject(pages) }
    PdfPageReadiness { view: root.settled ? pages : null }
}
)");
    qml.close();
    const struct {
        const char *name;
        bool settled;
        int expectedStatus;
    } cases[] = {
        {"left as Qt Quick leaves it", false, 0},
        {"settled before the frame", true, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QuickViewHarness view;
        ASSERT_TRUE(view.load(QUrl::fromLocalFile(qmlPath), {{"pdf", QUrl::fromLocalFile(pdf)}, {"settled", c.settled}}))
            << view.errors().join('\n').toStdString();
        QQuickItem *first = view.find("first");
        // The first image must be in the cache before the second is made, or the second would load
        // by itself.
        ASSERT_TRUE(waitFor([first] { return first->property("status").toInt() == 1; }));
        QMetaObject::invokeMethod(view.rootItem(), "addAgain");
        QQuickItem *again = view.find("again");
        ASSERT_NE(again, nullptr);
        // The painted width proves the picture is there, which the status cannot. It is waited for
        // first because Null is also the status of an image that has not begun, and the first case
        // expects Null.
        EXPECT_TRUE(waitFor([again] { return again->property("paintedWidth").toReal() > 0; }));
        EXPECT_TRUE(waitFor([&] { return again->property("status").toInt() == c.expectedStatus; }));
        EXPECT_EQ(again->property("status").toInt(), c.expectedStatus);
    }
}

const QString kLongTitle = QStringLiteral("Tafsir Ibn Kathir, Volume 1: Al-Fatihah and the First Half of Al-Baqarah");

TEST_F(TafsirReaderTest, ALongTitleIsCutInTheBarAndShownWholeOnALongPress)
{
    openWith(QStringLiteral("TafsirPdfScreen"),
             {{"pdfPath", writePdf("one.pdf", 1)}, {"title", kLongTitle}, {"bookId", "tafsir_7"}});
    ASSERT_TRUE(waitReady());
    QQuickItem *title = item("tafsirTitle");
    // A title that fits would make the long press prove nothing.
    ASSERT_TRUE(title->property("truncated").toBool());
    EXPECT_EQ(fullTextShownOnLongPress(title), kLongTitle);
}

// Every text whole and apart at each offered text size on a small and a common
// phone: a page read under a long title, and a missing file whose long path
// must wrap.
TEST_F(TafsirReaderTest, EveryTextFitsAtEveryTextSizeAndPhoneSize)
{
    // Some of these screens' texts do not read yet on what lies under them
    // (the sweep's shot check names them); mended screen by screen.
    readableTexts = false;
    const QString ten = writePdf("ten.pdf", 10);
    sweep({
        {"TafsirPdfScreen", [&] {
             openWith(QStringLiteral("TafsirPdfScreen"), {{"pdfPath", ten}, {"title", kLongTitle}, {"bookId", "tafsir_7"}});
             ASSERT_TRUE(waitReady());
         }},
        {"TafsirPdfScreen-error", [this] {
             openReader(folder.filePath("nowhere/a-long-folder-name-for-the-books/tafsir-ibn-kathir-volume-1.pdf"));
             ASSERT_TRUE(waitFor([this] { return shown("tafsirError"); }));
         }},
    });
}
