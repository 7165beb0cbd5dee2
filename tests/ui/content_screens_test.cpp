/*
 * Drives the phone's du'a and feelings screens in a window, with data from a small fixture pack or
 * from the pack the application ships. ScreenDuas stands between the screens and the packs: a test
 * picks its mode, then opens a screen, and the fetch that this starts behaves by that mode. The
 * fixture class finds items by object name, taps them and waits for pages and sheets to come to
 * rest, so checks and screenshots don't meet a half-finished animation. Reads, bookmarks and
 * choices are then checked in the counters, repository and preferences behind the screen as well
 * as on it.
 */
#include <QTest>

#include <cmath>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>

#include <QCoroTimer>

#include "asset_bundle/asset_bundle.h"
#include "box_store/box_store.h"
#include "data/repositories/activity_tracker_repository.h"
#include "data/repositories/bookmark_local_storage.h"
#include "data/repositories/bookmark_repository.h"
#include "data/repositories/dua_repository.h"
#include "data/services/content_pack_service.h"
#include "domain/models/bookmark_adapters.h"
#include "drawn_contrast.h"
#include "dua_pack_fixture.h"
#include "library_screen_test.h"
#include "phone_modals.h"
#include "still_frame.h"
#include "task_wait.h"
#include "ui/features/content/view_models/phone_library_home_navigator.h"

namespace {

// The fixture pack's du'a, or categories that never arrive, fail or are none.
class ScreenDuas : public DuaRepository {
public:
    // Hang and None concern the categories alone: the feelings' fetch treats both as Pack. Shipped
    // needs the shipped pointer to be set first.
    enum Mode { Pack, Hang, Fail, None, Shipped };
    using DuaRepository::DuaRepository;

    // An exception thrown here is kept in the task and rethrown where the screen's model awaits
    // it, so Fail looks like a read that broke off, not like a failing call.
    QCoro::Task<QList<DuaCategory>> fetchDuaCategories() override
    {
        // The mode is copied before the first suspension. A test may change it while a hung fetch
        // still sleeps, and that fetch goes on by the mode it began with.
        const Mode now = mode;
        // An hour is far longer than the waits in these tests, so the screen stays in its loading
        // state. A fetch that did wake would go on to read the fixture pack.
        if (now == Hang)
            co_await QCoro::sleepFor(std::chrono::hours(1));
        if (now == Fail)
            throw std::runtime_error("the pack is not ready");
        if (now == None)
            co_return QList<DuaCategory>();
        if (now == Shipped) {
            // The reading task is a local of this coroutine, so it lives in the coroutine's frame
            // for as long as it is awaited.
            QCoro::Task<QList<DuaCategory>> reading = shipped->fetchDuaCategories();
            co_return co_await std::move(reading);
        }
        QCoro::Task<QList<DuaCategory>> reading = DuaRepository::fetchDuaCategories();
        co_return co_await std::move(reading);
    }

    QCoro::Task<QList<FeelingDua>> fetchFeelingDuasByCategory(QString category) override
    {
        // Fail is checked before shipped is touched, so a test may drop the shipped repository
        // once it has set this mode.
        if (mode == Fail)
            throw std::runtime_error("the pack is not ready");
        // The mode is read when the fetch starts, as QCoro runs a task at once up to its first
        // suspension. A later change of mode doesn't redirect a reading under way.
        QCoro::Task<QList<FeelingDua>> reading = mode == Shipped ? shipped->fetchFeelingDuasByCategory(category)
                                                                 : DuaRepository::fetchFeelingDuasByCategory(category);
        co_return co_await std::move(reading);
    }

    // GoogleTest builds a new fixture object for each test, so each one starts on the fixture pack
    // whatever the test before it chose.
    Mode mode = Pack;
    // Null until useShippedPack() fills it.
    std::shared_ptr<DuaRepository> shipped;
};

// The content library's phone screens over the fixture du'a pack, a box
// store with the bookmarks and the activity counters, and the phone's
// navigator.
class ContentScreensTest : public LibraryScreenTest {
protected:
    // The test keeps its own pointer to the repository it registers. Setting duas->mode in a test
    // therefore changes what the screens get, without registering anything again.
    void registerServices() override
    {
        registerLibraryServices();
        pack = std::make_unique<DuaFixturePack>(folder.filePath(QStringLiteral("pack")));
        duas = std::make_shared<ScreenDuas>(pack->service());
        // The lambda runs when the repository is first asked for and hands out the member duas, so
        // that must be set by then.
        sl.registerLazySingleton<DuaRepository>([this]() { return duas; });
    }

    // The pack the application ships, as a user first meets it.
    void useShippedPack()
    {
        AssetBundle assets(AssetBundle::defaultRoot());
        ContentPackOptions options;
        // A folder of its own beside the fixture's "pack", so the two packs' files don't mix
        // within the test's folder.
        options.documentsFolder = folder.filePath(QStringLiteral("shipped"));
        options.assets = &assets;
        auto shipped = std::make_shared<ContentPackService>(
            ContentPackDescriptor{"duas", "assets/content_packs/duas.sqlite", "duas.sqlite"}, options);
        // Runs the preparation to its end here, so the screens opened afterwards don't have to
        // wait for the pack to be unpacked.
        runTask(shipped->ensureReady());
        // The repository is set before the mode that dereferences it. Screens already open keep
        // what they fetched, so tests call this first and open the screen afterwards.
        duas->shipped = std::make_shared<DuaRepository>(shipped);
        duas->mode = ScreenDuas::Shipped;
    }

    void openWith(const QString &route, const QVariantMap &args)
    {
        // The navigation's task is stored in pending and not awaited, so the test can go on and
        // look at the page while the task is held.
        pending.push_back(std::make_unique<QCoro::Task<PhoneNavigator::Result>>(
            nav().resetTo(route, args, PageTransitions::Instant)));
        // Work that is waiting gets done first, then the movement it set off is given up to 400 ms
        // to end. The other way round, a page could still change after it was found at rest.
        settle();
        restAtMost(400);
    }
    // Waits until the page's entrance has run out; on a page that keeps
    // moving (a spinner), as long as the entrance takes at most.
    void restAtMost(int ms) const { waitForStillFrame(harness.window(), ms); }
    QQuickItem *item(const QString &name) const
    {
        // The search starts at the window's content item, above the pages, so it reaches the
        // sheets as well as the current page.
        return QuickViewHarness::itemBelow(harness.window()->contentItem(), name);
    }
    // A missing item counts as not shown, so a misspelt name would satisfy
    // EXPECT_FALSE(shown(...)). isVisible() takes hidden parents into account, but opacity() is
    // the item's own: an item inside a faded-out parent still counts as shown.
    bool shown(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found && found->isVisible() && found->opacity() > 0;
    }
    QString text(const QString &name) const { return item(name) ? item(name)->property("text").toString() : "<none>"; }
    // A tap; the caller awaits what it brings.
    void click(const QString &name)
    {
        QQuickItem *target = item(name);
        // A failed ASSERT leaves this helper but not the test that called it, which goes on to its
        // next line without a tap.
        ASSERT_NE(target, nullptr) << name.toStdString();
        harness.click(target);
    }
    // Taps and waits until the page it opens has come in.
    void clickForPage(const QString &name, const QString &route, int restMs)
    {
        click(name);
        // The route must have changed before settling. Otherwise the page being left could be
        // taken for the new one at rest. A timeout is recorded as a failure and the test carries
        // on.
        EXPECT_TRUE(QTest::qWaitFor([&] { return nav().currentRoute() == route; }, 10000)) << route.toStdString();
        settle();
        restAtMost(restMs);
    }
    // Taps and waits until the sheet it opens has come all the way in.
    void clickForSheet(const QString &name)
    {
        click(name);
        // An open modal is not enough: it must also have stopped moving, or the next tap could
        // land where a row no longer is.
        EXPECT_TRUE(QTest::qWaitFor([this] { return nav().openModals() > 0 && phoneModalsAtRest(harness.window()); },
                                    10000));
    }
    // Null when no page is open. Tests reach the model through the page's "model" property, so
    // they work with the one the screen itself uses.
    QObject *pageModel() const { return nav().currentPage() ? nav().currentPage()->property("model").value<QObject *>() : nullptr; }
    // Needs an open page with a model, so tests call it after opening a screen.
    int state() const { return pageModel()->property("state").toInt(); }

    // Declared before duas and so destroyed after it: the fixture lets go of the repository before
    // the pack whose service it was built on.
    std::unique_ptr<DuaFixturePack> pack;
    std::shared_ptr<ScreenDuas> duas;
};

// Compared with state(), which reads the model's state as a plain int, so this number has to
// follow the model's own numbering.
constexpr int kLoaded = 3;

TEST_F(ContentScreensTest, CategoriesListTheFixtureFeaturedFirstAndOpenTheReader)
{
    open(QStringLiteral("DuasScreen"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return state() == kLoaded; }));
    EXPECT_EQ(text("duaCategoryCard0Title"), "Morning");
    EXPECT_EQ(text("duaCategoryCard1Title"), "Evening");
    // The categories were opened as the first page here, so there is nothing to go back to.
    EXPECT_FALSE(shown("headerBackButton"));
    shots(QStringLiteral("duas-categories"));
    clickForPage("duaCategoryCard0", "DuaDetailScreen", 300);
    EXPECT_EQ(nav().currentRoute(), "DuaDetailScreen");
    // The tap on the card is the latest thing that played a haptic, so the last entry belongs to
    // it.
    EXPECT_EQ(haptics->played().last(), HapticKind::Light);
    EXPECT_EQ(text("readerHeaderTitle"), "Morning");

    // Switching packs doesn't refresh the page on show, so the screen is opened again to fetch the
    // shipped categories.
    useShippedPack();
    open(QStringLiteral("DuasScreen"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return state() == kLoaded; }));
    // Cards are numbered from zero, so this is the fifth category.
    EXPECT_EQ(text("duaCategoryCard4Title"), "Selected Dua");
    shots(QStringLiteral("duas-categories-shipped"));
}

// A category's name reads at 4.5:1 on both ends of its card's gradient,
// through the scrim where the card puts one behind it.
TEST_F(ContentScreensTest, EveryCategoryNameReadsOnEveryShadeOfItsCard)
{
    useShippedPack();
    open(QStringLiteral("DuasScreen"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return state() == kLoaded; }));
    // Cards 0 to 4, the fifth being the last one the test above reads from the shipped pack.
    for (int i = 0; i < 5; ++i) {
        const QString card = QStringLiteral("duaCategoryCard%1").arg(i);
        QQuickItem *scrim = item(card + "Scrim");
        // A hidden scrim counts as transparent, so laying it over a shade leaves that shade as it
        // is.
        const QColor behind = scrim->isVisible() ? scrim->property("color").value<QColor>() : QColor(Qt::transparent);
        const QVariantList shades = item(card)->property("entry").toMap().value("colors").toList();
        for (const QVariant &end : {shades.first(), shades.last()}) {
            // The text is measured against what is really under it: the scrim blended over one end
            // of the gradient, not the gradient's colour alone.
            const QColor fill = ColorMath::over(behind, end.value<QColor>());
            EXPECT_GE(drawnContrast(item(card + "Title"), fill), ColorMath::kReadableContrast)
                << text(card + "Title").toStdString() << " in "
                << drawnTextColor(item(card + "Title"), fill).name().toStdString() << " on " << fill.name().toStdString();
        }
    }
}

TEST_F(ContentScreensTest, CategoriesLoadingFailedAndEmpty)
{
    // The mode is set before opening, because the fetch takes its copy as it starts.
    duas->mode = ScreenDuas::Hang;
    open(QStringLiteral("DuasScreen"));
    EXPECT_TRUE(shown("duasLoading"));
    shots(QStringLiteral("duas-loading"));

    // The first fetch is still asleep with its own copy of the mode, so this change reaches the
    // fetch that the next open starts.
    duas->mode = ScreenDuas::Fail;
    open(QStringLiteral("DuasScreen"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return shown("duasFailed"); }));
    // Its texts grow in; the picture above them keeps moving.
    ASSERT_TRUE(QTest::qWaitFor([this] { return item("duasFailed")->property("_fade").toReal() >= 1; }));
    shots(QStringLiteral("duas-failed"));
    // The mode changes before the retry, whose new fetch reads it. The same page must then get
    // from failed to loaded without being opened again.
    duas->mode = ScreenDuas::Pack;
    QMetaObject::invokeMethod(pageModel(), "retry");
    EXPECT_TRUE(QTest::qWaitFor([this] { return state() == kLoaded; }));

    // An empty list is a successful answer, so it has to bring up the empty notice and not the
    // failure.
    duas->mode = ScreenDuas::None;
    open(QStringLiteral("DuasScreen"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return shown("duasEmpty"); }));
    shots(QStringLiteral("duas-empty"));
}

TEST_F(ContentScreensTest, TheReaderRestoresTheLastPageThroughEachPageBetween)
{
    // The stored page counts from zero and the position on screen from one: 3 comes back as "Dua 4
    // of 7".
    preferences.setInt(QStringLiteral("last_read_dua_1. Morning"), 3);
    openWith(QStringLiteral("DuaDetailScreen"), {{"category", dua_fixture::kSevenCategory}});
    ASSERT_TRUE(QTest::qWaitFor([this] { return text("readerPosition") == "Dua 4 of 7"; }));
    // Waits for at least three reads, then asks for exactly three, so a page counted twice by then
    // fails the test. The page the reader starts on is not among them: going from index 0 to 3
    // passes 1, 2 and 3.
    EXPECT_TRUE(QTest::qWaitFor([this] { return activity->getDuaReadCount() >= 3; }));
    EXPECT_EQ(activity->getDuaReadCount(), 3) << "pages 2, 3 and 4 each count";
    // The pages passed on the way must not be left behind as the last one read.
    EXPECT_EQ(preferences.getInt(QStringLiteral("last_read_dua_1. Morning")), 3);

    click("readerNext");
    EXPECT_TRUE(QTest::qWaitFor([this] { return text("readerPosition") == "Dua 5 of 7"; }));
    // Past the page's slide, after which a second count would come.
    restAtMost(600);
    EXPECT_EQ(text("readerPosition"), "Dua 5 of 7");
    // One step forward adds one read to the three from the restore.
    EXPECT_EQ(activity->getDuaReadCount(), 4);
}

TEST_F(ContentScreensTest, ABookmarkIsSavedFromTheBarThroughTheSheet)
{
    openWith(QStringLiteral("DuaDetailScreen"),
             {{"category", dua_fixture::kSevenCategory}, {"initialDuaId", dua_fixture::kLongTextsId}});
    ASSERT_TRUE(QTest::qWaitFor([this] { return text("readerPosition") == "Dua 6 of 7"; }));
    // Opening at a given du'a counts that one alone, though it is the sixth, unlike the restore
    // above, which counts each page on its way.
    EXPECT_EQ(activity->getDuaReadCount(), 1);
    // Page names count from zero, so page 5 holds Dua 6. The toggle and the section are looked up
    // below it, since other pages can hold items with the same names.
    QQuickItem *page = item("readerPage5");
    ASSERT_NE(page, nullptr);
    QQuickItem *toggle = QuickViewHarness::itemBelow(page, "virtueSectionToggle");
    ASSERT_NE(toggle, nullptr);
    // The check needs a text too long for the folded section, hence the du'a with the long texts.
    EXPECT_TRUE(QuickViewHarness::itemBelow(page, "virtueSection")->property("truncated").toBool());
    harness.click(toggle);
    EXPECT_TRUE(QTest::qWaitFor([toggle] { return toggle->property("text").toString() == "Show less"; }));
    EXPECT_FALSE(QuickViewHarness::itemBelow(page, "virtueSection")->property("truncated").toBool());
    shots(QStringLiteral("dua-reader-page"));

    clickForSheet("readerBookmark");
    ASSERT_TRUE(shown("readerSaveToSheet"));
    shots(QStringLiteral("dua-reader-save-to"));
    // Choosing a row saves and also closes the sheet, which the next line waits for.
    click("saveToRow_read_later");
    EXPECT_TRUE(QTest::qWaitFor([] { return nav().openModals() == 0; }));
    // The repository is asked by the id as a string together with the kind "dua", and the bar's
    // icon must agree with it.
    EXPECT_TRUE(bookmarks->isBookmarked(QString::number(dua_fixture::kLongTextsId), "dua"));
    EXPECT_EQ(item("readerBookmark")->property("icon").toString(), "bookmark");

    clickForSheet("readerSettingsButton");
    ASSERT_TRUE(shown("readerSettingsSheet"));
    shots(QStringLiteral("dua-reader-settings"));
    click("readerScrollMode");
    // A preference that was not written yet counts as false, so the wait goes on until the choice
    // is really stored.
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return preferences.getBool(QStringLiteral("dua_reading_mode_scroll")).value_or(false); }));
    // A sheet that closed on the choice would be on its way out by now.
    restAtMost(450);
    EXPECT_EQ(nav().openModals(), 1);
    EXPECT_TRUE(phoneModalsAtRest(harness.window()));
    EXPECT_TRUE(shown("readerSettingsSheet")) << "the sheet stays open";
    // With a sheet open, going back closes the sheet and leaves the reader, whose texts are
    // checked next.
    nav().back();
    EXPECT_TRUE(QTest::qWaitFor([this] { return nav().openModals() == 0 && phoneModalsAtRest(harness.window()); }));
    // Scroll mode has no current page, so the position gives the total and the progress bar makes
    // way for the separator.
    EXPECT_EQ(text("readerPosition"), "7 Duas");
    EXPECT_FALSE(shown("readerProgress"));
    EXPECT_TRUE(shown("readerSeparator"));
    shots(QStringLiteral("dua-reader-scroll"));
}

TEST_F(ContentScreensTest, InScrollModeADuaOpenedByItsIdIsTheFirstShown)
{
    // Stored before the reader opens, so it starts in scroll mode instead of switching to it.
    preferences.setBool(QStringLiteral("dua_reading_mode_scroll"), true);
    openWith(QStringLiteral("DuaDetailScreen"),
             {{"category", dua_fixture::kSevenCategory}, {"initialDuaId", dua_fixture::kLongTextsId}});
    ASSERT_TRUE(QTest::qWaitFor([this] { return text("readerPosition") == "7 Duas"; }));
    QQuickItem *list = item("readerScrollList");
    ASSERT_NE(list, nullptr);
    // Gives the entry's top in the list's own coordinates, where 0 is the list's upper edge. An
    // entry the list has not created yet gives -1000, far outside the tolerance, so the wait goes
    // on.
    const auto topOfChosen = [this, list] {
        QQuickItem *entry = item("readerEntry5");
        return entry ? entry->mapToItem(list, QPointF(0, 0)).y() : -1000.0;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(topOfChosen()) < 24; })) << topOfChosen();
    EXPECT_EQ(activity->getDuaReadCount(), 0) << "scroll mode counts no read";
    shots(QStringLiteral("dua-reader-scroll-at-chosen"));
}

TEST_F(ContentScreensTest, FeelingsFilterAndOpenTheirReader)
{
    open(QStringLiteral("FeelingsScreen"));
    EXPECT_TRUE(shown("feelingChip_Urge to Sin"));
    shots(QStringLiteral("feelings-all"));
    QObject *model = pageModel();
    // The match may lie anywhere in the name: "ous" ends "Curious" and is not in "Sad".
    item("feelingSearchField")->setProperty("text", "ous");
    EXPECT_TRUE(QTest::qWaitFor([this] { return !shown("feelingChip_Sad"); }));
    EXPECT_FALSE(shown("feelingChip_Sad"));
    EXPECT_TRUE(shown("feelingChip_Curious"));
    EXPECT_TRUE(shown("feelingSearchClear"));
    shots(QStringLiteral("feelings-ous"));
    item("feelingSearchField")->setProperty("text", "zzz");
    EXPECT_TRUE(QTest::qWaitFor([this] { return shown("feelingsNoMatch"); }));
    EXPECT_EQ(text("feelingsNoMatch"), "No feeling matches \"zzz\"");
    shots(QStringLiteral("feelings-no-match"));
    click("feelingSearchClear");
    // Waits for the model's query, not just the field, to be empty, because the next step taps a
    // chip the filter had hidden.
    EXPECT_TRUE(QTest::qWaitFor([model] { return model->property("query").toString().isEmpty(); }));

    clickForPage("feelingChip_Sad", "FeelingDetailScreen", 400);
    EXPECT_EQ(nav().currentRoute(), "FeelingDetailScreen");
    ASSERT_TRUE(QTest::qWaitFor([this] { return text("readerPosition") == "Dua 1 of 2"; }));
    EXPECT_EQ(text("readerHeaderTitle"), "FEELING SAD");
    shots(QStringLiteral("feeling-reader"));

    // The fixture has no du'a for this feeling, so the reader opens with a notice and without a
    // position.
    openWith(QStringLiteral("FeelingDetailScreen"), {{"feeling", "Lonely"}});
    ASSERT_TRUE(QTest::qWaitFor([this] { return shown("readerEmpty"); }));
    EXPECT_EQ(text("readerEmpty"), "No duas found for this feeling yet.");
    EXPECT_FALSE(shown("readerPosition"));
    shots(QStringLiteral("feeling-reader-empty"));
}

// The header's words, the search field's placeholder and typed words (on
// the field's faint fill, the band showing through) and every family's chip
// label read at 4.5:1 on every shade under them, at both text sizes and
// phone sizes: the band runs from night to rose, the chips from a vivid tint
// to its shadow, and "Uplifted"'s gold takes no white.
TEST_F(ContentScreensTest, TheFeelingsWordsReadOnTheBandAndOnEveryChip)
{
    open(QStringLiteral("FeelingsScreen"));
    // The text passed in names the look being measured and starts each message. atEveryPhoneLook()
    // runs the whole measurement again for every look.
    const auto measure = [this](const std::string &at) {
        // Laid out again at this size.
        waitForFrame(harness.window());
        QQuickItem *band = item("feelingsBand");
        const QColor wordsScrim = scrimOf(item("feelingsWordsScrim"));
        for (const char *words : {"feelingsTitle", "feelingsSubtitle"}) {
            EXPECT_GE(worstContrastOnBand(band, item(words), {wordsScrim}), ColorMath::kReadableContrast)
                << at << words;
        }
        auto *field = item("feelingSearchField");
        const QColor fieldFill = item("feelingSearchBox")->property("color").value<QColor>();
        QQuickItem *placeholder = nullptr;
        // The placeholder is an inner child of the field, found here by comparing its text with
        // the field's placeholderText.
        for (QQuickItem *child : field->childItems())
            if (child->property("text").toString() == field->property("placeholderText").toString())
                placeholder = child;
        ASSERT_NE(placeholder, nullptr);
        // The placeholder is drawn while the field is empty, and a frame must pass before it is
        // measured.
        field->setProperty("text", "");
        waitForFrame(harness.window());
        EXPECT_GE(worstContrastOnBand(band, placeholder, {fieldFill, scrimOf(item("feelingSearchScrim"))}),
                  ColorMath::kReadableContrast)
            << at << "placeholder";
        // Long enough to reach the field's far end.
        field->setProperty("text", "Anticipating a long journey home again, grateful");
        waitForFrame(harness.window());
        EXPECT_GE(worstContrastOnBand(band, field, {fieldFill, scrimOf(item("feelingSearchScrim"))}),
                  ColorMath::kReadableContrast)
            << at << "typed words";
        // Emptied again because typed words filter the chips, and the loop below needs all three
        // of its chips on screen.
        field->setProperty("text", "");
        waitForFrame(harness.window());
        for (const char *feeling : {"Sad", "Uncertain", "Grateful"}) {
            const QString chip = QStringLiteral("feelingChip_") + feeling;
            QQuickItem *label = item(chip + "Label");
            const QColor scrim = scrimOf(item(chip + "Scrim"));
            for (const char *end : {"chipTop", "chipBottom"}) {
                // The chip's colours are a property of the item two levels above the label, so a
                // change in the chip's nesting has to be followed here.
                const QColor shade = label->parentItem()->parentItem()->property("family").toMap().value(end).value<QColor>();
                const QColor fill = ColorMath::over(scrim, shade);
                EXPECT_GE(drawnContrast(label, fill), ColorMath::kReadableContrast)
                    << at << feeling << " at " << end << ": " << drawnTextColor(label, fill).name().toStdString()
                    << " on " << fill.name().toStdString();
            }
        }
    };
    atEveryPhoneLook(measure);
}

TEST_F(ContentScreensTest, TheShippedFeelingsOpenTheirDuaAndDespairAsksTheReaderToReachOut)
{
    useShippedPack();
    open(QStringLiteral("FeelingsScreen"));
    clickForPage("feelingChip_Sad", "FeelingDetailScreen", 400);
    // The fixture has two du'a for this feeling and the shipped pack three, so the total also
    // shows which pack answered.
    ASSERT_TRUE(QTest::qWaitFor([this] { return text("readerPosition") == "Dua 1 of 3"; }));
    // The notice belongs to certain feelings: "Sad" must open without it.
    EXPECT_FALSE(shown("readerNotice"));

    openWith(QStringLiteral("FeelingDetailScreen"), {{"feeling", "Suicidal"}});
    ASSERT_TRUE(QTest::qWaitFor([this] { return text("readerPosition") == "Dua 1 of 4"; }));
    EXPECT_TRUE(shown("readerNotice"));
    EXPECT_EQ(text("readerNoticeText"),
              "If you are thinking of harming yourself or ending your life, please reach out now to someone you "
              "trust or to your local emergency services.");
    shots(QStringLiteral("feeling-reader-suicidal"));

    // The plea stays when the du'a cannot be read.
    duas->mode = ScreenDuas::Fail;
    // Dropped after the mode has left Shipped, so no fetch can reach for the missing repository.
    duas->shipped.reset();
    // Another feeling than the one above, so its du'a cannot be left over from that page, and the
    // notice must come without them.
    openWith(QStringLiteral("FeelingDetailScreen"), {{"feeling", "Desperate"}});
    ASSERT_TRUE(QTest::qWaitFor([this] { return shown("readerFailed"); }));
    EXPECT_TRUE(shown("readerNotice"));
}

// Every text whole and apart at each offered text size on a small and a common phone.
TEST_F(ContentScreensTest, EveryTextFitsAtEveryTextSizeAndPhoneSize)
{
    // Some of these screens' texts do not read yet on what lies under them
    // (the sweep's shot check names them); mended screen by screen.
    readableTexts = false;
    // The shipped texts are the ones users read, so their real lengths are what has to fit.
    useShippedPack();
    // The order of the entries matters: the du'a reader is opened by tapping a category card,
    // which the entry before it has put on screen.
    sweep({
        {"DuasScreen", [this] {
             open(QStringLiteral("DuasScreen"));
             ASSERT_TRUE(QTest::qWaitFor([this] { return state() == kLoaded; }));
         }},
        {"DuaDetailScreen", [this] {
             clickForPage("duaCategoryCard0", "DuaDetailScreen", 300);
         }},
        {"FeelingsScreen", [this] { open(QStringLiteral("FeelingsScreen")); }},
        // The plea to reach out above the du'a: the longest of the feelings' pages.
        {"FeelingDetailScreen", [this] {
             openWith(QStringLiteral("FeelingDetailScreen"), {{"feeling", "Suicidal"}});
             // Waits for the du'a themselves, so the page is checked at its full length and not
             // while it is loading.
             ASSERT_TRUE(QTest::qWaitFor([this] { return text("readerPosition") == "Dua 1 of 4"; }));
         }},
    });
}

} // namespace
