/*
 * Loads the mushaf's pages into a small host scene and checks what is drawn as text, in a page's
 * own glyph font, or as a finished drawing. A test first scripts the fixture server's answers,
 * then calls show(), which loads the host with its properties and polls until the page is ready,
 * and then looks items up by object name. The services handed to the view are the fixture's own
 * shared objects, so whatever a test loads through them beforehand is there when the scene opens.
 * Answers therefore have to be set before show(), and the process-wide settings made in SetUp are
 * undone in TearDown.
 */
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include "data/repositories/quran/quran_repository.h"
#include "checkout_path.h"
#include "data/services/quran/mushaf_page_drawings.h"
#include "data/services/quran/quran_font_loader.h"
#include "desktop_view_assets.h"
#include "next_frame.h"
#include "paths/app_directories.h"
#include "phone_theme_shots.h"
#include "preferences/preferences.h"
#include "providers/desktop_theme_provider.h"
#include "quick_view_harness.h"
#include "quran/quran_fixture_drawings.h"
#include "quran/quran_fixture_pack.h"
#include "quran/quran_fixture_server.h"
#include "task_wait.h"
#include "ui/core/app_fonts.h"
#include "ui/core/root_providers.h"
#include "ui/features/mushaf/mushaf_text_layout.h"
#include "ui/features/mushaf/surah_name_glyph.h"
#include "utils/service_locator.h"

namespace {

using Host = QuranFixtureServer::Host;

// Holds the services, the scripted hosts and the window for one test. The scene reaches the
// services through the locator and the shared preferences, so SetUp must finish before a test
// calls show().
class MushafPagesViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The documents folder is one setting for the whole process, so the earlier value is kept
        // and put back in TearDown. Without that, later tests would use a temporary folder that
        // has been removed.
        m_previousDocuments = AppDirectories::documents();
        AppDirectories::setDocuments(folder.filePath("documents"));
        Preferences::setShared(&preferences);
        RootProviders::setCurrent(&providers);
        useDesktopAssets(*harness.window()->engine());
        fixture.ready();
        // Registrations left by an earlier test go first. The new ones capture this and hand out
        // the fixture's members, so the view and the test work on the same repository, fonts and
        // drawings.
        sl.reset();
        sl.registerLazySingleton<QuranRepository>([this]() { return repository; });
        sl.registerLazySingleton<QuranFontLoader>([this]() { return fonts; });
        sl.registerLazySingleton<MushafPageDrawings>([this]() { return drawings; });
    }
    void TearDown() override
    {
        // The registered lambdas point at this fixture, so they must be gone before it is. The
        // same holds for the shared pointers to its providers and preferences.
        sl.reset();
        RootProviders::setCurrent(nullptr);
        Preferences::setShared(nullptr);
        AppDirectories::setDocuments(m_previousDocuments);
    }

    // Loads the host afresh in a window of 390 by 844 and polls ready for up to 3 seconds, then
    // waits for one more frame. A failed assertion here returns only from show(), not from the
    // test that called it, so callers still check what they find.
    void show(const QVariantMap &properties, const std::function<bool()> &ready)
    {
        ASSERT_TRUE(harness.load(QUrl::fromLocalFile(checkoutPath(UI_TEST_DATA "/MushafPagesHost.qml")), properties,
                                 {390, 844}))
            << harness.errors().join('\n').toStdString();
        ASSERT_TRUE(QTest::qWaitFor(ready, 3000));
        EXPECT_TRUE(waitForNextFrame(harness.window()));
    }
    std::function<bool()> textShown() const
    {
        // The item is looked up at each poll, as it may not exist yet at the first ones. A missing
        // item counts as not shown.
        return [this] {
            QQuickItem *lines = harness.find("mushafTextLines");
            return lines && lines->isVisible();
        };
    }
    // Gathers the words from the whole item tree, each parent's children in order and a word
    // before anything below it. Tests lean on that order when they take first() and last() as the
    // first and last words of the page.
    QList<QQuickItem *> words() const
    {
        QList<QQuickItem *> found;
        // A std::function rather than a plain lambda, because the walk calls itself by name for
        // every child.
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            for (QQuickItem *child : item->childItems()) {
                if (child->objectName() == "mushafWord")
                    found << child;
                walk(child);
            }
        };
        walk(harness.rootItem());
        return found;
    }
    void shots(const QString &name) { savePhoneThemeShots(harness, providers, name); }

    // The order of the members matters: the preferences file lies in the folder, and the
    // repository, fonts and drawings are built from the fixture pack and the server. The harness
    // comes last, so the window is destroyed before the objects its scene uses.
    QTemporaryDir folder;
    Preferences preferences{folder.filePath(QStringLiteral("preferences.sqlite"))};
    RootProviders providers;
    InstalledQuranFixture fixture;
    QuranFixtureServer server;
    std::shared_ptr<QuranRepository> repository = std::make_shared<QuranRepository>(fixture.pack, server.sources());
    std::shared_ptr<QuranFontLoader> fonts = std::make_shared<QuranFontLoader>(server.sources(), AppFonts::quran());
    std::shared_ptr<MushafPageDrawings> drawings = std::make_shared<MushafPageDrawings>(server.sources());
    QuickViewHarness harness;

private:
    QString m_previousDocuments;
};

// No page font is scripted on the server here, so the words must fall back to the general Quran
// face on each of these pages.
TEST_F(MushafPagesViewTest, PagesWithoutTheirFontAreSetInTheQuranFace)
{
    struct Case {
        const char *shot;
        int page;
        const char *verseKey;
        int word;
    };
    // An empty verse key with word 0 means nothing is being recited. The last case shows page 106
    // again with a word of 5:1 marked, so its shot can be held against the plain one.
    const Case cases[] = {
        {"mushaf-text-page-1", 1, "", 0},
        {"mushaf-text-surah-start", 106, "", 0},
        {"mushaf-text-page-604", 604, "", 0},
        {"mushaf-text-recited", 106, "5:1", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shot);
        show({{"page", c.page}, {"verseKey", c.verseKey}, {"wordPosition", c.word}}, textShown());
        const QList<QQuickItem *> found = words();
        ASSERT_FALSE(found.isEmpty());
        EXPECT_EQ(found.first()->property("font").value<QFont>().family(), AppFonts::quran());
        shots(c.shot);
    }
    // Surah 5's banner names it in text until its glyph has been had once.
    EXPECT_GT(server.requestCount(Host::chapterGlyphs), 0);
}

// Al-Fatihah stands in its few lines in the middle of the page, at the size
// a full page's words have (its own short lines would allow more).
TEST_F(MushafPagesViewTest, TheOpeningPageStandsInTheMiddleAtAFullPagesSize)
{
    const auto wordSize = [this] { return words().first()->property("font").value<QFont>().pixelSize(); };
    show({{"page", 1}}, textShown());
    QQuickItem *lines = harness.find("mushafTextLines");
    // The size is computed for the lines' width plus 48, and cut to a whole number because a
    // font's pixel size is an int: a computed 23.7 is compared as 23.
    EXPECT_EQ(wordSize(), int(mushaf_text_layout::pageFontSize(1, lines->width() + 48, 0)));
    QQuickItem *page = harness.find("mushafPageScroll");
    const qreal middle = lines->y() + lines->height() / 2;
    // The lines are centred in the page's height less 18, starting 8 down. A page 800 high puts
    // the middle at 8 + 782 / 2 = 399, and 2 pixels either way are allowed for rounding.
    EXPECT_NEAR(middle, 8 + (page->height() - 18) / 2, 2);
    EXPECT_LT(lines->height(), page->height() * 0.8) << "a few lines, not the page's height";
}

TEST_F(MushafPagesViewTest, PickingMakesEveryWordATapTarget)
{
    show({{"page", 106}, {"picking", true}}, textShown());
    const QList<QQuickItem *> found = words();
    ASSERT_FALSE(found.isEmpty());
    EXPECT_NEAR(found.last()->property("color").value<QColor>().alphaF(), 0.8, 0.01);
    harness.click(found.last());
    // A tap reports the verse the word belongs to, not the word itself. The last word on page 106
    // is part of 5:2.
    EXPECT_EQ(harness.rootItem()->property("tapped").toString(), QStringLiteral("5:2"));
    shots("mushaf-text-picking");
}

// The font and the page are both loaded to the end before the scene opens, so the words are set in
// the page's font from the start and the checks need not wait for a change of face.
TEST_F(MushafPagesViewTest, APageInItsGlyphFontRunsRightToLeft)
{
    QFile font(checkoutPath(MIQVERA_QURAN_PAGE_FONTS "/p2.ttf"));
    ASSERT_TRUE(font.open(QIODevice::ReadOnly));
    // An answer is found by its host and exact path, so the file name has to carry the number of
    // the page asked for below.
    server.setAnswer(Host::pageFonts, "/fonts/quran/hafs/v2/ttf/p2.ttf", {200, font.readAll(), "font/ttf"});
    runTask(fonts->loadFontForPage(2));
    runTask(repository->fetchPage(2));
    server.setAnswer(Host::chapterGlyphs, "/glyph-owner/surah-name-glyphs/main/svg/2.svg",
                     {200, quran_drawings::chapterGlyph(), "image/svg+xml"});
    show({{"page", 2}}, textShown());
    const QList<QQuickItem *> found = words();
    ASSERT_GE(found.size(), 2);
    EXPECT_EQ(found.first()->property("font").value<QFont>().family(), QStringLiteral("QCF_P2"));
    // The first word of a line stands right of the second.
    EXPECT_GT(found[0]->mapToScene({0, 0}).x(), found[1]->mapToScene({0, 0}).x());
    // The surah's banner draws its name once the glyph has come from the host.
    EXPECT_TRUE(QTest::qWaitFor([this] {
        // Starts again as false at every poll. The walk then looks at all items and keeps a hit
        // once it has one, whichever banner it came from.
        bool drawn = false;
        const std::function<void(QQuickItem *)> walk = [&](QQuickItem *at) {
            drawn = drawn || (at->inherits("SurahNameGlyph") && at->property("hasDrawing").toBool());
            for (QQuickItem *child : at->childItems())
                walk(child);
        };
        walk(harness.rootItem());
        return drawn;
    }));
    shots("mushaf-text-glyph-font");
}

TEST_F(MushafPagesViewTest, ADrawnPageShowsTheRecitedVerseInGreen)
{
    server.setAnswer(Host::pageDrawings, "/storage/v1/object/public/quran-pages-ligature/madani/007.svg",
                     {200, quran_drawings::pageDrawing(2, 120, 4).toUtf8(), "image/svg+xml"});
    show({{"drawing", true}, {"page", 7}, {"verseKey", "2:5"}},
         [this] { return harness.find("mushafImagePage")->property("hasDrawing").toBool(); });
    // The verse is coloured on a worker thread once the drawing has come.
    int green = 0;
    // Looks at every second pixel both ways, a quarter of the frame, and counts only the exact
    // green. More than 20 hits stand for some 80 green pixels, which a stray dot would not reach.
    // The count lives outside the lambda so that the last one can be checked afterwards.
    const auto greenShown = [&] {
        const QImage frame = harness.window()->grabWindow();
        green = 0;
        for (int y = 0; y < frame.height(); y += 2) {
            for (int x = 0; x < frame.width(); x += 2)
                green += frame.pixelColor(x, y).rgb() == QColor("#00C853").rgb() ? 1 : 0;
        }
        return green > 20;
    };
    EXPECT_TRUE(QTest::qWaitFor(greenShown));
    EXPECT_GT(green, 20);
    shots("mushaf-image-highlighted");
}

TEST_F(MushafPagesViewTest, ABannerGlyphHadBeforeDrawsAtOnceAndAMissingOneIsText)
{
    const auto banners = [this] {
        QList<SurahNameGlyph *> found;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            for (QQuickItem *child : item->childItems()) {
                if (auto *glyph = qobject_cast<SurahNameGlyph *>(child))
                    found << glyph;
                walk(child);
            }
        };
        walk(harness.rootItem());
        return found;
    };
    // Page 2 opens with surah 2's banner; the glyph host has no drawing for it.
    SurahNameGlyph::memoryCache().remove(2);
    // The glyph cache is shared by the whole process and keyed by surah, so a glyph left by
    // another test would hide the missing one. With the entry gone, the banner has to ask the
    // host.
    show({{"page", 2}}, textShown());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !banners().isEmpty(); }, 2000));
    const QList<SurahNameGlyph *> missing = banners();
    EXPECT_FALSE(missing.first()->hasDrawing());
    // Without a glyph, the surah's Arabic name from the pack.
    ASSERT_TRUE(QTest::qWaitFor([&] { return banners().first()->fallbackText() == QString::fromUtf8("سورة البقرة"); }));
    {
        // Painted whole: the face's descenders reach below its line's share
        // of the height, and ink running into the item's edge is cut there.
        SurahNameGlyph *glyph = banners().first();
        // The image is exactly as large as the item, so anything painted beyond the item is lost,
        // just as it would be on screen.
        QImage painted(glyph->size().toSize(), QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::transparent);
        QPainter painter(&painted);
        glyph->paint(&painter);
        painter.end();
        int inked = 0;
        int atEdge = 0;
        for (int y = 0; y < painted.height(); ++y) {
            for (int x = 0; x < painted.width(); ++x) {
                // Only pixels more than half opaque count as ink, so the faint rim of smoothed
                // letters does not register as touching the edge.
                const bool ink = qAlpha(painted.pixel(x, y)) > 128;
                inked += ink;
                atEdge += ink && (y == 0 || y == painted.height() - 1 || x == 0 || x == painted.width() - 1);
            }
        }
        // An empty picture would also have no ink at its edge, so the next check means something
        // only once enough ink has been found.
        EXPECT_GT(inked, 50);
        EXPECT_EQ(atEdge, 0) << "the name's ink reaches the banner's edge";
    }
    // The host's answer for the missing drawing is in before the second page counts its own asks.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestCount(Host::chapterGlyphs) >= 1; }, 2000));

    SurahNameGlyph::memoryCache().insert(2, QString::fromUtf8(quran_drawings::chapterGlyph()));
    // The count runs on from the first page's asks, so it is taken after the cache is filled and
    // just before the page opens again. An unchanged count shows that the glyph came from the
    // cache.
    const int asked = server.requestCount(Host::chapterGlyphs);
    show({{"page", 2}}, textShown());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !banners().isEmpty(); }, 2000));
    EXPECT_TRUE(banners().first()->hasDrawing());
    EXPECT_EQ(server.requestCount(Host::chapterGlyphs), asked);
    // Leaves no glyph behind for tests that run later in the same process.
    SurahNameGlyph::memoryCache().remove(2);
}

TEST_F(MushafPagesViewTest, ADrawingArrivingAfterItsPageClosedOnlyFillsTheCaches)
{
    QuranFixtureServer::Answer slow{200, quran_drawings::pageDrawing(2, 40, 4).toUtf8(), "image/svg+xml"};
    // The answer is held back for 300 ms, so the page can be closed while its request is still
    // under way. show() returns as soon as the page reports that it is loading.
    slow.delayMs = 300;
    server.setAnswer(Host::pageDrawings, "/storage/v1/object/public/quran-pages-ligature/madani/008.svg", slow);
    show({{"drawing", true}, {"page", 8}},
         [this] { return harness.find("mushafImagePage")->property("loading").toBool(); });
    harness.rootItem()->setProperty("drawing", false);
    // The late drawing must still reach the memory cache and the stored copy, while the closed
    // page must not come back.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !drawings->cached(8).isEmpty(); }, 5000));
    EXPECT_FALSE(QuranRepository::readCachedSvgPage(8).isEmpty());
    EXPECT_EQ(harness.find("mushafImagePage"), nullptr);
}

// Nothing is scripted for page 9, so the server's 404 is the reason the message has to give.
TEST_F(MushafPagesViewTest, AMissingDrawingSaysWhyWithRetry)
{
    show({{"drawing", true}, {"page", 9}},
         [this] { return !harness.find("mushafImagePage")->property("loading").toBool(); });
    EXPECT_EQ(harness.find("mushafPageError")->property("text").toString(), QStringLiteral("HTTP 404"));
    shots("mushaf-image-error");
}

} // namespace
