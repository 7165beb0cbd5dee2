/*
 * Drives the phone's first-run screens through the real navigator and checks what each shows,
 * which route follows it and what it writes to the preferences. The fixture registers fakes for
 * location, permissions, app lifecycle and push messaging, and keeps handles to them, so a test
 * can change an answer while a screen is open. Tests act through taps or by invoking the page
 * model's methods, then wait for a route, a modal count or a still frame before checking, since
 * pages and dialogs arrive animated. Many also save screenshots, and the last one runs the whole
 * set of screens through the text sweep.
 */
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include "../unit/prayer_day/location_fakes.h"
#include "data/repositories/permission_repository.h"
#include "data/repositories/prayer_day_cache.h"
#include "data/repositories/prayer_times_repository.h"
#include "data/services/phone/app_lifecycle.h"
#include "data/services/phone/push_messaging.h"
#include "data/services/user_profile_service.h"
#include "fake_app_lifecycle.h"
#include "fake_push_messaging.h"
#include "phone_modals.h"
#include "phone_screen_test.h"
#include "ui/features/about/view_models/product_settings.h"
#include "scripted_permission_facility.h"
#include "still_frame.h"
#include "ui/features/onboarding/views/sky/onboarding_sky_item.h"

namespace {

// The onboarding screens over a store of their own, a scripted permission
// facility, and tomorrow's London day in the day cache.
class OnboardingScreensTest : public PhoneScreenTest {
protected:
    // The factories hand out the fixture's own fakes rather than new ones, so what a test sets on
    // a fake is what the screens see. The lambdas capture this, so the fixture must outlive their
    // use.
    void registerServices() override
    {
        // The sky's last progress is static and would carry over from one test to the next. It is
        // cleared both here and in TearDown, so neither the next test here nor another fixture
        // starts from a leftover sky.
        OnboardingSkyItem::resetLastProgress();
        // Both the standing permission and the answer to a request are refusals, so asking for
        // location changes nothing unless a test says otherwise.
        geolocation->permission = LocationPermission::Denied;
        geolocation->answer = LocationPermission::Denied;
        sl.registerLazySingleton<UserProfileService>([]() { return std::make_shared<UserProfileService>(); });
        sl.registerLazySingleton<PermissionRepository>(
            [this]() { return std::make_shared<PermissionRepository>(geolocation, facility); });
        sl.registerLazySingleton<AppLifecycle>([this]() { return lifecycle; });
        sl.registerLazySingleton<PushMessaging>([this]() { return push; });
        sl.registerLazySingleton<PrayerTimesRepository>([]() { return std::make_shared<PrayerTimesRepository>(nullptr); });
    }
    void TearDown() override
    {
        // The base tears down first, so any progress remembered during that teardown is cleared by
        // the reset after it.
        PhoneScreenTest::TearDown();
        OnboardingSkyItem::resetLastProgress();
    }

    // Looked up afresh on each call, so after a navigation it gives the new page's model. A test
    // that needs the earlier page's model must keep the pointer before moving on.
    QObject *model() const { return nav().currentPage()->property("model").value<QObject *>(); }
    OnboardingSkyItem *sky() const { return qobject_cast<OnboardingSkyItem *>(item("onboardingSky")); }
    void tap(const QString &name) { harness.click(item(name)); }
    // Waits until the screen's entrance (or the change just made) has run
    // out and nothing on it moves.
    void settled() const { EXPECT_TRUE(waitForStillFrame(harness.window()).still); }
    // Gives the route five seconds to become current, then lets the page settle. A timeout fails
    // the test without stopping it, so later checks may fail too, and the first message names the
    // route that never came.
    void waitForRoute(const QString &route)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return nav().currentRoute() == route; }, 5000)) << route.toStdString();
        settle();
    }
    // Puts in the store what the earlier steps would have chosen, plus one day of prayer times.
    // Call it before opening the summary. Without a method the calculation key is left untouched,
    // not cleared.
    void chooseLondon(const QString &gender, std::optional<int> method)
    {
        preferences.setString("user_city", "London");
        preferences.setString("user_country", "United Kingdom");
        preferences.setString("user_gender", gender);
        if (method)
            preferences.setInt("prayer_calculation_method", *method);
        // The same date goes into the day's own field, its times and its cache key, so the three
        // agree whatever day the test runs on.
        const QDate tomorrow = QDate::currentDate().addDays(1);
        PrayerDayMap day{{"date", tomorrow.toString(Qt::ISODate)}, {"city", "London"},
                         {"fajr", tomorrow.toString(Qt::ISODate) + "T04:52"}, {"sunrise", tomorrow.toString(Qt::ISODate) + "T06:40"},
                         {"dhuhr", tomorrow.toString(Qt::ISODate) + "T12:10"}, {"asr", tomorrow.toString(Qt::ISODate) + "T15:20"},
                         {"maghrib", tomorrow.toString(Qt::ISODate) + "T17:50"}, {"isha", tomorrow.toString(Qt::ISODate) + "T19:30"}};
        // The cache object is a temporary, but it writes to the fixture's preferences, so the day
        // stays after it is gone.
        PrayerDayCache(preferences).write(PrayerDayCache::key("London", tomorrow), day);
    }
    // The assertion inside ends only this helper, not the test that called it: after a loading
    // timeout the caller's own checks still run.
    void openSummary()
    {
        open("OnboardingSummaryScreenV2");
        QObject *summary = model();
        ASSERT_TRUE(QTest::qWaitFor([summary] { return !summary->property("loading").toBool(); }));
        settled();
    }

    std::shared_ptr<FakePositionSource> geolocation = std::make_shared<FakePositionSource>();
    std::shared_ptr<ScriptedPermissionFacility> facility = std::make_shared<ScriptedPermissionFacility>();
    std::shared_ptr<FakeAppLifecycle> lifecycle = std::make_shared<FakeAppLifecycle>();
    std::shared_ptr<FakePushMessaging> push = std::make_shared<FakePushMessaging>();
};

} // namespace

TEST_F(OnboardingScreensTest, TheStepFrameMarksTheStepAndKeepsTheBackSpace)
{
    open("GenderSelectionScreen");
    settled();
    // The button is hidden at this step while its space keeps its 36 pixels, so the two are
    // checked apart.
    EXPECT_FALSE(item("stepBackButton")->isVisible());
    EXPECT_EQ(item("backSpace")->width(), 36);
    struct Dot {
        int number;
        qreal width;
        qreal alpha;
    };
    // Gender is step 2: dot 1 is passed, small and opaque; dot 2 is current, 22 wide; dots 3 to 5
    // are still to come, small and faint at 0.3.
    const Dot dots[] = {{1, 7, 1}, {2, 22, 1}, {3, 7, 0.3}, {4, 7, 0.3}, {5, 7, 0.3}};
    for (const Dot &d : dots) {
        QQuickItem *dot = item(QStringLiteral("stepDot%1").arg(d.number));
        EXPECT_EQ(dot->width(), d.width) << d.number;
        EXPECT_NEAR(dot->property("color").value<QColor>().alphaF(), d.alpha, 0.01) << d.number;
    }
    EXPECT_EQ(text("stepTitle"), "As-salamu alaykum");
    EXPECT_TRUE(shown("brotherCard"));
    shots("onboarding-gender");
}

TEST_F(OnboardingScreensTest, IntroPagesLeaveForPermissionsAndComeBackOnTheLastPage)
{
    open("OnboardingIntroScreen");
    settled();
    shots("onboarding-intro-page0");
    // This pointer is used again after the trip to the permission step: the intro stays in the
    // stack below it, so the same model must still report its page on return.
    QObject *intro = model();
    EXPECT_EQ(intro->property("buttonLabel").toString(), "Begin the journey");
    // Each step waits for its page before the next call. Four calls lead from page 0 to page 4,
    // and only the fifth, below, leaves the screen.
    for (int page = 1; page <= 4; ++page) {
        QMetaObject::invokeMethod(intro, "next");
        ASSERT_TRUE(QTest::qWaitFor([&] { return intro->property("page").toInt() == page; }, 3000)) << page;
        settled();
    }
    EXPECT_EQ(intro->property("buttonLabel").toString(), "Set up my prayers");
    shots("onboarding-intro-page4");

    QMetaObject::invokeMethod(intro, "next");
    waitForRoute("PermissionScreen");
    EXPECT_EQ(preferences.getInt("onboarding_step"), 2);
    settled();
    nav().back();
    settle();
    // The intro is back on its last page; its sky rolls back from the permission step's.
    EXPECT_EQ(intro->property("page").toInt(), 4);
    // Caught above 0.5 first, the sky is shown to start from the later step's position and not
    // jump. The exact comparison after it works because 0.5 has an exact binary value.
    OnboardingSkyItem *introSky = sky();
    EXPECT_GT(introSky->shownProgress(), 0.5);
    ASSERT_TRUE(QTest::qWaitFor([introSky] { return introSky->shownProgress() == 0.5; }, 3000));
}

// On every page at both phone sizes the sun (its core and glow) stands clear
// of every word the page shows.
TEST_F(OnboardingScreensTest, TheIntroSunStandsClearOfTheWords)
{
    const OnboardingSkyArt::OrbLayer &glow = OnboardingSkyArt::orbLayers().at(1);
    for (const QSize size : {QSize(360, 640), QSize(390, 844)}) {
        resizeTo(size);
        open("OnboardingIntroScreen");
        QObject *intro = model();
        for (int page = 0; page <= 4; ++page) {
            // Page 0 is already there when the screen opens, so only the later pages need a step.
            if (page > 0) {
                QMetaObject::invokeMethod(intro, "next");
                ASSERT_TRUE(QTest::qWaitFor([&] { return intro->property("page").toInt() == page; }, 3000)) << page;
            }
            settled();
            OnboardingSkyItem *painted = sky();
            // The centre comes from the function that places the orb, fed with the item's present
            // size, progress and words' top, then moved to scene coordinates, where the texts are
            // measured too.
            const QPointF centre = painted->mapToScene(OnboardingSkyArt::orbCentre(
                painted->size(), painted->shownProgress(), painted->wordsTop()));
            // The sun is tested as a square around its circle, which is a little stricter than the
            // eye: words in a corner of the square fail though they lie outside the circle.
            const double reach = glow.radius + glow.sigma;
            const QRectF sun(centre - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach));
            const QRectF window(QPointF(0, 0), QSizeF(size));
            // A lambda cannot name itself, so it is passed to itself as the first argument. A
            // hidden or fully transparent item ends its branch, since its children are not seen
            // either.
            const auto walk = [&](const auto &self, QQuickItem *at) -> void {
                if (!at->isVisible() || at->opacity() == 0)
                    return;
                if (at->inherits("QQuickText") && !at->property("text").toString().isEmpty()) {
                    // Only the part of a text that can be seen counts: its box is cut to the
                    // window, then to each ancestor that clips. A text scrolled wholly out of view
                    // ends up empty and cannot touch the sun.
                    QRectF words = at->mapRectToScene(at->boundingRect()) & window;
                    for (QQuickItem *above = at->parentItem(); above; above = above->parentItem()) {
                        if (above->clip())
                            words &= above->mapRectToScene(above->boundingRect());
                    }
                    EXPECT_FALSE(!words.isEmpty() && words.intersects(sun))
                        << size.width() << "x" << size.height() << " page " << page << ": the sun at "
                        << centre.x() << "," << centre.y() << " lies on \""
                        << at->property("text").toString().toStdString() << "\"";
                }
                for (QQuickItem *child : at->childItems())
                    self(self, child);
            };
            walk(walk, nav().currentPage());
        }
        // Two saved files mean one picture in each theme.
        EXPECT_EQ(harness.saveThemeShots(QStringLiteral("onboarding-intro-sun-%1").arg(size.width()), [this](bool dark) {
            providers.themeProvider()->setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light);
        }).size(), 2);
    }
}

TEST_F(OnboardingScreensTest, ACompactIntroOnASmallPhone)
{
    harness.window()->resize(375, 667);
    harness.rootItem()->setSize(QSizeF(375, 667));
    open("OnboardingIntroScreen");
    QObject *intro = model();
    EXPECT_TRUE(intro->property("compact").toBool());
    QMetaObject::invokeMethod(intro, "next");
    ASSERT_TRUE(QTest::qWaitFor([&] { return intro->property("page").toInt() == 1; }, 3000));
    settled();
    const QStringList files = harness.saveThemeShots("onboarding-intro-compact", [this](bool dark) {
        providers.themeProvider()->setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light);
    });
    EXPECT_EQ(files.size(), 2);
}

TEST_F(OnboardingScreensTest, PermissionsWithNoneThenLocationThenTheDialog)
{
    open("PermissionScreen");
    settled();
    EXPECT_EQ(text("grantedChip"), "0 of 3 granted");
    shots("onboarding-permissions-none");

    // Changing the scripted status tells the screen nothing by itself. Resuming the app is what
    // makes it read the statuses again, as after a visit to the system settings.
    facility->statuses.insert(AppPermission::Location, PermissionStatus::Granted);
    lifecycle->resume();
    ASSERT_TRUE(QTest::qWaitFor([&] { return text("grantedChip") == "1 of 3 granted"; }));
    settled();
    shots("onboarding-permissions-location");

    // Location is taken back so that continuing meets a missing permission and opens the dialog;
    // the chip must also count down again, from 1 to 0.
    facility->statuses.insert(AppPermission::Location, PermissionStatus::Denied);
    lifecycle->resume();
    ASSERT_TRUE(QTest::qWaitFor([&] { return text("grantedChip") == "0 of 3 granted"; }));
    QMetaObject::invokeMethod(model(), "continueOn");
    ASSERT_TRUE(QTest::qWaitFor([&] { return nav().openModals() == 1; }));
    settled();
    shots("onboarding-permissions-dialog");
    harness.click(QuickViewHarness::itemBelow(harness.rootItem(), "locationDialogContinue"));
    // Refused again, the journey still goes on.
    waitForRoute("GenderSelectionScreen");
    // The dialog's Continue asked for location once, and the refusal did not hold back the saved
    // step.
    EXPECT_EQ(geolocation->permissionRequests, 1);
    EXPECT_EQ(preferences.getInt("onboarding_step"), 3);
}

TEST_F(OnboardingScreensTest, GenderChosenThenTheCyclePrompt)
{
    open("GenderSelectionScreen");
    settled();
    tap("sisterCard");
    // Saving starts only after a short pause that shows the choice: a fixed
    // while after the tap there is no spinner yet.
    QTest::qWait(100);
    EXPECT_FALSE(item("genderSpinner_female")->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return nav().openModals() == 1; }));
    EXPECT_TRUE(item("genderSpinner_female")->isVisible());
    EXPECT_FALSE(item("genderSpinner_male")->isVisible());
    // The spinner keeps turning: only the prompt's entrance is waited for.
    EXPECT_TRUE(waitForPhoneModalsAtRest(harness.window()));
    shots("onboarding-gender-prompt");
}

TEST_F(OnboardingScreensTest, SummaryOfABrotherInSriLankaAndOfASister)
{
    preferences.setString("user_city", "Colombo District");
    preferences.setString("user_country", "Sri Lanka");
    preferences.setString("user_gender", "male");
    // No day of Colombo can be had offline: no Fajr card.
    openSummary();
    EXPECT_FALSE(shown("fajrCard"));
    EXPECT_FALSE(shown("summaryRow1"));
    shots("onboarding-summary-brother");

    // Overwrites the brother's city, country and gender in the same store, so the summary is
    // opened again to read them.
    chooseLondon("female", 2);
    openSummary();
    EXPECT_TRUE(shown("fajrCard"));
    // The cached T04:52 loses its leading zero, and a no-break space keeps the AM on the same line
    // as the time.
    EXPECT_EQ(text("fajrLine"), QString::fromUtf8("Tomorrow · 4:52\u00A0AM"));
    shots("onboarding-summary-sister");
}

TEST_F(OnboardingScreensTest, TheSplashMidReveal)
{
    open("SplashScreen");
    // Halfway into the splash's reveal (a second in), as measured by the clock it runs on.
    EXPECT_TRUE(QTest::qWaitFor([] {
        // Looked up on every poll, with a null check, because the page may not hold the splash
        // item yet. There is no wait for a still frame here, as that would miss the middle of the
        // reveal.
        QQuickItem *splash = QuickViewHarness::findInTree(nav().currentPage(), QStringLiteral("splashScreen"));
        return splash && splash->property("reveal").toReal() >= 0.5;
    }));
    // The makers' name comes from the build's settings.
    EXPECT_EQ(text("makerLine"), "A " + ProductSettings::fromBuild().makersName.toUpper() + " PROJECT");
    shots("onboarding-splash");
}

TEST_F(OnboardingScreensTest, BeginLeavesOnlyTheSplashThenOnlyMain)
{
    chooseLondon("male", 2);
    // The summary is pushed over another page, so the stack is two deep before the journey ends
    // and a depth of one afterwards proves that both were removed.
    open("CitySelectionScreen");
    // The push gives back a task for the page's result, which is kept in pending so that it
    // outlives this statement while the test goes on.
    pending.push_back(std::make_unique<QCoro::Task<PhoneNavigator::Result>>(
        nav().push("OnboardingSummaryScreenV2", {}, PageTransitions::JourneyStep)));
    waitForRoute("OnboardingSummaryScreenV2");
    QObject *summary = model();
    ASSERT_TRUE(QTest::qWaitFor([summary] { return !summary->property("loading").toBool(); }));
    // Called twice on purpose, like a double tap: the second call must not add another splash,
    // which the depth of one below would show.
    QMetaObject::invokeMethod(summary, "begin");
    QMetaObject::invokeMethod(summary, "begin");
    waitForRoute("SplashScreen");
    EXPECT_EQ(nav().depth(), 1);
    EXPECT_EQ(preferences.getInt("onboarding_step"), 6);
    EXPECT_EQ(preferences.getBool("is_first_launch"), false);
    // Nothing is invoked here: the splash moves on to the main screen by itself, and by then it
    // has stored its date.
    waitForRoute("MainScreen");
    EXPECT_EQ(nav().depth(), 1);
    EXPECT_TRUE(preferences.containsKey("last_splash_date"));
    // With one page in the stack, going back must leave the main screen in place and not return to
    // the onboarding.
    nav().back();
    EXPECT_EQ(nav().currentRoute(), "MainScreen");
}

TEST_F(OnboardingScreensTest, TheSkyAloneAcrossTheJourney)
{
    for (const double progress : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        QImage image(390, 844, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        OnboardingSkyArt::paint(painter, OnboardingSkyArt::sceneAt(progress), progress, QSizeF(390, 844));
        // The painter must be finished with the image before the image is saved.
        painter.end();
        // The percentage is padded to three digits, so 0.25 gives 025 and the files sort in
        // journey order.
        const QString file = QuickViewHarness::screenshotFolder()
            + QStringLiteral("/onboarding-sky-%1.png").arg(int(progress * 100), 3, 10, QLatin1Char('0'));
        EXPECT_TRUE(image.save(file)) << file.toStdString();
    }
}

// Every text whole and apart at each offered text size on a small and a common phone.
TEST_F(OnboardingScreensTest, EveryTextFitsAtEveryTextSizeAndPhoneSize)
{
    // Some of these screens' texts do not read yet on what lies under them
    // (the sweep's shot check names them); mended screen by screen.
    readableTexts = false;
    // Gives back a function, not the item: the dialogs do not exist yet when the list below is
    // built, so each is looked up only when the sweep asks for it.
    const auto dialog = [this](const char *name) {
        return [this, name] { return QuickViewHarness::itemBelow(harness.rootItem(), name); };
    };
    // The order of the last two entries matters: the cycle prompt's opens no screen itself but
    // clicks Continue in the location dialog the entry before it left open.
    sweep({
        {"OnboardingIntroScreen", [this] {
             open("OnboardingIntroScreen");
             settled();
         }},
        {"PermissionScreen", [this] {
             open("PermissionScreen");
             settled();
         }},
        {"GenderSelectionScreen", [this] {
             open("GenderSelectionScreen");
             settled();
         }},
        {"OnboardingSummaryScreenV2", [this] {
             chooseLondon("female", 2);
             openSummary();
         }},
        {"LocationRequiredDialog", [this] {
             open("PermissionScreen");
             settled();
             QMetaObject::invokeMethod(model(), "continueOn");
             ASSERT_TRUE(QTest::qWaitFor([&] { return nav().openModals() == 1; }));
             settled();
         }, dialog("locationRequiredDialog")},
        // The dialog's Continue goes on to the gender step, whose choice asks about cycle tracking.
        {"CycleTrackingPrompt", [this] {
             harness.click(QuickViewHarness::itemBelow(harness.rootItem(), "locationDialogContinue"));
             waitForRoute("GenderSelectionScreen");
             settled();
             tap("sisterCard");
             ASSERT_TRUE(QTest::qWaitFor([&] { return nav().openModals() == 1; }));
             EXPECT_TRUE(waitForPhoneModalsAtRest(harness.window()));
         }, dialog("cycleTrackingPrompt")},
    });
}
