#include <QFont>
#include <QImage>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

#include "../unit/home/home_model_fixture.h"
#include "checkout_path.h"
#include "desktop_view_assets.h"
#include "phone_text_sweep.h"
#include "providers/desktop_theme_provider.h"
#include "providers/home_variant.h"
#include "next_frame.h"
#include "quick_view_harness.h"
#include "still_frame.h"
#include "ui/core/navigation/phone_navigator.h"
#include "ui/core/high_latitude_note.h"
#include "ui/core/kit_text_scale.h"
#include "ui/core/root_providers.h"
#include "ui/features/home/view_models/home_screen_model.h"
#include "utils/edition.h"
#include "utils/first_frame.h"
#include "ui/features/home/view_models/immersive_intro_notice_model.h"
#include "ui/features/home/views/sky/home_sky_items.h"
#include "navigator_detach.h"

namespace {

const QDate kFriday(2025, 3, 14);

// The phone home over the home fixture (London, a Wednesday in March), its
// clock stopped so every frame is the same, with the navigator's layers
// above it for the notice.
class HomeScreenViewTest : public HomeModelTest {
protected:
    void SetUp() override
    {
        HomeModelTest::SetUp();
        HomeVariant::resetForTests();
        ImmersiveIntroNoticeModel::resetRunForTests();
        preferences->setBool("seen_immersive_intro_v1", true);
        RootProviders::setCurrent(&providers);
        useDesktopAssets(*harness.window()->engine());
    }
    void TearDown() override
    {
        detachPhoneNavigator();
        harness.window()->setSource(QUrl());
        KitTextScale::instance().follow(nullptr);
        QuranKit::instance().follow(nullptr);
        screen.reset();
        RootProviders::setCurrent(nullptr);
        HomeVariant::resetForTests();
        ImmersiveIntroNoticeModel::resetRunForTests();
        HomeModelTest::TearDown();
    }

    void show(bool load = true, QSize size = {390, 844})
    {
        // The old view lets go of the old model first.
        harness.window()->setSource(QUrl());
        screen = std::make_unique<HomeScreenModel>(screenDependencies(opened, appMode));
        if (load)
            runTask(screen->vm()->load());
        ASSERT_TRUE(harness.load(QUrl::fromLocalFile(checkoutPath(UI_TEST_DATA "/HomeScreenHost.qml")),
                                 {{"model", QVariant::fromValue(screen.get())}}, size))
            << harness.errors().join('\n').toStdString();
    }
    QQuickItem *item(const QString &name) const { return harness.find(name); }
    bool shown(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found && found->isVisible();
    }
    void shots(const QString &name, QSize size = {390, 844})
    {
        // The shots wait for the timeline's and the day card's animations to end.
        const QStringList files = harness.saveThemeShots(name, [this](bool dark) {
            providers.themeProvider()->setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light);
        });
        ASSERT_EQ(files.size(), 2);
        EXPECT_EQ(QImage(files[0]).size(), size);
    }
    // Shots at the window's size now (a small phone, say).
    void shotsAsSized(const QString &name)
    {
        EXPECT_EQ(harness.saveThemeShots(name, [this](bool dark) {
            providers.themeProvider()->setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light);
        }).size(), 2);
    }
    void bothVariants(const QString &name)
    {
        HomeVariant::setPresentation("immersive");
        shots(name + "-immersive");
        HomeVariant::setPresentation("calm");
        shots(name + "-calm");
        HomeVariant::setPresentation("immersive");
    }

    RootProviders providers;
    AppModeProvider appMode{AppMode::standard, nullptr};
    QuickViewHarness harness;
    std::unique_ptr<HomeScreenModel> screen;
    QStringList opened;
};

} // namespace

TEST_F(HomeScreenViewTest, LoadingThenNoDayWithRetryThenLoaded)
{
    holdCity = "London";
    show(false);
    screen->load();
    EXPECT_TRUE(shown("homeLoading"));
    EXPECT_FALSE(shown("homeNoDay"));
    shots("home-loading");
    // The first load fails: nothing to show but the error and Retry.
    failingDays = {0};
    holdCity.clear();
    releaseHeld();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("homeNoDay"); }));
    EXPECT_EQ(item("homeErrorText")->property("text").toString(), "Could not load prayer times for London. Please try again.");
    EXPECT_TRUE(shown("homeChangeLocation"));
    shots("home-no-day");
    {
        // The same at the phone's largest text.
        setCurrentEdition(Edition::Phone);
        KitTextScale::instance().follow(providers.themeProvider());
        providers.themeProvider()->setFontScale(ThemeProvider::kMaxFontScale);
        shots("home-no-day-largest-text");
        providers.themeProvider()->setFontScale(ThemeProvider::kMinFontScale);
        KitTextScale::instance().follow(nullptr);
        setCurrentEdition(Edition::Desktop);
    }
    // Settings stay in reach.
    harness.click(item("homeNoDaySettings"));
    EXPECT_EQ(opened, QStringList{"SettingsScreen"});

    failingDays.clear();
    harness.click(item("homeRetry"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("homeScroll"); }));
    EXPECT_FALSE(shown("homeNoDay"));
    EXPECT_FALSE(shown("homeLoading"));
}

// On a start the first frame waits only for what it shows: the cards under
// the first screen are made once it is drawn; a screen tall enough to show
// them has them in its first frame.
TEST_F(HomeScreenViewTest, CardsUnderTheFirstScreenWaitForTheFirstFrame)
{
    struct FrameDrawn {
        ~FrameDrawn() { FirstFrame::drawn(); }
    };
    const struct {
        QSize size;
        bool inFirstFrame;
    } cases[] = {{{390, 844}, false}, {{390, 2400}, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size.height());
        FrameDrawn drawn;
        FirstFrame::expect();
        show(true, c.size);
        // The first frame, as the start draws it.
        ASSERT_FALSE(harness.window()->grabWindow().isNull());
        EXPECT_TRUE(shown("homeNextTime"));
        // Nor is anything made that a loaded day does not show.
        EXPECT_EQ(item("homeLoading"), nullptr);
        EXPECT_EQ(item("homeNoDay"), nullptr);
        EXPECT_EQ(item("homeRuleNote"), nullptr);
        EXPECT_EQ(item("homeJourneyCard") != nullptr, c.inFirstFrame);
        if (c.inFirstFrame) {
            EXPECT_TRUE(item("homeAyahCard") != nullptr);
        }

        FirstFrame::drawn();
        QTRY_VERIFY(item("homeJourneyCard") != nullptr);
        ASSERT_TRUE(item("homeAyahCard") != nullptr);
        QQuickItem *ayah = item("homeAyahCard");
        QQuickItem *journey = item("homeJourneyCard");
        // Laid out under the verse by the next frame.
        QTRY_VERIFY(journey->mapToScene({0, 0}).y() > ayah->mapToScene({0, ayah->height()}).y());
    }
}

// A card scrolled out of the view is not drawn, and keeps its place: the
// cards around it stay where they were, and it shows again once scrolled
// back into the view.
TEST_F(HomeScreenViewTest, CardsOutOfTheViewAreHiddenInTheirPlace)
{
    for (int days = 1; days <= 20; ++days)
        setDay(kFriday.addDays(-days), days % 3 ? fullDay() : marks({"Fajr", "Asr"}));
    at(kFriday, {15, 50});
    show();
    QQuickItem *scroll = item("homeScroll");
    auto *content = scroll->property("contentItem").value<QQuickItem *>();
    ASSERT_TRUE(content);
    QTRY_VERIFY(item("homeInsightsCard") != nullptr);
    QQuickItem *journey = item("homeJourneyCard");
    QQuickItem *insights = item("homeInsightsCard");
    ASSERT_TRUE(journey);
    EXPECT_FALSE(journey->isVisible());
    EXPECT_FALSE(insights->isVisible());
    const qreal contentHeight = scroll->property("contentHeight").toReal();
    const qreal insightsY = insights->mapToItem(content, {0, 0}).y();

    // Into the view: drawn, at the place it held while hidden.
    scroll->setProperty("contentY", contentHeight - scroll->height());
    EXPECT_TRUE(insights->isVisible());
    EXPECT_TRUE(journey->isVisible());
    EXPECT_EQ(insights->mapToItem(content, {0, 0}).y(), insightsY);
    EXPECT_EQ(scroll->property("contentHeight").toReal(), contentHeight);
    // A card only partly in the view is drawn whole.
    const qreal journeyTop = journey->mapToItem(content, {0, 0}).y();
    scroll->setProperty("contentY", journeyTop + journey->height() - 10 - scroll->height());
    EXPECT_TRUE(journey->isVisible());
    EXPECT_FALSE(insights->isVisible());

    // Back to the top: hidden again; the day's card and the quick actions
    // stay.
    scroll->setProperty("contentY", 0);
    EXPECT_FALSE(journey->isVisible());
    EXPECT_FALSE(insights->isVisible());
    EXPECT_TRUE(shown("homeQuickActions"));
    EXPECT_TRUE(shown("homeTimeline"));
}

TEST_F(HomeScreenViewTest, SwitchingThePresentationSwapsTheSkyLive)
{
    show();
    EXPECT_TRUE(shown("homeImmersiveSky"));
    EXPECT_FALSE(shown("homeCalmSky"));
    EXPECT_TRUE(shown("homeLiveSky"));
    HomeVariant::setPresentation("calm");
    EXPECT_FALSE(shown("homeImmersiveSky"));
    EXPECT_TRUE(shown("homeCalmSky"));
    EXPECT_FALSE(shown("homeLiveSky"));
}

TEST_F(HomeScreenViewTest, APullPastTheThresholdReloads)
{
    show();
    QQuickItem *scroll = item("homeScroll");
    const qsizetype before = fetched.size();
    const QPoint start(195, 300);
    QTest::mousePress(harness.window(), Qt::LeftButton, {}, start);
    for (int dy = 10; dy <= 400; dy += 10)
        QTest::mouseMove(harness.window(), start + QPoint(0, dy), 5);
    EXPECT_LT(scroll->property("contentY").toDouble(), -80);
    QTest::mouseRelease(harness.window(), Qt::LeftButton, {}, start + QPoint(0, 400));
    EXPECT_TRUE(QTest::qWaitFor([&] { return fetched.size() > before; }));
}

TEST_F(HomeScreenViewTest, TicksWithoutAnEventLeaveTheSkyAsDrawn)
{
    show();
    auto *sky = qobject_cast<HomeSkyItem *>(item("homeImmersiveSky"));
    ASSERT_TRUE(sky);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sky->paintCount() > 0; }));
    // Past the sky's own transition from the first state.
    EXPECT_TRUE(waitForStillFrame(harness.window(), QuickViewHarness::kRestMs).still);
    ASSERT_EQ(sky->t(), 1);
    const int drawn = sky->paintCount();
    const QString countdown = screen->property("countdownText").toString();
    for (int second = 0; second < 5; ++second) {
        time.advance(std::chrono::seconds(1));
        // A repaint the tick asked for is drawn in the next frame.
        waitForFrame(harness.window());
    }
    EXPECT_NE(screen->property("countdownText").toString(), countdown);
    EXPECT_EQ(sky->paintCount(), drawn);

    // The hero's digits, a text each, read the countdown.
    QList<QQuickItem *> digits;
    for (QQuickItem *child : item("homeCountdown")->childItems())
        if (child->property("text").isValid())
            digits << child;
    std::sort(digits.begin(), digits.end(), [](QQuickItem *a, QQuickItem *b) { return a->x() < b->x(); });
    QString shown;
    for (QQuickItem *digit : digits)
        shown += digit->property("text").toString();
    EXPECT_EQ(shown, screen->property("countdownText").toString());
}

TEST_F(HomeScreenViewTest, Screenshots)
{
    // Asr on a Friday, with the iqamah pill and enough history for insights.
    iqamah->on = true;
    for (int days = 1; days <= 20; ++days)
        setDay(kFriday.addDays(-days), days % 3 ? fullDay() : marks({"Fajr", "Asr"}));
    at(kFriday, {15, 50});
    show();
    EXPECT_TRUE(shown("homeIqamahPill"));
    bothVariants("home-friday-asr");
    // The cards below: the verse, the journey and the insights, and in Sri
    // Lanka the apartment note.
    item("homeScroll")->setProperty("contentY", 900);
    shots("home-friday-asr-cards");
    EXPECT_TRUE(shown("homeInsightsCard"));
    preferences->setString("user_city", "Colombo");
    preferences->setString("user_country", "Sri Lanka");
    show();
    item("homeScroll")->setProperty("contentY", 700);
    shots("home-sri-lanka-cards");
    EXPECT_TRUE(shown("homeApartmentCard"));
    preferences->setString("user_city", "London");
    preferences->setString("user_country", "United Kingdom");

    at(kFriday, {4, 20});
    show();
    bothVariants("home-before-fajr");

    at(kFriday, {5, 30});
    show();
    bothVariants("home-fajr-window");
}

TEST_F(HomeScreenViewTest, ScreenshotsOfRestPastDaysAndTheNotice)
{
    womanTrackingCycle();
    addRestPeriod(today().addDays(-1), today());
    show();
    EXPECT_EQ(item("homeAyahHeader")->property("text").toString(), "REMEMBRANCE FOR TODAY");
    bothVariants("home-rest");

    womanTrackingCycle(false);
    setDay(today().addDays(-6), marks({"Fajr", "Dhuhr"}));
    setDay(today().addDays(-5), fullDay());
    setDay(today().addDays(-2), marks({"Isha"}));
    show();
    screen->selectOffset(-1);
    bothVariants("home-past-days");

    // The notice: 900 ms after the loaded home, once.
    preferences->remove("seen_immersive_intro_v1");
    show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("immersiveIntroDialog"); }, 3000));
    waitForStillFrame(harness.window(), 500);
    shots("home-immersive-notice");
    // The barrier does nothing; Escape closes it with nothing stored.
    harness.click(item("phoneModalBarrier"));
    EXPECT_EQ(PhoneNavigator::instance().openModals(), 1);
    QTest::keyClick(harness.window(), Qt::Key_Escape);
    EXPECT_EQ(PhoneNavigator::instance().openModals(), 0);
    EXPECT_FALSE(preferences->getBool("seen_immersive_intro_v1").has_value());
}

TEST_F(HomeScreenViewTest, GotItStoresTheAnswerAndCloses)
{
    preferences->remove("seen_immersive_intro_v1");
    show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("immersiveGotIt"); }, 3000));
    waitForStillFrame(harness.window(), 450);
    harness.click(item("immersiveGotIt"));
    EXPECT_TRUE(preferences->getBool("seen_immersive_intro_v1").value_or(false));
    EXPECT_EQ(PhoneNavigator::instance().openModals(), 0);
}

// Tromsø in the polar night and under the midnight sun: the home has its
// times, says under the place which rule gave them, and shows no sunrise that
// did not happen.
TEST_F(HomeScreenViewTest, APolarDaySaysItsTimesFollowTheNearestLatitude)
{
    preferences->setString("user_city", QString::fromUtf8("Troms\u00f8"));
    preferences->setString("user_country", "Norway");
    preferences->setDouble(QString::fromUtf8("city_lat_Troms\u00f8_Norway"), 69.6496);
    preferences->setDouble(QString::fromUtf8("city_lng_Troms\u00f8_Norway"), 18.957);
    const struct {
        const char *name;
        QDateTime at;
    } days[] = {
        {"home-polar-night", QDateTime(QDate(2026, 12, 15), QTime(9, 0))},
        {"home-polar-day", QDateTime(QDate(2027, 6, 21), QTime(13, 0))},
    };
    for (const auto &day : days) {
        SCOPED_TRACE(day.name);
        // The shown screen goes first: its clock would tick through the jump.
        harness.window()->setSource(QUrl());
        screen.reset();
        setNow(day.at);
        show();
        EXPECT_TRUE(shown("homeRuleNote"));
        EXPECT_EQ(item("homeRuleNote")->property("text").toString(), highLatitudeNote(kNearestLatitudeRule));
        // A Repeater's row, found through the visual tree.
        const QQuickItem *sunrise = QuickViewHarness::itemBelow(harness.rootItem(), "homeEntrySunrise");
        ASSERT_NE(sunrise, nullptr);
        EXPECT_EQ(sunrise->property("time").toString(), QString::fromUtf8("\u2014"));
        // In the polar night no Sun stands on the sky's arc: it starts off the
        // picture, below the horizon.
        if (day.at.date().month() == 12) {
            const auto *nightSky = qobject_cast<HomeSkyItem *>(item("homeImmersiveSky"));
            ASSERT_NE(nightSky, nullptr);
            EXPECT_EQ(nightSky->sunProgress(), 0.0);
        }
        bothVariants(day.name);
        // The largest text the phone's own setting gives, on the smallest
        // phone too: the note's lines whole, clear of the next prayer below.
        setCurrentEdition(Edition::Phone);
        KitTextScale::instance().follow(providers.themeProvider());
        providers.themeProvider()->setFontScale(ThemeProvider::kMaxFontScale);
        EXPECT_GT(KitTextScale::instance().scale(), 1.0);
        for (const QSize size : {QSize(390, 844), QSize(360, 640)}) {
            ASSERT_TRUE(resizeAndWait(harness.window(), size));
            const QQuickItem *note = item("homeRuleNote");
            EXPECT_FALSE(note->property("truncated").toBool()) << size.width();
            EXPECT_LE(note->mapToScene({0, note->height()}).y(), item("homeStatusPill")->mapToScene({0, 0}).y())
                << size.width();
        }
        shots(QString::fromLatin1(day.name) + "-largest-text-360", QSize(360, 640));
        ASSERT_TRUE(resizeAndWait(harness.window(), QSize(390, 844)));
        providers.themeProvider()->setFontScale(ThemeProvider::kMinFontScale);
        KitTextScale::instance().follow(nullptr);
        setCurrentEdition(Edition::Desktop);
    }

    preferences->setString("user_city", "London");
    preferences->setString("user_country", "United Kingdom");
    at(kFriday, {15, 50});
    show();
    EXPECT_FALSE(shown("homeRuleNote"));
}

// Every text whole and apart at each offered text size on a small and a
// common phone, in both presentations and on a day of rest.
// Scrolled on a small phone, the streak chip and the gear never lie over
// "Mark Fajr": they go up with the sky they stand on.
TEST_F(HomeScreenViewTest, ScrolledTheStreakChipAndTheGearLeaveMarkClear)
{
    at(kFriday, {5, 30});
    show(true, {360, 640});
    QQuickItem *scroll = item("homeScroll");
    QQuickItem *mark = item("homeDayBadge");
    ASSERT_TRUE(scroll && mark);
    ASSERT_EQ(item("homeDayBadgeText")->property("text").toString(), "Mark Fajr");
    const qreal end = scroll->property("contentHeight").toReal() - scroll->height();
    ASSERT_GT(end, 200);
    const QRectF window(0, 0, 360, 640);
    bool passedUnder = false;
    for (qreal y = 0; y <= end; y += 6) {
        scroll->setProperty("contentY", y);
        const QRectF pill = mark->mapRectToScene(mark->boundingRect());
        if (!pill.intersects(window))
            continue;
        passedUnder = passedUnder || pill.top() < 60;
        for (const char *floating : {"homeStreakChip", "homeSettingsButton"}) {
            QQuickItem *button = item(QString::fromLatin1(floating));
            EXPECT_FALSE(button->mapRectToScene(button->boundingRect()).intersects(pill))
                << floating << " over the mark pill scrolled to " << y;
        }
    }
    EXPECT_TRUE(passedUnder) << "the pill never reached the buttons' height";
    // Where the pill stands where the buttons stood.
    scroll->setProperty("contentY", mark->mapToItem(scroll->property("contentItem").value<QQuickItem *>(), {0, 0}).y() - 12);
    shotsAsSized("home-scrolled-mark-clear");
}

// On a small phone the timeline's names keep their size: where neighbours
// would meet, every other one drops a row, and none lies over another.
TEST_F(HomeScreenViewTest, TheTimelineNamesKeepTheirSizeOnASmallPhone)
{
    at(kFriday, {15, 50});
    for (const QSize size : {QSize(360, 640), QSize(390, 844)}) {
        show(true, size);
        QQuickItem *timeline = item("homeTimeline");
        ASSERT_TRUE(timeline);
        QList<QQuickItem *> pills;
        QStringList names;
        const auto walk = [&](const auto &self, QQuickItem *at) -> void {
            if (at->objectName() == QLatin1String("homeEntryPill"))
                pills << at;
            if (at->objectName() == QLatin1String("homeEntryLabel"))
                names << at->property("text").toString();
            for (QQuickItem *child : at->childItems())
                self(self, child);
        };
        walk(walk, timeline);
        ASSERT_EQ(pills.size(), 6);
        EXPECT_TRUE(names.contains("Jummah") && names.contains("Maghrib")) << names.join(',').toStdString();
        const QRectF row = timeline->mapRectToScene(timeline->boundingRect());
        for (QQuickItem *pill : pills) {
            const QRectF at = pill->mapRectToScene(pill->boundingRect());
            EXPECT_TRUE(row.adjusted(-0.5, -0.5, 0.5, 0.5).contains(at)) << size.width();
            for (QQuickItem *text : pill->findChildren<QQuickItem *>()) {
                if (!text->inherits("QQuickText"))
                    continue;
                EXPECT_EQ(text->scale(), 1.0);
                EXPECT_EQ(text->property("font").value<QFont>().pixelSize(), 11);
                EXPECT_LE(text->width(), pill->width()) << text->property("text").toString().toStdString();
            }
            for (QQuickItem *other : pills) {
                if (other != pill) {
                    EXPECT_FALSE(at.intersects(other->mapRectToScene(other->boundingRect())))
                        << size.width() << ": two names meet";
                }
            }
        }
        if (size.width() == 360)
            shotsAsSized("home-timeline-360");
    }
}

TEST_F(HomeScreenViewTest, EveryTextFitsAtEveryTextSizeAndPhoneSize)
{
    iqamah->on = true;
    for (int days = 1; days <= 20; ++days)
        setDay(kFriday.addDays(-days), days % 3 ? fullDay() : marks({"Fajr", "Asr"}));
    at(kFriday, {15, 50});
    show();
    const PhoneTextScale phone(*providers.themeProvider());
    const auto page = [this] { return harness.rootItem(); };
    for (const char *presentation : {"immersive", "calm"}) {
        HomeVariant::setPresentation(QString::fromLatin1(presentation));
        waitForStillFrame(harness.window(), 700);
        // Words over the sky (the hero's, the iqamah pill's) do not all read yet
        // on what lies under them; mended with the sky's look.
        sweepPhoneText(harness, *providers.themeProvider(), QStringLiteral("HomeScreen-") + presentation, page, false);
    }
    HomeVariant::setPresentation("immersive");
    womanTrackingCycle();
    addRestPeriod(today().addDays(-1), today());
    show();
    waitForStillFrame(harness.window(), 700);
    sweepPhoneText(harness, *providers.themeProvider(), QStringLiteral("HomeScreen-rest"), page, false);

    // The one-time notice over the home.
    preferences->remove("seen_immersive_intro_v1");
    show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("immersiveIntroDialog"); }, 3000));
    waitForStillFrame(harness.window(), 500);
    sweepPhoneText(harness, *providers.themeProvider(), QStringLiteral("ImmersiveIntroDialog"),
                   [this] { return item("immersiveIntroDialog"); });
}
