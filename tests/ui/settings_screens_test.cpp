/*
 * Opens the phone's settings pages in a real window and checks their words, their visible parts
 * and what a tap changes. Each test first sets up its state (a session, permission statuses, a
 * seeded profile row) and then calls open(), because the page reads that state through the
 * services that registerServices() put in place. Results come back through the scripted fakes, the
 * stored preferences and the theme provider. Profile asks run as coroutines beside the test, so
 * TearDown() waits for them before it takes anything apart. The edition, the text scale, the
 * avatar loader and the toasts are process-wide and are reset after each test.
 */
#include <QQmlProperty>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "../unit/auth/sign_in_harness.h"
#include "../unit/prayer_day/location_fakes.h"
#include "data/repositories/permission_repository.h"
#include "data/services/permissions/local_permission_facility.h"
#include "data/services/messages/toast_service.h"
#include "data/services/user_profile_service.h"
#include "phone_screen_test.h"
#include "still_frame.h"
#include "scripted_permission_facility.h"
#include "task_wait.h"
#include "ui/core/kit_text_scale.h"
#include "ui/features/desktop/views/kit/avatar_picture_loader.h"
#include "utils/edition.h"

namespace {

// The service as the application has it, counting the founding-member asks
// still running: the hub starts one whenever it opens signed in, and the
// service and the fixture it asks die with the test, so a test ends only
// after its asks have.
class CountingProfileService : public UserProfileService {
public:
    using UserProfileService::UserProfileService;
    // A QCoro task starts running at the call, so the count is already up when the caller gets the
    // task back. It falls only once the base class's ask has been resumed with its answer.
    QCoro::Task<bool> fetchFoundingMemberStatus() override
    {
        ++running;
        const bool founding = co_await UserProfileService::fetchFoundingMemberStatus();
        --running;
        co_return founding;
    }
    int running = 0;
};

// The settings hub, Appearance and the theme selector in the phone's
// navigator at the phone's size, over a backend fixture and a scripted
// permission facility.
class SettingsScreensTest : public PhoneScreenTest {
protected:
    // Replaces the services that would reach outside the test. The two registered lambdas run when
    // a service is first asked for, not here, so a test can still change the members they read
    // before it calls open().
    void registerServices() override
    {
        setCurrentEdition(Edition::Phone);
        KitTextScale::instance().follow(providers.themeProvider());
        // The loader outlives the fixture and this lambda holds `this`, so TearDown() has to take
        // it out again. It notes each address asked for and answers with no bytes, so no picture
        // is ever read.
        AvatarPictureLoader::instance().setFetch([this](QUrl url) -> QCoro::Task<QByteArray> {
            fetched << url;
            co_return QByteArray();
        });
        sl.registerLazySingleton<PermissionRepository>([this]() {
            std::shared_ptr<PermissionFacility> used = phoneFacility;
            if (!used)
                used = facility;
            return std::make_shared<PermissionRepository>(geolocation, used, PermissionRepository::ExactAlarmRequest(),
                                                          QtTimerDriver::instance());
        });
        // Built at once rather than inside the lambda, so TearDown() can read the count even in a
        // test whose page never asked for the service.
        profiles = std::make_shared<CountingProfileService>(&signIn.client);
        sl.registerLazySingleton<UserProfileService>([this]() { return profiles; });
    }
    // The order matters: the asks finish while the client, the services and the event loop are all
    // still there, then the base class takes the page down, and last the process-wide objects let
    // go of this fixture's members.
    void TearDown() override
    {
        // qWaitFor keeps the event loop turning, which lets the waiting asks resume. An ask still
        // running after ten seconds fails the test.
        EXPECT_TRUE(QTest::qWaitFor([this] { return profiles->running == 0; }, 10000));
        ToastService::instance().remove();
        PhoneScreenTest::TearDown();
        AvatarPictureLoader::instance().setFetch({});
        // The scale was following the fixture's own theme provider, which is destroyed with the
        // fixture.
        KitTextScale::instance().follow(nullptr);
        setCurrentEdition(Edition::Desktop);
    }

    // With asRoot false the page goes on top of the one already open, so leaving it returns there.
    // The theme selector test needs this to land on Appearance again. Waiting for the rows matters
    // because a click or a measurement made earlier could meet a row that is not yet at its place.
    void open(const QString &route, bool asRoot = true)
    {
        PhoneScreenTest::open(route, asRoot);
        waitForRowsPlaced(harness.window());
    }
    // Used after a change of page, where rows are laid out anew; settled() below only waits for
    // the picture to stop moving.
    void settle() const
    {
        PhoneScreenTest::settle();
        waitForRowsPlaced(harness.window());
    }
    // Waits until nothing on the screen moves any more.
    void settled() const { EXPECT_TRUE(waitForStillFrame(harness.window()).still); }
    qreal borderOf(const QString &themeId) const
    {
        // border.width is a grouped property, which QObject::property() cannot reach by its dotted
        // name; QQmlProperty can.
        QQuickItem *border = QuickViewHarness::itemBelow(item("themeCard_" + themeId), "themeCardBorder");
        return QQmlProperty(border, "border.width").read().toReal();
    }
    // Client and fixture get the same token and user id, so that the fixture knows the session the
    // client presents. Call it before open(). A seeded profile row must carry this user id too, or
    // it belongs to someone else.
    void signInAs(const QJsonObject &metadata)
    {
        signIn.client.setSession(BackendSession{"token-amina", BackendUser{"user-amina", "amina@example.org", metadata}});
        signIn.fixture.addSession("token-amina", "user-amina");
    }

    // Declared before `profiles`, which is built with a pointer to this client: members die in
    // reverse order, so the service's pointer here goes first.
    SignInHarness signIn;
    std::shared_ptr<FakePositionSource> geolocation = std::make_shared<FakePositionSource>();
    std::shared_ptr<ScriptedPermissionFacility> facility = std::make_shared<ScriptedPermissionFacility>();
    // When set, the phone's own stand-in is used instead.
    std::shared_ptr<LocalPermissionFacility> phoneFacility;
    // Each address the avatar loader asked for, in order. Empty means that no read was tried.
    QList<QUrl> fetched;
    std::shared_ptr<CountingProfileService> profiles;
};

} // namespace

TEST_F(SettingsScreensTest, SignedOutTheProfileRowInvitesToSignIn)
{
    open("SettingsScreen");
    EXPECT_EQ(text("profileName"), "Sign In");
    EXPECT_EQ(text("profileSecondLine"), "Sign in to sync your data");
    EXPECT_EQ(item("profileIcon")->property("name"), "login");
    EXPECT_FALSE(shown("foundingBadge"));
    // The scripted facility has no statuses here, so nothing counts as granted.
    EXPECT_EQ(text("permissionSummary"), "0 of 6 permissions granted");
    EXPECT_TRUE(shown("continueButton"));
    shots("settings-signed-out");
}

// A build without a backend: the row says accounts are not available rather
// than inviting a sign-in, whole at every text size on both phones.
TEST_F(SettingsScreensTest, WithoutABackendTheProfileRowSaysAccountsAreNotAvailable)
{
    // Has to come before open(), so that the hub is built with no backend behind it.
    BackendClient::instance().resetForTests();
    open("SettingsScreen");
    EXPECT_EQ(text("profileName"), "Not signed in");
    EXPECT_EQ(text("profileSecondLine"), "Accounts are not available in this build.");
    EXPECT_EQ(item("profileIcon")->property("name"), "person");
    sweep(QStringLiteral("settings-without-accounts"));
}

TEST_F(SettingsScreensTest, AnAvatarAddressThatIsNotHttpsIsNeverReadAndShowsTheIcon)
{
    signInAs({{"full_name", "Amina Perera"}, {"avatar_url", "file:///etc/passwd"}});
    open("SettingsScreen");
    EXPECT_EQ(text("profileName"), "Amina Perera");
    EXPECT_TRUE(shown("profileIcon"));
    // "person" rather than the "login" of the signed-out row: the session counts, only its picture
    // is refused.
    EXPECT_EQ(item("profileIcon")->property("name"), "person");
    EXPECT_FALSE(shown("profileImage"));
    // The icon alone would not prove this, since a read that failed could show it too. The empty
    // list shows the address never got as far as the loader.
    EXPECT_TRUE(fetched.isEmpty());
}

TEST_F(SettingsScreensTest, SignedInWithTheBadgeThatOpensOnATap)
{
    signInAs({{"full_name", "Amina Perera"}});
    signIn.fixture.seed("profiles", QJsonArray{QJsonObject{{"id", "user-amina"}, {"is_founding_member", true}}});
    facility->statuses = {{AppPermission::Location, PermissionStatus::Granted},
                          {AppPermission::Notification, PermissionStatus::Granted}};
    open("SettingsScreen");
    // The badge depends on the answer to the founding-member ask, which arrives after the page is
    // open.
    ASSERT_TRUE(QTest::qWaitFor([this] { return shown("foundingBadge"); }));
    EXPECT_EQ(text("profileSecondLine"), "amina@example.org");
    EXPECT_FALSE(shown("foundingWords"));
    shots("settings-signed-in-badge");
    harness.click(item("foundingBadge"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return shown("foundingWords"); }));
    // The words are shown before the badge has finished opening, so the shot waits for a still
    // frame.
    settled();
    shots("settings-signed-in-badge-open");

    // Two entries in `statuses` give the 2; a permission with no entry counts as not granted.
    EXPECT_EQ(text("permissionSummary"), "2 of 6 permissions granted");
    reveal("settingsList", "permissionCard");
    // The green and amber of the badges' names read on the card in both themes.
    readableShots("settings-permissions-2-of-6");
}

TEST_F(SettingsScreensTest, AllGrantedTheCardIsGreenWithoutContinueOrTaps)
{
    for (AppPermission permission : {AppPermission::Location, AppPermission::Notification, AppPermission::ExactAlarm,
                                     AppPermission::BackgroundRefresh,
                                     AppPermission::BatteryOptimizationExemption})
        facility->statuses.insert(permission, PermissionStatus::Granted);
    open("SettingsScreen");
    EXPECT_EQ(text("permissionSummary"), "All permissions granted");
    EXPECT_FALSE(shown("continueButton"));
    reveal("settingsList", "permissionCard");
    // A row already granted must not ask again. The fake position source counts the location
    // requests, so a tap that still worked would make the count 1.
    harness.click(item("permission_location"));
    EXPECT_EQ(geolocation->permissionRequests, 0);
    shots("settings-permissions-all");
}

TEST_F(SettingsScreensTest, WhatOnboardingGrantedIsStillGrantedAfterARestart)
{
    geolocation->permission = LocationPermission::Denied;
    // Each call makes a new facility that shares only the preferences and the position source with
    // the one before. Whatever the second one knows of the first one's grants must therefore have
    // come through the preferences.
    const auto standIn = [this]() {
        return std::make_shared<LocalPermissionFacility>(geolocation, LocalPermissionFacility::Platform::Phone,
                                                         [this]() { return &preferences; });
    };
    {
        // The onboarding's requests, exact alarms asked of the stand-in as
        // the application asks them.
        const std::shared_ptr<LocalPermissionFacility> onboarding = standIn();
        PermissionRepository asking(
            geolocation, onboarding,
            [onboarding]() -> QCoro::Task<> {
                // The callback returns a task without a value, so the status is awaited and
                // dropped. The captured pointer lives in the lambda and not in the coroutine, so
                // `asking`, which was given the lambda, must outlast the ask; runTask() finishes
                // it inside this block.
                QCoro::Task<PermissionStatus> granting = onboarding->request(AppPermission::ExactAlarm);
                co_await std::move(granting);
            },
            QtTimerDriver::instance());
        EXPECT_TRUE(runTask(asking.requestNotificationPermission()));
        EXPECT_TRUE(runTask(asking.requestAlarmPermission()));
        EXPECT_TRUE(runTask(asking.requestBatteryOptimizationPermission()));
        // None of the three requests may touch the location, which was never asked for here.
        EXPECT_EQ(geolocation->permissionRequests, 0);
    }
    // The next start keeps nothing in memory; the location is still denied.
    phoneFacility = standIn();
    open("SettingsScreen");
    ASSERT_TRUE(QTest::qWaitFor([this] { return text("permissionSummary") == "5 of 6 permissions granted"; }))
        << text("permissionSummary").toStdString();
}

TEST_F(SettingsScreensTest, BackToTopIgnoresTapsUntilTheListPassesTwoHundred)
{
    open("SettingsScreen");
    QQuickItem *list = item("settingsList");
    // Under the limit of 200, so the button must stay hidden and dead.
    list->setProperty("contentY", 150);
    settled();
    EXPECT_FALSE(shown("backToTopButton"));
    // Clicks the place of the hidden button on purpose: being invisible is not enough, it must not
    // take the tap either.
    harness.click(item("backToTopButton"));
    // A scroll to the top would have started at once and moved the frame.
    settled();
    EXPECT_EQ(list->property("contentY").toReal(), 150);

    reveal("settingsList", "permissionCard");
    // Guards the rest of the test: if the reveal had scrolled less than this, a missing button
    // would prove nothing.
    ASSERT_GT(list->property("contentY").toReal(), 200);
    EXPECT_TRUE(QTest::qWaitFor([this] { return shown("backToTopButton"); }));
    settled();
    shots("settings-scrolled");
    harness.click(item("backToTopButton"));
    // The way back up is animated, so the position is polled for up to two seconds.
    EXPECT_TRUE(QTest::qWaitFor([list] { return list->property("contentY").toReal() == 0; }, 2000));
}

// Scrolled to its end on a small phone, the list leaves "Continue" clear of
// the back-to-top button floating over it, at the smallest and largest text.
TEST_F(SettingsScreensTest, TheBackToTopButtonLeavesContinueClear)
{
    resizeTo(QSize(360, 640));
    open("SettingsScreen");
    // An ASSERT leaves only the function it stands in, here the lambda, which is why it returns
    // nothing. `look` tells the two text sizes apart in a failure.
    const auto scrolledToTheEnd = [this](const char *look) {
        QQuickItem *list = item("settingsList");
        // The last offset is the content's height less the visible height: 1500 of content in a
        // list 600 high ends at 900. It is read anew at each call because larger text makes the
        // content taller.
        list->setProperty("contentY", list->property("contentHeight").toReal() - list->height());
        settled();
        ASSERT_TRUE(QTest::qWaitFor([this] { return shown("backToTopButton"); })) << look;
        ASSERT_TRUE(shown("continueButton")) << look;
        QQuickItem *button = item("backToTopButton");
        QQuickItem *proceed = item("continueButton");
        // The two items need not share a parent, so their boxes are compared only after both are
        // mapped to the scene.
        const QRectF floating = button->mapRectToScene(button->boundingRect());
        const QRectF under = proceed->mapRectToScene(proceed->boundingRect());
        EXPECT_FALSE(floating.intersects(under)) << look << ": the button at " << floating.top() << ", Continue ends at "
                                                 << under.bottom();
    };
    scrolledToTheEnd("smallest text");
    atLargestText([&] {
        settled();
        scrolledToTheEnd("largest text");
        harness.saveThemeShots("settings-continue-clear-360", [this](bool dark) {
            providers.themeProvider()->setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light);
        });
    });
    resizeTo(QSize(390, 844));
}

TEST_F(SettingsScreensTest, AppearanceStepsTheTextSizeAndSwitchesThePresentation)
{
    open("AppearanceSettingsScreen");
    EXPECT_EQ(text("fontScaleChip"), "80%");
    EXPECT_EQ(text("themeName"), "Emerald Teal");
    EXPECT_EQ(item("displayModeLabel")->property("text"), "System Default");
    shots("appearance-80");

    // Five presses lead from 80% to 100%, which makes four points a press.
    for (int press = 0; press < 5; ++press)
        harness.click(item("fontPlus"));
    EXPECT_EQ(text("fontScaleChip"), "100%");
    EXPECT_EQ(providers.themeProvider()->fontScale(), 1.0);
    // The segment has to be in view before it can be clicked.
    reveal("appearanceList", "calmSegment");
    harness.click(item("calmSegment"));
    EXPECT_EQ(preferences.getString("home_presentation"), "calm");
    shots("appearance-100");
}

TEST_F(SettingsScreensTest, TheThemeSelectorPreviewsAppliesAndRestores)
{
    open("AppearanceSettingsScreen");
    // Opened over Appearance, not in its place, so that leaving the selector has a page to return
    // to.
    open("ThemeSelectorScreen", false);
    // Kept for the whole first visit: this card stays the applied one while other cards are
    // previewed.
    QQuickItem *applied = item("themeCard_emerald_teal");
    EXPECT_EQ(borderOf("emerald_teal"), 3);
    EXPECT_EQ(borderOf("verse_ink"), 1.5) << "a signature card keeps its faint gold border";
    EXPECT_EQ(borderOf("ocean_blue"), 0);
    EXPECT_TRUE(QuickViewHarness::itemBelow(applied, "themeCheck")->isVisible());
    EXPECT_FALSE(shown("themeBottomBar"));
    EXPECT_FALSE(shown("applyPill"));
    EXPECT_FALSE(shown("previewChip"));
    shots("theme-selector");

    // Scrolls the strip sideways so that the card lies in the window where the click lands.
    item("signatureStrip")->setProperty("contentX", 200);
    harness.click(item("themeCard_verse_ink"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return providers.themeProvider()->activeTheme().id == "verse_ink"; }));
    settled();
    EXPECT_EQ(providers.themeProvider()->activeTheme().id, "verse_ink");
    // While another theme is previewed, the applied card still says that it is the current one.
    EXPECT_TRUE(QuickViewHarness::itemBelow(applied, "currentChip")->isVisible());
    EXPECT_TRUE(shown("previewChip"));
    EXPECT_TRUE(shown("themeBottomBar"));
    EXPECT_TRUE(shown("applyPill"));
    shots("theme-selector-preview");

    // Tapping the applied card leaves nothing to apply, so the bar goes, yet the preview itself
    // goes on and its chip stays.
    harness.click(applied);
    EXPECT_FALSE(shown("themeBottomBar"));
    EXPECT_TRUE(shown("previewChip"));

    // Escape leaves without a word: the start theme comes back, nothing stored.
    harness.click(item("themeCard_midnight_kaaba"));
    QTest::keyClick(harness.window(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(nav().currentRoute(), "AppearanceSettingsScreen");
    // The preview may end a little after the route has changed, so this is polled and not read
    // once.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !providers.themeProvider()->isPreviewing(); }));
    EXPECT_EQ(providers.themeProvider()->currentTheme().id, "emerald_teal");
    // The key must be absent, not merely hold the old theme: a preview never writes.
    EXPECT_FALSE(preferences.containsKey("color_theme_id"));

    // The second visit takes the other way out, where applying stores the theme, tells it in a
    // toast and returns to Appearance.
    open("ThemeSelectorScreen", false);
    item("signatureStrip")->setProperty("contentX", 200);
    harness.click(item("themeCard_verse_ink"));
    harness.click(item("applyThemeButton"));
    settle();
    EXPECT_EQ(preferences.getString("color_theme_id"), "verse_ink");
    EXPECT_EQ(ToastService::instance().message(), "Theme applied: Verse Ink");
    EXPECT_EQ(nav().currentRoute(), "AppearanceSettingsScreen");
    EXPECT_EQ(text("themeName"), "Verse Ink");
}

// Every text whole and apart at each offered text size on a small and a common phone.
TEST_F(SettingsScreensTest, EveryTextFitsAtEveryTextSizeAndPhoneSize)
{
    for (const char *page : {"SettingsScreen", "AppearanceSettingsScreen", "ThemeSelectorScreen"}) {
        // Each page replaces the one before as the root, so none is swept with another beneath it.
        open(page);
        sweep(QString::fromLatin1(page));
    }
}
