/*
 * Checks how Mushaf pages are loaded and shown, both as drawings and as lines of text. Drawings
 * are looked up in a bounded memory, then on disk, then from the fixture server, and only good
 * ones are kept. Text pages combine words from the repository with a font for each page, falling
 * back to a general Quran font when that is late. The model waits on a fake clock that tests
 * advance by hand, while server replies and the event loop run in real time. The last tests follow
 * the model's output into the row models a view binds to.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QFontDatabase>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "data/repositories/quran/quran_repository.h"
#include "checkout_path.h"
#include "data/services/quran/mushaf_page_drawings.h"
#include "data/services/quran/quran_font_loader.h"
#include "debug_print_capture.h"
#include "fake_time.h"
#include "paths/app_directories.h"
#include "qt_printers.h"
#include "quran/quran_fixture_drawings.h"
#include "quran/quran_fixture_pack.h"
#include "quran/quran_fixture_server.h"
#include "task_wait.h"
#include "ui/features/mushaf/mushaf_text_page_model.h"

namespace {

using Host = QuranFixtureServer::Host;
using namespace std::chrono_literals;

// Takes the page as text because storage names are padded to three digits; the caller writes the
// zeros, as in 007.
QString drawingPath(const char *page)
{
    return QStringLiteral("/storage/v1/object/public/quran-pages-ligature/madani/%1.svg").arg(QLatin1String(page));
}

// Reads a real font from the checkout, since a registered font must yield a usable family. If the
// file cannot be opened the result is empty, and the tests that expect the page font will fail.
QByteArray pageFont(int page)
{
    QFile file(checkoutPath(MIQVERA_QURAN_PAGE_FONTS "/p%1.ttf").arg(page));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Declaration order matters: sources needs server, and repository and fonts need sources. Both are
// shared pointers because several page models in one test use the same ones.
class MushafPagesTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_previousDocuments = AppDirectories::documents();
        AppDirectories::setDocuments(documents.path());
        fixture.ready();
        // Keeps the stalled case short. It takes effect for the MushafPageDrawings objects the
        // tests create later; repository and fonts are already built when SetUp runs.
        sources.pageDrawingTimeout = 300ms;
    }
    // The page fonts a case registered stay in the process's font database;
    // the next case must meet their families free again.
    void TearDown() override
    {
        QFontDatabase::removeAllApplicationFonts();
        AppDirectories::setDocuments(m_previousDocuments);
    }

    // Returns a page that is configured but not started, so a test can change it or attach
    // watchers before calling start(). The model holds a pointer to the fixture's clock and so
    // must not outlive the test.
    std::unique_ptr<MushafTextPageModel> textPage(int page, bool active = true)
    {
        auto model = std::make_unique<MushafTextPageModel>(MushafTextPageModel::Services{repository, fonts, &time});
        model->setPage(page);
        model->setActive(active);
        model->setPageWidth(390);
        model->setPageHeight(700);
        return model;
    }
    // Joins the words of all lines in page order. Lines that carry no words add nothing, so the
    // position in this list says nothing about the line.
    static QList<MushafWordCell> wordsOf(const MushafTextPageModel &model)
    {
        QList<MushafWordCell> words;
        for (const MushafLine &line : model.lines())
            words += line.words;
        return words;
    }

    QTemporaryDir documents;
    InstalledQuranFixture fixture;
    QuranFixtureServer server;
    QuranSources sources = server.sources();
    DebugPrintCapture debug;
    FakeTime time;
    std::shared_ptr<QuranRepository> repository = std::make_shared<QuranRepository>(fixture.pack, sources);
    std::shared_ptr<QuranFontLoader> fonts = std::make_shared<QuranFontLoader>(sources, QStringLiteral("Amiri Quran"));

private:
    QString m_previousDocuments;
};

TEST_F(MushafPagesTest, DrawingsComeFromMemoryThenDiskThenStorage)
{
    const QString drawing = quran_drawings::pageDrawing();
    server.setAnswer(Host::pageDrawings, drawingPath("007"), {200, drawing.toUtf8(), "image/svg+xml"});
    MushafPageDrawings drawings(sources);
    EXPECT_EQ(runTask(drawings.load(7)).svg, drawing);
    EXPECT_EQ(server.requests().first().target, drawingPath("007"));
    // Storage is public, so the request must carry no credentials.
    EXPECT_TRUE(server.requests().first().headers.value("authorization").isEmpty());
    EXPECT_EQ(QuranRepository::readCachedSvgPage(7), drawing);
    EXPECT_EQ(drawings.cached(7), drawing);

    // A new process: the disk, then memory; the network is not asked again.
    MushafPageDrawings later(sources);
    // cached() looks in memory alone: page 7 is on disk by now, yet a fresh object reports nothing
    // until load() has read it.
    EXPECT_EQ(later.cached(7), QString());
    EXPECT_EQ(runTask(later.load(7)).svg, drawing);
    // With the file gone and the request count still at one, the next load can only be answered
    // from memory.
    QFile::remove(documents.filePath("quran_svg_cache/007.svgz"));
    EXPECT_EQ(runTask(later.load(7)).svg, drawing);
    EXPECT_EQ(server.requestCount(Host::pageDrawings), 1);

    // The full URL has a /page-drawings prefix that the target recorded by the server does not
    // show. Page 604 already has three digits and gets no padding.
    EXPECT_EQ(sources.pageDrawingUrl(604).path(), "/page-drawings" + drawingPath("604"));
}

TEST_F(MushafPagesTest, MemoryKeepsOnlyTheDrawingsUsedLast)
{
    const QString drawing = quran_drawings::pageDrawing();
    // Three more than fit, so exactly three pages have to be dropped.
    const int pages = int(MushafPageDrawings::kKeptPages) + 3;
    // All pages are put on disk first, which lets the final check demand that the network was
    // never asked.
    for (int page = 1; page <= pages; ++page)
        QuranRepository::writeCachedSvgPage(page, drawing);
    MushafPageDrawings drawings(sources);
    for (int page = 1; page <= pages; ++page) {
        EXPECT_EQ(runTask(drawings.load(page)).svg, drawing);
        // The first page is looked at again each time: it stays.
        EXPECT_EQ(drawings.cached(1), drawing);
    }
    EXPECT_EQ(drawings.keptPages(), MushafPageDrawings::kKeptPages);
    // Page 1 is renewed by each cached() call, so it takes one place and the latest kKeptPages - 1
    // pages take the rest. Of kKeptPages + 3 loaded pages these are 5 up to the last, and 2, 3 and
    // 4 are gone. Dropping by age of loading alone would have removed page 1 first.
    EXPECT_EQ(drawings.cached(2), QString());
    EXPECT_EQ(drawings.cached(4), QString());
    EXPECT_EQ(drawings.cached(5), drawing);
    EXPECT_EQ(drawings.cached(pages), drawing);
    // A page let go comes back from the disk.
    EXPECT_EQ(runTask(drawings.load(2)).svg, drawing);
    EXPECT_EQ(server.requestCount(Host::pageDrawings), 0);
}

// No failure may leave a drawing in memory or on disk, or the page would stay broken after the
// connection recovers. The error text depends on the cause: the HTTP status for a refused request,
// the offline message for a timeout, and an empty text for a page of HTML.
TEST_F(MushafPagesTest, AFailedDrawingSaysWhyAndKeepsNothing)
{
    struct Case {
        const char *name;
        QuranFixtureServer::Answer answer;
        QString error;
    };
    const Case cases[] = {
        {"not found", {404, "missing", "text/plain"}, "HTTP 404"},
        {"a portal's page", {200, quran_drawings::htmlPage(), "text/html"}, ""},
        {"oversized", {200, QByteArray(QuranSources::kMaxPageDrawingBytes + 1, ' '), "image/svg+xml"}, ""},
        {"stalled", {200, quran_drawings::pageDrawing().toUtf8(), "image/svg+xml", 0, true},
         MushafPageDrawings::offlineMessage()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.setAnswer(Host::pageDrawings, drawingPath("009"), c.answer);
        // A new object for each case, so nothing remembered from an earlier case can answer this
        // one.
        MushafPageDrawings drawings(sources);
        const MushafPageDrawings::Result result = runTask(drawings.load(9));
        EXPECT_EQ(result.svg, QString());
        // For the oversized answer only the missing drawing is checked, not the wording of the
        // error; its entry in the table is a placeholder.
        if (QLatin1String(c.name) != QLatin1String("oversized")) {
            EXPECT_EQ(result.error, c.error);
        }
        EXPECT_FALSE(QFile::exists(documents.filePath("quran_svg_cache/009.svgz")));
        EXPECT_EQ(drawings.cached(9), QString());
    }
}

TEST_F(MushafPagesTest, ACachedPageWithItsFontShowsAtOnce)
{
    // Words and font are both loaded before the page exists. start() must then finish within the
    // call: the checks follow directly, with no event loop run and no clock advanced.
    runTask(repository->fetchPage(2));
    server.setAnswer(Host::pageFonts, "/fonts/quran/hafs/v2/ttf/p2.ttf", {200, pageFont(2), "font/ttf"});
    runTask(fonts->loadFontForPage(2));
    auto page = textPage(2);
    page->start();
    EXPECT_FALSE(page->loading());
    EXPECT_TRUE(page->fontReady());
    const QList<MushafWordCell> words = wordsOf(*page);
    ASSERT_FALSE(words.isEmpty());
    EXPECT_EQ(words.first().family, QStringLiteral("QCF_P2"));
    // Page fonts are addressed by codes from the private use area, which begins at U+E000.
    // Ordinary Arabic letters lie far below that, so this tells glyph codes from plain text.
    EXPECT_TRUE(words.first().text.at(0).unicode() >= 0xE000);
}

// A view sets a page's words again whenever its lines change: resizing or
// turning to the page only moves its metrics; what a word shows sets them.
TEST_F(MushafPagesTest, APagesWordsAreSetOnceItIsSizedAndOnlyAgainWhenTheyChange)
{
    runTask(repository->fetchPage(2));
    server.setAnswer(Host::pageFonts, "/fonts/quran/hafs/v2/ttf/p2.ttf", {200, pageFont(2), "font/ttf"});
    runTask(fonts->loadFontForPage(2));
    auto page = textPage(2, false);
    // Undoes the width set by textPage() before the start: the page then counts as shown, but has
    // no lines until it gets room.
    page->setPageWidth(0);
    page->start();
    EXPECT_TRUE(page->shown());
    EXPECT_TRUE(page->lines().isEmpty()) << "no room for words yet";

    // Attached after start(), so the counts cover only the changes made from here on.
    QSignalSpy lines(page.get(), &MushafTextPageModel::linesChanged);
    QSignalSpy layout(page.get(), &MushafTextPageModel::layoutChanged);
    page->setPageWidth(390);
    EXPECT_EQ(lines.count(), 1);
    EXPECT_FALSE(wordsOf(*page).isEmpty());
    // Taken at width 390 and compared after the resize, to prove that the new metrics were really
    // applied even though the words were not set again.
    const double size = page->fontSize();
    page->setPageWidth(600);
    page->setPageHeight(900);
    page->setActive(true);
    page->setNaturalHeight(true);
    EXPECT_EQ(lines.count(), 1);
    // Each of the four, and once for the words' widths when they were set.
    EXPECT_EQ(layout.count(), 5);
    EXPECT_NE(page->fontSize(), size);

    // The verse and the dark theme both alter word colours, so each causes one more change of
    // lines: 1 + 2 = 3.
    page->setHighlightedVerseKey("2:1");
    page->setDark(true);
    EXPECT_EQ(lines.count(), 3);
}

TEST_F(MushafPagesTest, OnlyAPageNeverActiveSwitchesToItsFontWhenItArrives)
{
    // The 300 delays the reply in real milliseconds, so the font arrives well after the pages have
    // given up waiting on the fake clock.
    server.setAnswer(Host::pageFonts, "/fonts/quran/hafs/v2/ttf/p2.ttf", {200, pageFont(2), "font/ttf", 300});
    // Both pages show the same page number and differ only in being active. A page the reader is
    // already looking at must not change its typeface under their eyes; one never active may.
    auto current = textPage(2, true);
    auto neighbour = textPage(2, false);
    current->start();
    neighbour->start();
    EXPECT_TRUE(current->loading());
    // The font is still on its way after the wait of 120 ms: the pages show
    // in the Quran face.
    QTest::qWait(20);
    // Moves only the fake clock. The real time spent so far is far less than the font's delay, so
    // the fallback is what gets shown.
    time.advance(120ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !current->loading() && !neighbour->loading(); }, 2000));
    EXPECT_FALSE(current->fontReady());
    EXPECT_FALSE(neighbour->fontReady());
    EXPECT_EQ(wordsOf(*current).first().family, QStringLiteral("Amiri Quran"));

    // The switch of the neighbour proves the font has arrived, which gives meaning to the next
    // check that the current page did not take it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return neighbour->fontReady(); }, 3000));
    EXPECT_FALSE(current->fontReady());
    // Two pages wanted the same font, and the shared loader turned that into a single request.
    EXPECT_EQ(server.requestCount(Host::pageFonts), 1);
}

TEST_F(MushafPagesTest, TheRecitedVerseAndWordAreColouredAndPickedWordsReportTheirVerse)
{
    // No font answer is set up for this page, so the test runs in the fallback face; colouring and
    // tapping do not depend on the page font.
    auto page = textPage(106);
    page->start();
    time.advance(120ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->loading(); }, 2000));
    page->setHighlightedVerseKey("5:1");
    page->setHighlightedWordPosition(2);
    using mushaf_text_layout::ColorRole;
    // Counts words by verse and colour. A missing pair reads as 0, so the check for ink in verse
    // 5:1 also holds when no such entry was ever made.
    QMap<std::pair<QString, ColorRole>, int> roles;
    for (const MushafWordCell &word : wordsOf(*page)) {
        roles[{word.verseKey, word.role}] += 1;
        EXPECT_DOUBLE_EQ(word.opacity, 1.0);
    }
    // Within the recited verse, the single word at position 2 is gold and the others take the
    // recited colour, so none is left in plain ink. Verse 5:2 keeps its ink.
    EXPECT_EQ(roles.value({"5:1", ColorRole::gold}), 1);
    EXPECT_GT(roles.value({"5:1", ColorRole::recited}), 1);
    EXPECT_EQ(roles.value({"5:1", ColorRole::ink}), 0);
    EXPECT_GT(roles.value({"5:2", ColorRole::ink}), 0);

    QSignalSpy taps(page.get(), &MushafTextPageModel::verseTapped);
    page->setVersePicking(true);
    // Picking alone is not enough: the tap is swallowed until tapping is enabled as well. With
    // both on, words dim to 0.8 and a tap reports its verse.
    page->tapWord("5:2");
    EXPECT_EQ(taps.count(), 0);
    page->setVerseTapEnabled(true);
    EXPECT_DOUBLE_EQ(wordsOf(*page).first().opacity, 0.8);
    page->tapWord("5:2");
    ASSERT_EQ(taps.count(), 1);
    EXPECT_EQ(taps.first().first().toString(), QStringLiteral("5:2"));
}

// A view's repeaters hold the page's lines of words and its banners, each at
// its slot; a recolouring changes the words in place, so the view keeps its
// items and only restyles them.
TEST_F(MushafPagesTest, TheViewsLinesFollowThePageAndARecolouringKeepsThem)
{
    using Tester = QAbstractItemModelTester;
    // The row models are fetched before start() and used to the end, so the page must refill the
    // same objects instead of handing out new ones.
    auto page = textPage(187);
    MushafTextLines *wordLines = page->wordLines();
    MushafTextLines *ornaments = page->ornaments();
    // Watches the model through every later change and aborts on signals that do not fit its rows,
    // such as an insertion announced with the wrong range. Both testers are attached while the
    // models are still unfilled.
    const Tester wordTester(wordLines, Tester::FailureReportingMode::Fatal);
    const Tester ornamentTester(ornaments, Tester::FailureReportingMode::Fatal);
    const auto wordsAt = [&](int row) {
        return qobject_cast<MushafLineWords *>(
            wordLines->index(row).data(MushafTextLines::WordsRole).value<QObject *>());
    };
    // Every line of words in order at its slot, and the banner with its name.
    const auto followsThePage = [&] {
        // Counts lines of words only. Banners are skipped, so after one the row falls behind the
        // slot, and the view has to place each line by SlotIndexRole.
        int row = 0;
        for (const MushafLine &line : page->lines()) {
            if (line.kind != mushaf_text_layout::SlotKind::words)
                continue;
            EXPECT_EQ(wordLines->index(row).data(MushafTextLines::SlotIndexRole).toInt(), line.slotIndex);
            EXPECT_EQ(wordsAt(row)->words(), line.words);
            ++row;
        }
        // Catches rows left over at the end, which the loop alone would not notice.
        EXPECT_EQ(row, wordLines->rowCount());
    };
    page->start();
    time.advance(120ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->loading(); }, 2000));
    // The chapter name can arrive after the words, so it gets its own wait. Until the row and its
    // name exist the role reads as an empty string and the wait goes on.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !ornaments->index(0).data(MushafTextLines::SurahNameRole).toString().isEmpty(); }, 2000));
    EXPECT_EQ(page->lineCount(), 15);
    // Chapter 9 has no basmala, so its banner is the only ornament.
    ASSERT_EQ(ornaments->rowCount(), 1);
    EXPECT_EQ(ornaments->index(0).data(MushafTextLines::KindRole).toString(), QStringLiteral("banner"));
    EXPECT_EQ(ornaments->index(0).data(MushafTextLines::SlotIndexRole).toInt(), 2);
    EXPECT_EQ(ornaments->index(0).data(MushafTextLines::SurahNameRole).toString(), QStringLiteral("التوبة"));
    followsThePage();

    const int last = wordLines->rowCount() - 1;
    const Tester lineTester(wordsAt(last), Tester::FailureReportingMode::Fatal);
    QSignalSpy linesReset(wordLines, &QAbstractItemModel::modelReset);
    QSignalSpy wordsReset(wordsAt(last), &QAbstractItemModel::modelReset);
    QSignalSpy recoloured(wordsAt(last), &QAbstractItemModel::dataChanged);
    // Takes the verse of the last line's first word, so that the watched line is sure to change.
    // The change must come as dataChanged: a reset would make the view destroy and rebuild its
    // items for each recited verse.
    page->setHighlightedVerseKey(wordsAt(last)->words().first().verseKey);
    EXPECT_EQ(linesReset.count(), 0);
    EXPECT_EQ(wordsReset.count(), 0);
    EXPECT_GT(recoloured.count(), 0);
    followsThePage();

    // A page without room lets its lines go.
    page->setPageWidth(0);
    EXPECT_EQ(wordLines->rowCount(), 0);
    EXPECT_EQ(ornaments->rowCount(), 0);
    EXPECT_EQ(page->lineCount(), 0);
}

TEST_F(MushafPagesTest, APageWithoutWordsAsksForARetry)
{
    auto page = textPage(50);
    page->start();
    // Failure too is reached only once the fake clock has moved; the page first leaves its loading
    // state and then shows an error in place of lines.
    time.advance(120ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->loading(); }, 2000));
    EXPECT_FALSE(page->shown());
    EXPECT_EQ(page->errorText(), QStringLiteral("Could not load this page. Please retry."));
    EXPECT_TRUE(page->lines().isEmpty());
}

} // namespace
