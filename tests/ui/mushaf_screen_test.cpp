/*
 * Runs the whole mushaf screen in the phone's navigator and checks its pager, continuous list,
 * dialogs, sheets, player and landscape spread. openMushaf() pushes the screen over an opener page
 * and waits until its text stands still, after which a test taps, scrolls or calls the view model
 * and waits for the result. Results are read from the items, the model, the stored preferences and
 * the list of requests the server received. The read mode is a stored preference, so a test sets
 * it before opening the screen. Sound is simulated: the test itself reports duration and position
 * through the fake backend.
 */
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "data/repositories/quran/quran_reading_local_storage.h"
#include "data/repositories/quran/quran_reading_repository.h"
#include "data/repositories/quran/quran_repository.h"
#include "data/services/quran/quran_audio_player.h"
#include "drawn_contrast.h"
#include "data/services/quran/quran_font_loader.h"
#include "phone_modals.h"
#include "phone_screen_test.h"
#include "quran/fake_audio_backend.h"
#include "quran/quran_fixture_drawings.h"
#include "quran/quran_fixture_pack.h"
#include "quran/quran_fixture_server.h"
#include "still_frame.h"
#include "ui/core/kit_text_scale.h"
#include "data/services/quran/mushaf_page_drawings.h"
#include "ui/features/mushaf/view_models/mushaf_view_model.h"
#include "ui/features/quran/kit/quran_kit.h"
#include "ui/features/quran/view_models/quran_reading_view_model.h"
#include "paths/app_directories.h"
#include "utils/edition.h"
#include "utils/ordered_json.h"
#include "ui/core/app_fonts.h"

namespace {

using Host = QuranFixtureServer::Host;

// The mushaf over the fixture pack and hosts, a record of its own and a
// silent player, opened above a first page as the verse reader opens it.
class MushafScreenTest : public PhoneScreenTest {
protected:
    // The edition, the two kit singletons and the documents folder belong to the whole process, so
    // each change made here has its counterpart in TearDown. Answers and services have to be in
    // place before the screen is opened, as it asks for them from then on.
    void registerServices() override
    {
        setCurrentEdition(Edition::Phone);
        KitTextScale::instance().follow(providers.themeProvider());
        QuranKit::instance().follow(providers.themeProvider());
        m_documents = AppDirectories::documents();
        AppDirectories::setDocuments(folder.filePath(QStringLiteral("documents")));
        fixture.ready();
        // Two verses are timed, in milliseconds: 2:1 from 0 to 10000 and 2:5 from 40000 to 50000.
        // A reported position of 45000 therefore lies in 2:5, which the test of the player panel
        // relies on.
        server.setAnswer(Host::audioService,
                         QuranFixtureServer::timingsPath(7) + "?" + QuranFixtureServer::timingsQuery(2),
                         {200, QuranFixtureServer::audioFilesBody(
                                   QStringLiteral("https://audio.example/2.mp3"),
                                   R"([{"verse_key":"2:1","timestamp_from":0,"timestamp_to":10000,"segments":[]},)"
                                   R"({"verse_key":"2:5","timestamp_from":40000,"timestamp_to":50000,"segments":[[1,40000,50000]]}])")});
        // These hand out the fixture's own objects, so a test can look at the same repository and
        // reading record that the screen uses.
        sl.registerLazySingleton<QuranRepository>([this]() { return repository; });
        sl.registerLazySingleton<QuranFontLoader>([this]() { return fonts; });
        sl.registerLazySingleton<MushafPageDrawings>([this]() { return drawings; });
        sl.registerLazySingleton<QuranReadingRepository>([this]() { return reading; });
        // A factory, so each request builds a new player. All of them share the one fake backend,
        // through which the test can drive whichever player the screen holds.
        sl.registerFactory<QuranAudioPlayer>([this]() { return std::make_shared<QuranAudioPlayer>(backend); });
    }
    void TearDown() override
    {
        PhoneScreenTest::TearDown();
        // The screen was given a plain pointer to the session, so the session goes only after the
        // base class has torn down.
        session.reset();
        // The singletons outlive the fixture, so they must let go of its theme provider before the
        // providers are destroyed.
        QuranKit::instance().follow(nullptr);
        KitTextScale::instance().follow(nullptr);
        AppDirectories::setDocuments(m_documents);
        setCurrentEdition(Edition::Desktop);
    }

    // Opens the mushaf on a page numbered from 1 and returns once its text is visible and the
    // window is still. It may be called again within a test, and each call makes a new reading
    // session. It waits for the upright text lines, so tests of the landscape spread open the
    // screen first and turn it afterwards.
    void openMushaf(int page)
    {
        session = std::make_unique<QuranReadingViewModel>(QuranReadingViewModel::Dependencies{});
        open(QStringLiteral("MushafOpener"));
        // The session travels as a bare QObject pointer. The fixture keeps ownership and has to
        // hold it for as long as the screen is open.
        const QVariantMap args{{QStringLiteral("initialPage"), page},
                               {QStringLiteral("surahName"), QStringLiteral("Al-Baqarah")},
                               {QStringLiteral("readingModel"), QVariant::fromValue<QObject *>(session.get())}};
        // The push's task is stored instead of waited for, because the test has to go on while the
        // screen is open.
        pending.push_back(std::make_unique<QCoro::Task<PhoneNavigator::Result>>(
            nav().push(QStringLiteral("MushafScreen"), args, PageTransitions::Instant)));
        settle();
        // The surah list and the page's text are loaded separately, so both are waited for. The
        // model is checked for null first, as the page may not have one yet at the first polls.
        ASSERT_TRUE(QTest::qWaitFor([this] { return model() && !model()->surahs().isEmpty(); }));
        ASSERT_TRUE(QTest::qWaitFor([this] {
            QQuickItem *lines = item(QStringLiteral("mushafTextLines"));
            return lines && lines->isVisible();
        }));
        EXPECT_TRUE(waitForStillFrame(harness.window()).still);
    }
    // A tap in the middle of the pages, by mouse or by finger, as a user
    // gives it: pressed and let go where the views would take it.
    void tapPage(bool touch)
    {
        QQuickItem *area = item(QStringLiteral("mushafPageArea"));
        ASSERT_TRUE(area);
        // Events are sent in the window's coordinates, so the middle of the area is mapped from
        // the item to the scene.
        const QPoint at = area->mapToScene(QPointF(area->width() / 2, area->height() / 2)).toPoint();
        if (touch) {
            // Static, so that one touch device is registered for the process and used for every
            // tap.
            static QPointingDevice *finger = QTest::createTouchDevice();
            QTest::touchEvent(harness.window(), finger).press(0, at);
            // Each touch sequence is sent when its statement ends, so the press has been delivered
            // before the wait begins. The short pause makes it a press and a release with time
            // between them, as a finger gives.
            QTest::qWait(20);
            QTest::touchEvent(harness.window(), finger).release(0, at);
        } else {
            QTest::mouseClick(harness.window(), Qt::LeftButton, {}, at);
        }
        EXPECT_TRUE(waitForStillFrame(harness.window()).still);
    }
    // Read anew at each call, since it belongs to whichever page is current. It is null when there
    // is no page or the page has no mushaf model.
    MushafViewModel *model() const
    {
        QQuickItem *page = nav().currentPage();
        return page ? page->property("model").value<MushafViewModel *>() : nullptr;
    }
    // The top dialog or sheet, by the name the navigator gives its frame.
    QQuickItem *modal(const QString &name) const { return harness.find(name); }
    // Searches only below the named frame, so an item of the same name on the page behind is not
    // picked up. Gives null while the frame is not open.
    QQuickItem *inModal(const QString &frame, const QString &name) const
    {
        QQuickItem *holder = modal(frame);
        return holder ? QuickViewHarness::itemBelow(holder, name) : nullptr;
    }
    // Opens a bottom sheet unless dialog is true, and hands it the screen's own model, so a change
    // made in the sheet acts on the open mushaf. The task is kept for the same reason as the one
    // in openMushaf().
    void openModal(const QString &route, bool dialog = false)
    {
        const QVariantMap args{{QStringLiteral("model"), QVariant::fromValue<QObject *>(model())}};
        pending.push_back(std::make_unique<QCoro::Task<PhoneNavigator::Result>>(
            dialog ? nav().showDialog(route, args) : nav().showBottomSheet(route, args)));
        waitForModalIn();
    }
    // Waits until a dialog or sheet has come all the way in.
    void waitForModalIn() const
    {
        // The window also counts as at rest with no modal open, as closeModal() relies on, so the
        // number of open modals has to be checked as well.
        EXPECT_TRUE(QTest::qWaitFor([this] { return nav().openModals() > 0 && phoneModalsAtRest(harness.window()); }));
    }
    // Closes the top dialog or sheet and waits until it has gone.
    void closeModal() const
    {
        // Waits for the count to reach 0, so it suits a single open modal. With two open, the wait
        // would run out.
        nav().back();
        EXPECT_TRUE(QTest::qWaitFor([this] { return nav().openModals() == 0 && phoneModalsAtRest(harness.window()); }));
    }

    // The pack and the server stand before the repository, fonts and drawings because those are
    // built from them, and members are initialised in the order they are declared.
    InstalledQuranFixture fixture;
    QuranFixtureServer server;
    std::shared_ptr<QuranRepository> repository = std::make_shared<QuranRepository>(fixture.pack, server.sources());
    std::shared_ptr<QuranFontLoader> fonts = std::make_shared<QuranFontLoader>(server.sources(), AppFonts::quran());
    std::shared_ptr<MushafPageDrawings> drawings = std::make_shared<MushafPageDrawings>(server.sources());
    std::shared_ptr<QuranReadingRepository> reading =
        std::make_shared<QuranReadingRepository>(std::make_shared<QuranReadingLocalStorage>(), SystemClock::instance());
    // Shared between the test and the players, so that the test can report a duration or a
    // position as the sound system would.
    std::shared_ptr<FakeAudioBackend> backend = std::make_shared<FakeAudioBackend>();
    std::unique_ptr<QuranReadingViewModel> session;

private:
    QString m_documents;
};

TEST_F(MushafScreenTest, ThePagerRunsRightToLeftBetweenTheBars)
{
    openMushaf(2);
    EXPECT_EQ(item(QStringLiteral("mushafPagePill"))->property("label").toString(), QStringLiteral("Page 2 / 604"));
    EXPECT_EQ(text(QStringLiteral("mushafPageLabel")), QStringLiteral("Page 2 of 604"));
    EXPECT_EQ(text(QStringLiteral("mushafTodayLine")), QStringLiteral("TODAY · 0 OF 10 AYAHS"));
    EXPECT_EQ(text(QStringLiteral("mushafHint")), QStringLiteral("Tap the page to hide controls"));
    QQuickItem *pager = item(QStringLiteral("mushafPager"));
    ASSERT_TRUE(pager && pager->isVisible());
    EXPECT_EQ(pager->property("orientation").toInt(), Qt::Horizontal);
    EXPECT_EQ(pager->property("layoutDirection").toInt(), Qt::RightToLeft);
    // The pager counts from 0 and pages count from 1, so page 2 is index 1 and, further down, page
    // 12 is index 11.
    EXPECT_EQ(pager->property("currentIndex").toInt(), 1);
    EXPECT_TRUE(item(QStringLiteral("mushafPreviousPage"))->property("hasAction").toBool());
    shots(QStringLiteral("mushaf-pager"));

    // The first tap hides the bars and the second brings them back. They have to be back before
    // the jump dialog is opened over them for its shots.
    tapPage(false);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !shown(QStringLiteral("mushafHeader")); }));
    EXPECT_FALSE(shown(QStringLiteral("mushafMiniPlayer")));
    shots(QStringLiteral("mushaf-bars-hidden"));
    tapPage(false);
    EXPECT_TRUE(QTest::qWaitFor([this] { return shown(QStringLiteral("mushafHeader")); }));

    model()->jumpToPage();
    waitForModalIn();
    QQuickItem *field = inModal(QStringLiteral("MushafJumpDialog"), QStringLiteral("mushafJumpField"));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("2"));
    harness.saveThemeShots(QStringLiteral("mushaf-jump-dialog"), [this](bool dark) {
        providers.themeProvider()->setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light);
    });
    // 0 and 605 lie just outside the valid range of 1 to 604, and the last entry is no number at
    // all. Each must leave the dialog open and the page unchanged.
    for (const QString &typed : {QStringLiteral("0"), QStringLiteral("605"), QStringLiteral("page")}) {
        field->setProperty("text", typed);
        harness.click(inModal(QStringLiteral("MushafJumpDialog"), QStringLiteral("mushafJumpGo")));
        // A page it took would close the dialog at once: a fixed short while
        // proves it stays.
        QTest::qWait(50);
        EXPECT_EQ(nav().openModals(), 1) << typed.toStdString();
    }
    field->setProperty("text", QStringLiteral("12"));
    harness.click(inModal(QStringLiteral("MushafJumpDialog"), QStringLiteral("mushafJumpGo")));
    EXPECT_TRUE(QTest::qWaitFor([this] { return model()->currentPage() == 12; }));
    EXPECT_EQ(nav().openModals(), 0);

    model()->jumpToPage();
    waitForModalIn();
    // 30 is a valid page, so only the Cancel button keeps the mushaf from going there.
    inModal(QStringLiteral("MushafJumpDialog"), QStringLiteral("mushafJumpField"))->setProperty("text", "30");
    harness.click(inModal(QStringLiteral("MushafJumpDialog"), QStringLiteral("mushafJumpCancel")));
    EXPECT_TRUE(QTest::qWaitFor([this] { return nav().openModals() == 0 && phoneModalsAtRest(harness.window()); }));
    EXPECT_EQ(model()->currentPage(), 12) << "Cancel changes nothing";
    EXPECT_EQ(item(QStringLiteral("mushafPager"))->property("currentIndex").toInt(), 11);

    nav().back();
    EXPECT_TRUE(QTest::qWaitFor([] { return nav().currentRoute() == QStringLiteral("MushafOpener"); }));
    // The stored page is the one jumped to, neither the 2 it opened on nor the cancelled 30, so
    // the next opening can resume from it.
    EXPECT_EQ(preferences.getInt(QStringLiteral("mushaf_last_page")), 12);
}

TEST_F(MushafScreenTest, OpeningThePagerFetchesOnlyThePagesAroundTheOneShown)
{
    // Page 1 has no pages before it, so the three on either side come down to pages 2 to 4 and no
    // number above 4 may appear.
    openMushaf(1);
    QSet<int> asked;
    for (const QuranFixtureServer::Request &request : server.requests()) {
        if (request.host != Host::pageFonts)
            continue;
        const QString file = request.target.section(u'/', -1);
        // Takes the page number out of the font's file name: in p12.ttf the dot is at index 3, so
        // two characters are read from index 1, giving 12.
        asked.insert(file.mid(1, file.indexOf(u'.') - 1).toInt());
    }
    EXPECT_TRUE(asked.contains(1));
    // The page and the three either side of it, no more.
    for (const int page : std::as_const(asked))
        EXPECT_LE(page, 4) << "page " << page << " of " << asked.size() << " asked for";
}

TEST_F(MushafScreenTest, TheContinuousListAsksForAnAyahToStartFrom)
{
    // Mode 0 is the continuous list. It is stored before opening, because the screen has to come
    // up in that mode.
    preferences.setInt(QStringLiteral("mushaf_read_mode"), 0);
    openMushaf(1);
    QQuickItem *list = item(QStringLiteral("mushafContinuousList"));
    ASSERT_TRUE(list && list->isVisible());
    // No ayah has been chosen, so starting the audio must bring up the prompt instead of guessing
    // where to begin.
    model()->toggleAudio();
    EXPECT_TRUE(QTest::qWaitFor([this] { return shown(QStringLiteral("mushafStartPrompt")); }));
    EXPECT_TRUE(waitForStillFrame(harness.window()).still);
    shots(QStringLiteral("mushaf-continuous-prompt"));
    harness.click(item(QStringLiteral("mushafStartPromptCancel")));
    EXPECT_TRUE(QTest::qWaitFor([this] { return !model()->showStartPrompt(); }));

    // Moves the list by its scroll offset, without a gesture. The model's page has to follow what
    // is now in view.
    list->setProperty("contentY", list->property("contentY").toReal() + 2000);
    EXPECT_TRUE(QTest::qWaitFor([this] { return model()->currentPage() > 1; }));
}

// The bars come and go by taps on the page itself, in the pager and in the
// continuous list, with a mouse and with a finger; a swipe is no tap.
TEST_F(MushafScreenTest, ATapOnThePageHidesAndShowsTheBars)
{
    // Mode 2 is the pager running from right to left and mode 0 the continuous list. The mushaf is
    // opened again for each, as the mode is set beforehand.
    for (const int mode : {2, 0}) {
        SCOPED_TRACE(mode);
        preferences.setInt(QStringLiteral("mushaf_read_mode"), mode);
        openMushaf(300);
        for (const bool touch : {false, true}) {
            SCOPED_TRACE(touch ? "touch" : "mouse");
            // Each round hides the bars and shows them again, so the finger's round starts from
            // the same state as the mouse's.
            tapPage(touch);
            EXPECT_TRUE(QTest::qWaitFor([this] { return !model()->barsVisible(); }));
            EXPECT_FALSE(shown(QStringLiteral("mushafHeader")));
            EXPECT_FALSE(shown(QStringLiteral("mushafMarkNext")));
            tapPage(touch);
            EXPECT_TRUE(QTest::qWaitFor([this] { return model()->barsVisible(); }));
            EXPECT_TRUE(shown(QStringLiteral("mushafHeader")));
        }
        EXPECT_EQ(model()->currentPage(), 300) << "a tap turns no page";
    }
}

// The page whose top stands at the top of the continuous list's viewport.
int pageAtTopOf(QQuickItem *list)
{
    QQuickItem *found = nullptr;
    // One pixel below the top edge, so the point lies inside a page and not on the border between
    // two.
    const qreal y = list->property("contentY").toReal() + 1;
    // The list's itemAt() is called by name because the class behind a QML ListView is not public.
    // It takes content coordinates, which is why the scroll offset is part of y.
    QMetaObject::invokeMethod(list, "itemAt", Q_RETURN_ARG(QQuickItem *, found), Q_ARG(qreal, 10), Q_ARG(qreal, y));
    // 0 is no page number, so a spot without a page never matches in the waits.
    return found ? found->property("page").toInt() : 0;
}

TEST_F(MushafScreenTest, TheContinuousListOpensOnItsPageAndMarksIt)
{
    preferences.setInt(QStringLiteral("mushaf_read_mode"), 0);
    openMushaf(300);
    QQuickItem *list = item(QStringLiteral("mushafContinuousList"));
    ASSERT_TRUE(list && list->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([list] { return pageAtTopOf(list) == 300; }));
    EXPECT_EQ(model()->currentPage(), 300);
    EXPECT_EQ(text(QStringLiteral("mushafPageLabel")), QStringLiteral("Page 300 of 604"));

    // Marking with true records the ayahs of page 300 as read and moves on to page 301. Both the
    // model and the list itself have to arrive there.
    model()->markPage(true);
    EXPECT_TRUE(QTest::qWaitFor([this] { return model()->currentPage() == 301; }));
    EXPECT_TRUE(QTest::qWaitFor([list] { return pageAtTopOf(list) == 301; }));
    EXPECT_EQ(text(QStringLiteral("mushafPageLabel")), QStringLiteral("Page 301 of 604"));
    const auto record = preferences.getString(QuranReadingLocalStorage::kProgressKey);
    ASSERT_TRUE(record.has_value());
    const QuranReadingProgress progress = QuranReadingProgress::fromJson(ordered_json::readObject(*record).value());
    QStringList expected;
    // Builds 18:54 to 18:61, the eight ayahs of page 300. The lists are compared in order, so the
    // record must hold each ayah once and in sequence.
    for (int ayah = 54; ayah <= 61; ++ayah)
        expected << QStringLiteral("18:%1").arg(ayah);
    EXPECT_EQ(progress.day(QDateTime::currentDateTime()).ayahs, expected);
}

// Upright, the pages are text: no drawing of the landscape spread is asked for.
TEST_F(MushafScreenTest, AnUprightMushafAsksForNoPageDrawings)
{
    openMushaf(2);
    // Whatever the pages shown ask for, they have asked once the screen is still.
    EXPECT_TRUE(waitForStillFrame(harness.window()).still);
    for (const QuranFixtureServer::Request &request : server.requests())
        EXPECT_NE(request.host, Host::pageDrawings) << request.target.toStdString();
}

TEST_F(MushafScreenTest, ThePanelAndTheSheets)
{
    openMushaf(2);
    model()->toggleAudio();
    ASSERT_TRUE(QTest::qWaitFor([this] { return model()->playing() && !model()->audioLoading(); }));
    // 70000 milliseconds are 1 minute and 10 seconds, which the panel has to show as 01:10.
    backend->reportDuration(70000);
    // The player goes on reporting where it is, as a playing one does, until
    // the ayah's timings have arrived and the chip follows.
    EXPECT_TRUE(QTest::qWaitFor([this] {
        backend->reportPosition(45000);
        return model()->ayahChip() == QStringLiteral("Ayah 5");
    }));

    openModal(QStringLiteral("MushafPlayerPanel"));
    QQuickItem *panel = modal(QStringLiteral("MushafPlayerPanel"));
    ASSERT_TRUE(panel);
    EXPECT_TRUE(QuickViewHarness::itemBelow(panel, QStringLiteral("mushafSlider"))->isVisible());
    EXPECT_EQ(QuickViewHarness::itemBelow(panel, QStringLiteral("mushafAyahChip"))->property("text").toString(),
              QStringLiteral("Ayah 5"));
    EXPECT_EQ(QuickViewHarness::itemBelow(panel, QStringLiteral("mushafDurationLabel"))->property("text").toString(),
              QStringLiteral("01:10"));
    harness.saveThemeShots(QStringLiteral("mushaf-player-panel"), [this](bool dark) {
        providers.themeProvider()->setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light);
    });
    closeModal();

    const QStringList sheets{QStringLiteral("MushafReciterSheet"), QStringLiteral("MushafSettingsSheet"),
                             QStringLiteral("MushafReadModeSheet")};
    for (const QString &sheet : sheets) {
        openModal(sheet);
        ASSERT_TRUE(modal(sheet)) << sheet.toStdString();
        // Cutting the first 6 letters drops "Mushaf" from the route, so MushafReciterSheet is
        // saved as mushaf-recitersheet.
        harness.saveThemeShots(QStringLiteral("mushaf-") + sheet.mid(6).toLower(), [this](bool dark) {
            providers.themeProvider()->setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light);
        });
        // The last sheet is left open here and closed just after the loop, so closeModal() runs
        // exactly once for each sheet.
        if (sheet != sheets.last())
            closeModal();
    }
    closeModal();
    // Mode 1 is the pager that turns vertically. The switch happens while the screen is open, and
    // the index checked below shows that it stays on page 2.
    model()->setReadMode(1);
    EXPECT_TRUE(QTest::qWaitFor([this] { return item(QStringLiteral("mushafPager")) != nullptr; }));
    EXPECT_TRUE(waitForStillFrame(harness.window()).still);
    EXPECT_EQ(item(QStringLiteral("mushafPager"))->property("orientation").toInt(), Qt::Vertical);
    EXPECT_EQ(item(QStringLiteral("mushafPager"))->property("currentIndex").toInt(), 1);
}

TEST_F(MushafScreenTest, TheSpreadShowsTwoDrawnPagesWithoutTabsOrPlayer)
{
    // The files are named with three digits, so page 1 is padded to 001.svg. Both pages of the
    // spread need an answer, as page 2 stands beside page 1.
    for (const int page : {1, 2})
        server.setAnswer(Host::pageDrawings,
                         QStringLiteral("/storage/v1/object/public/quran-pages-ligature/madani/%1.svg")
                             .arg(page, 3, 10, QLatin1Char('0')),
                         {200, quran_drawings::pageDrawing(page, 120, 4).toUtf8(), "image/svg+xml"});
    openMushaf(2);
    // The window and the root item are both given the turned size, so that the layout the screen
    // sees matches the window.
    harness.window()->resize(844, 390);
    harness.rootItem()->setSize(QSizeF(844, 390));
    EXPECT_TRUE(QTest::qWaitFor([this] { return model()->landscape(); }));
    EXPECT_TRUE(waitForStillFrame(harness.window()).still);
    EXPECT_TRUE(shown(QStringLiteral("mushafSpreadPage1")));
    EXPECT_TRUE(shown(QStringLiteral("mushafSpreadPage2")));
    EXPECT_FALSE(shown(QStringLiteral("mushafModeTabs")));
    EXPECT_FALSE(shown(QStringLiteral("mushafMiniPlayer")));
    EXPECT_FALSE(shown(QStringLiteral("mushafHint")));
    const QStringList files = harness.saveThemeShots(QStringLiteral("mushaf-spread"), [this](bool dark) {
        providers.themeProvider()->setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light);
    });
    // One file for each theme. The size of the first shows that the shot was taken of the turned
    // window.
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(QImage(files[0]).size(), QSize(844, 390));
}

// Offline, a page of the spread says so in the theme's own text colours:
// the spread stands on the theme's background, cream in the light theme.
TEST_F(MushafScreenTest, TheSpreadsOfflineMessageReadsOnEitherTheme)
{
    // The answers carry a status of 200, but the last flag makes the page see a lost connection,
    // so it must show the offline message and not a drawing.
    for (const int page : {1, 2})
        server.setAnswer(Host::pageDrawings,
                         QStringLiteral("/storage/v1/object/public/quran-pages-ligature/madani/%1.svg")
                             .arg(page, 3, 10, QLatin1Char('0')),
                         {200, quran_drawings::pageDrawing(page, 120, 4).toUtf8(), "image/svg+xml", 0, false, true});
    openMushaf(2);
    harness.window()->resize(844, 390);
    harness.rootItem()->setSize(QSizeF(844, 390));
    ASSERT_TRUE(QTest::qWaitFor([this] { return model()->landscape(); }));
    // Waits up to 10 seconds, longer than the default of 5, for the message to come up.
    ASSERT_TRUE(QTest::qWaitFor([this] {
        QQuickItem *message = item(QStringLiteral("mushafPageError"));
        return message && message->isVisible();
    }, 10000));
    EXPECT_TRUE(waitForStillFrame(harness.window()).still);
    QQuickItem *message = item(QStringLiteral("mushafPageError"));
    EXPECT_EQ(message->property("text").toString(),
              QStringLiteral("No internet connection. This page has not been downloaded yet."));
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        providers.themeProvider()->setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light);
        EXPECT_TRUE(waitForStillFrame(harness.window()).still);
        // Read after each change of theme, since the background the words stand on changes along
        // with their colour. The retry button is held to the same contrast as the message.
        const QColor background = providers.themeProvider()->colors().background;
        EXPECT_GE(drawnContrast(message, background), ColorMath::kReadableContrast);
        EXPECT_GE(drawnContrast(item(QStringLiteral("mushafPageRetry")), background), ColorMath::kReadableContrast);
    }
    harness.saveThemeShots(QStringLiteral("mushaf-spread-offline"), [this](bool dark) {
        providers.themeProvider()->setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light);
    });
}

// Every text whole and apart at each offered text size on a small and a common phone.
TEST_F(MushafScreenTest, ThePageChromeFitsEveryTextSizeAndPhoneSize)
{
    // The screen is passed as a function that opens it, so the sweep can bring it up itself.
    sweep({{"MushafScreen", [this] { openMushaf(2); }}});
}

} // namespace
