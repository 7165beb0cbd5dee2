#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>

#include "asset_bundle/asset_bundle.h"
#include "data/repositories/quran/quran_reading_local_storage.h"
#include "data/repositories/quran/quran_reading_repository.h"
#include "data/repositories/quran/quran_repository.h"
#include "data/services/content_pack_service.h"
#include "data/services/quran/mushaf_page_drawings.h"
#include "data/services/quran/quran_audio_player.h"
#include "data/services/quran/quran_font_loader.h"
#include "paths/app_directories.h"
#include "phone_screen_test.h"
#include "qt_printers.h"
#include "quran/fake_audio_backend.h"
#include "still_frame.h"
#include "task_wait.h"
#include "ui/core/app_fonts.h"
#include "ui/core/kit_text_scale.h"
#include "ui/features/mushaf/view_models/mushaf_reader_rules.h"
#include "ui/features/mushaf/view_models/mushaf_view_model.h"
#include "ui/features/quran/kit/quran_kit.h"
#include "ui/features/quran/view_models/quran_reading_view_model.h"
#include "utils/edition.h"
#include "utils/ordered_json.h"

namespace {

// The mushaf over the pack and the Quran face the build ships, as a user
// meets it: no page fonts from a host, so every page is set in the face.
class MushafShippedPagesTest : public PhoneScreenTest {
protected:
    static void SetUpTestSuite()
    {
        assets = std::make_unique<AssetBundle>(AssetBundle::defaultRoot());
        packFolder = std::make_unique<QTemporaryDir>();
        ContentPackOptions options;
        options.documentsFolder = packFolder->path();
        options.assets = assets.get();
        pack = std::make_shared<ContentPackService>(
            ContentPackDescriptor{"quran", "assets/content_packs/quran.sqlite", "quran.sqlite"}, options);
        runTask(pack->ensureReady());
    }
    static void TearDownTestSuite()
    {
        pack.reset();
        packFolder.reset();
        assets.reset();
    }

    void registerServices() override
    {
        setCurrentEdition(Edition::Phone);
        KitTextScale::instance().follow(providers.themeProvider());
        QuranKit::instance().follow(providers.themeProvider());
        m_documents = AppDirectories::documents();
        AppDirectories::setDocuments(folder.filePath(QStringLiteral("documents")));
        sl.registerLazySingleton<QuranRepository>([this]() { return repository; });
        sl.registerLazySingleton<QuranFontLoader>([this]() { return fonts; });
        sl.registerLazySingleton<MushafPageDrawings>(
            []() { return std::make_shared<MushafPageDrawings>(QuranSources{}); });
        sl.registerLazySingleton<QuranReadingRepository>([this]() { return reading; });
        sl.registerFactory<QuranAudioPlayer>(
            []() { return std::make_shared<QuranAudioPlayer>(std::make_shared<FakeAudioBackend>()); });
    }
    void TearDown() override
    {
        PhoneScreenTest::TearDown();
        session.reset();
        QuranKit::instance().follow(nullptr);
        KitTextScale::instance().follow(nullptr);
        AppDirectories::setDocuments(m_documents);
        setCurrentEdition(Edition::Desktop);
    }

    void openMushaf(int page)
    {
        session = std::make_unique<QuranReadingViewModel>(QuranReadingViewModel::Dependencies{});
        open(QStringLiteral("MushafOpener"));
        const QVariantMap args{{QStringLiteral("initialPage"), page},
                               {QStringLiteral("surahName"), QStringLiteral("Al-Fatihah")},
                               {QStringLiteral("readingModel"), QVariant::fromValue<QObject *>(session.get())}};
        pending.push_back(std::make_unique<QCoro::Task<PhoneNavigator::Result>>(
            nav().push(QStringLiteral("MushafScreen"), args, PageTransitions::Instant)));
        settle();
        ASSERT_TRUE(QTest::qWaitFor([this] { return model() && !model()->surahs().isEmpty(); }));
        ASSERT_TRUE(QTest::qWaitFor([this] {
            QQuickItem *lines = item(QStringLiteral("mushafTextLines"));
            return lines && lines->isVisible();
        }));
        EXPECT_TRUE(waitForStillFrame(harness.window()).still);
    }
    MushafViewModel *model() const
    {
        QQuickItem *page = nav().currentPage();
        return page ? page->property("model").value<MushafViewModel *>() : nullptr;
    }
    // The page whose top stands at the top of the continuous list's viewport.
    int pageAtTop() const
    {
        QQuickItem *list = item(QStringLiteral("mushafContinuousList"));
        QQuickItem *found = nullptr;
        const qreal y = list->property("contentY").toReal() + 1;
        QMetaObject::invokeMethod(list, "itemAt", Q_RETURN_ARG(QQuickItem *, found), Q_ARG(qreal, 10), Q_ARG(qreal, y));
        return found ? found->property("page").toInt() : 0;
    }
    QStringList ayahsReadToday() const
    {
        const auto record = preferences.getString(QuranReadingLocalStorage::kProgressKey);
        if (!record)
            return {};
        return QuranReadingProgress::fromJson(ordered_json::readObject(*record).value())
            .day(QDateTime::currentDateTime())
            .ayahs;
    }

    static std::unique_ptr<AssetBundle> assets;
    static std::unique_ptr<QTemporaryDir> packFolder;
    static std::shared_ptr<ContentPackService> pack;

    std::shared_ptr<QuranRepository> repository = std::make_shared<QuranRepository>(pack);
    std::shared_ptr<QuranFontLoader> fonts = std::make_shared<QuranFontLoader>(QuranSources{}, AppFonts::quran());
    std::shared_ptr<QuranReadingRepository> reading =
        std::make_shared<QuranReadingRepository>(std::make_shared<QuranReadingLocalStorage>(), SystemClock::instance());
    std::unique_ptr<QuranReadingViewModel> session;

private:
    QString m_documents;
};
std::unique_ptr<AssetBundle> MushafShippedPagesTest::assets;
std::unique_ptr<QTemporaryDir> MushafShippedPagesTest::packFolder;
std::shared_ptr<ContentPackService> MushafShippedPagesTest::pack;

// In the continuous list a jump, backward as well as forward, lands on the
// page asked for: that page fills the screen, and the page label, the title
// and "Mark page read and go next" all name it.
TEST_F(MushafShippedPagesTest, AJumpInTheContinuousListNamesThePageItLandsOn)
{
    preferences.setInt(QStringLiteral("mushaf_read_mode"), 0);
    openMushaf(300);
    ASSERT_TRUE(QTest::qWaitFor([this] { return pageAtTop() == 300; }));
    // Backward after forward, as a reader goes; each jump after the mark
    // before it has moved on by a page.
    for (const int to : {310, 305, 604, 589, 585, 520, 530}) {
        SCOPED_TRACE(to);
        model()->goToPage(to);
        EXPECT_TRUE(QTest::qWaitFor([this, to] { return pageAtTop() == to; }));
        EXPECT_TRUE(waitForStillFrame(harness.window()).still);
        EXPECT_EQ(pageAtTop(), to);
        EXPECT_EQ(model()->currentPage(), to);
        EXPECT_EQ(text(QStringLiteral("mushafPageLabel")), QStringLiteral("Page %1 of 604").arg(to));
        EXPECT_EQ(item(QStringLiteral("mushafPagePill"))->property("label").toString(),
                  QStringLiteral("Page %1 / 604").arg(to));
        const QList<Surah> surahs = runTask(repository->fetchSurahList());
        EXPECT_EQ(model()->title(), MushafRules::surahForPage(surahs, to)->name);
        if (to == 604)
            continue;

        const QStringList before = ayahsReadToday();
        model()->markPage(true);
        EXPECT_TRUE(QTest::qWaitFor([this, to] { return model()->currentPage() == to + 1; }));
        EXPECT_TRUE(QTest::qWaitFor([this, to] { return pageAtTop() == to + 1; }));
        const QStringList expected = MushafRules::versesEndingOn(runTask(repository->fetchPage(to)), to);
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(ayahsReadToday().mid(before.size()), expected);
    }
}

// A finger drawn straight up (negative) or down the window from a point, in
// steps as a hand moves, then lifted where it stopped.
void swipeBy(QQuickWindow *window, QPoint from, int dy)
{
    static QPointingDevice *finger = QTest::createTouchDevice();
    QTest::touchEvent(window, finger).press(0, from);
    constexpr int kSteps = 12;
    for (int step = 1; step <= kSteps; ++step) {
        QTest::qWait(16);
        QTest::touchEvent(window, finger).move(0, from + QPoint(0, dy * step / kSteps));
    }
    QTest::qWait(16);
    QTest::touchEvent(window, finger).release(0, from + QPoint(0, dy));
}

// In the vertical pager a page taller than the pager scrolls under the
// finger to its last line; a swipe on past that end brings the next page,
// one on past its start the page before. A page that fits turns at once.
TEST_F(MushafShippedPagesTest, TheVerticalPagerScrollsATallPageThenTurns)
{
    resizeTo(QSize(360, 640));
    preferences.setInt(QStringLiteral("mushaf_read_mode"), 1);
    openMushaf(42);
    QQuickItem *pager = item(QStringLiteral("mushafPager"));
    ASSERT_TRUE(pager);
    ASSERT_EQ(pager->property("orientation").toInt(), Qt::Vertical);
    const auto scrollerOf = [this](int page) {
        QQuickItem *holder = item(QStringLiteral("mushafPagerPage") + QString::number(page));
        return holder ? QuickViewHarness::itemBelow(holder, QStringLiteral("mushafPageScroll")) : nullptr;
    };
    QQuickItem *scroller = scrollerOf(42);
    ASSERT_TRUE(scroller);
    const double reach = scroller->property("contentHeight").toDouble() - scroller->height();
    ASSERT_GT(reach, 20) << "page 42 is taller than the pager on this phone";
    const QPoint middle = pager->mapToScene(QPointF(pager->width() / 2, pager->height() / 2)).toPoint();
    const int stroke = int(pager->height() / 2);

    // Up: the page scrolls and stays; at its end it holds its last line.
    for (int swipe = 0; swipe < 8 && scroller->property("contentY").toDouble() < reach - 0.5; ++swipe) {
        swipeBy(harness.window(), middle, -stroke);
        EXPECT_TRUE(QTest::qWaitFor([scroller] { return !scroller->property("moving").toBool(); }));
        EXPECT_EQ(model()->currentPage(), 42);
    }
    EXPECT_NEAR(scroller->property("contentY").toDouble(), reach, 0.5);
    EXPECT_TRUE(waitForStillFrame(harness.window()).still);
    harness.saveThemeShots(QStringLiteral("mushaf-vertical-tall-end"), [this](bool dark) {
        providers.themeProvider()->setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light);
    });

    // On past the end: the next page.
    swipeBy(harness.window(), middle, -stroke);
    EXPECT_TRUE(QTest::qWaitFor([this] { return model()->currentPage() == 43; }));
    EXPECT_TRUE(QTest::qWaitFor([pager] { return !pager->property("moving").toBool(); }));
    EXPECT_EQ(pager->property("currentIndex").toInt(), 42);
    EXPECT_TRUE(waitForStillFrame(harness.window()).still);
    QQuickItem *next = scrollerOf(43);
    ASSERT_TRUE(next);
    EXPECT_NEAR(next->property("contentY").toDouble(), 0, 0.5) << "the next page shows from its top";

    // Down from the top of that page: back to page 42.
    swipeBy(harness.window(), middle, stroke);
    EXPECT_TRUE(QTest::qWaitFor([this] { return model()->currentPage() == 42; }));
    EXPECT_TRUE(QTest::qWaitFor([pager] { return !pager->property("moving").toBool(); }));
    EXPECT_EQ(pager->property("currentIndex").toInt(), 41);
}

// Every item named so below the item, in the order they are met.
QList<QQuickItem *> namedBelow(QQuickItem *item, const QString &name)
{
    QList<QQuickItem *> found;
    for (QQuickItem *child : item->childItems()) {
        if (child->objectName() == name)
            found << child;
        found << namedBelow(child, name);
    }
    return found;
}

// How a page's lines are drawn: the size of their glyphs and their widths
// as the frame shows them (a line shrunk to its slot shows smaller glyphs).
struct DrawnLines {
    double column = 0;
    double smallestGlyph = 1e9;
    double largestGlyph = 0;
    double widest = 0;
    double tallestOverSlot = 0;
};

DrawnLines drawnLines(QQuickItem *page)
{
    DrawnLines drawn;
    QQuickItem *content = QuickViewHarness::itemBelow(page, QStringLiteral("mushafTextLines"));
    drawn.column = content ? content->width() : 0;
    for (QQuickItem *line : namedBelow(page, QStringLiteral("mushafWordLine"))) {
        const QList<QQuickItem *> words = namedBelow(line, QStringLiteral("mushafWord"));
        if (words.isEmpty())
            continue;
        const double glyph = words.first()->property("font").value<QFont>().pixelSize() * line->scale();
        drawn.smallestGlyph = std::min(drawn.smallestGlyph, glyph);
        drawn.largestGlyph = std::max(drawn.largestGlyph, glyph);
        drawn.widest = std::max(drawn.widest, line->implicitWidth() * line->scale());
        drawn.tallestOverSlot =
            std::max(drawn.tallestOverSlot, line->implicitHeight() / line->parentItem()->height());
    }
    return drawn;
}

// On a small and a common phone, with the bars shown, the pager sets each
// page at the size its widest line allows: that line spans the column (to a
// whole pixel size), every
// line's glyphs are of that one size, each slot holds a whole line of the
// face, and a page taller than the pager scrolls to its last line. The
// continuous list sets each page at one size too.
TEST_F(MushafShippedPagesTest, EachPageStandsAtTheSizeItsWidthAllows)
{
    for (const QSize size : {QSize(360, 640), QSize(390, 844)}) {
        resizeTo(size);
        for (const int mode : {2, 0}) {
            preferences.setInt(QStringLiteral("mushaf_read_mode"), mode);
            for (const int number : {3, 42, 313, 589}) {
                SCOPED_TRACE(std::to_string(size.width()) + (mode == 2 ? " pager, page " : " list, page ") +
                             std::to_string(number));
                openMushaf(number);
                QQuickItem *page =
                    item((mode == 2 ? QStringLiteral("mushafPagerPage") : QStringLiteral("mushafListPage")) +
                         QString::number(number));
                ASSERT_TRUE(page);
                const DrawnLines drawn = drawnLines(page);
                std::cout << size.width() << "x" << size.height() << (mode == 2 ? " pager" : " list")
                          << " page " << number << ": glyphs " << drawn.smallestGlyph << ".." << drawn.largestGlyph
                          << " px, widest line " << drawn.widest << " of " << drawn.column << " px, page "
                          << page->width() << "x" << page->height() << " px\n";
                EXPECT_NEAR(drawn.smallestGlyph, drawn.largestGlyph, 0.01) << "one size per page";
                EXPECT_LE(drawn.widest, drawn.column + 0.5);
                // Text sizes are whole pixels: a pixel more would not fit.
                EXPECT_GE(drawn.widest, drawn.column * drawn.largestGlyph / (drawn.largestGlyph + 1))
                    << "the widest line spans the column";
                EXPECT_LE(drawn.tallestOverSlot, 1.0 + 1e-6) << "a slot holds a whole line";
                EXPECT_GE(drawn.smallestGlyph, 12.0);
                if (mode != 2)
                    continue;
                QQuickItem *scroller = QuickViewHarness::itemBelow(page, QStringLiteral("mushafPageScroll"));
                ASSERT_TRUE(scroller);
                const double reach = scroller->property("contentHeight").toDouble() - scroller->height();
                EXPECT_EQ(scroller->property("interactive").toBool(), reach > 0.5);
                if (reach > 0.5) {
                    scroller->setProperty("contentY", reach);
                    QList<QQuickItem *> lines = namedBelow(page, QStringLiteral("mushafWordLine"));
                    std::sort(lines.begin(), lines.end(), [](QQuickItem *a, QQuickItem *b) {
                        return a->parentItem()->y() < b->parentItem()->y();
                    });
                    const QRectF last = lines.last()->mapRectToItem(scroller, lines.last()->boundingRect());
                    EXPECT_LE(last.bottom(), scroller->height() + 0.5) << "the last line scrolls into view";
                }
                harness.saveThemeShots(QStringLiteral("mushaf-shipped-%1-%2-%3")
                                           .arg(mode == 2 ? QStringLiteral("pager") : QStringLiteral("list"))
                                           .arg(number)
                                           .arg(size.width()),
                                       [this](bool dark) {
                                           providers.themeProvider()->setThemeMode(dark ? ThemeProvider::Dark
                                                                                         : ThemeProvider::Light);
                                       });
            }
        }
    }
}

} // namespace
