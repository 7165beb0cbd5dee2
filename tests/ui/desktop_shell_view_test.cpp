/*
 * Runs the desktop shell, the startup wait and the onboarding screen in a harness window, on
 * models whose services give fixed answers. The shell tests share a fixture that builds a
 * ShellModel, loads DesktopShell.qml on it and waits for an active window; the other tests set up
 * their parts themselves. Clicks, shortcuts and keys go in through the window, and results are
 * read back from items by object name, from the section stack's current page or from the model.
 * The root providers and the text scale are process-wide, so they are put back when a test ends.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPointer>
#include <QTest>

#include "asset_bundle/asset_bundle.h"
#include "backend/backend_client.h"
#include "desktop_view_assets.h"
#include "fake_profile_source.h"
#include "keyboard_focus.h"
#include "next_frame.h"
#include "providers/desktop_theme_provider.h"
#include "qt_printers.h"
#include "quick_view_harness.h"
#include "recording_desktop_dialogs.h"
#include "text_sizes.h"
#include "ui/core/app_fonts.h"
#include "ui/core/desktop_type.h"
#include "ui/core/root_providers.h"
#include "ui/features/desktop/view_models/onboarding_model.h"
#include "ui/features/desktop/view_models/shell_model.h"
#include "ui/features/desktop/views/kit/glyph_image_provider.h"

namespace {

// The empty co_return makes this a coroutine, so it serves as an asynchronous service that
// finishes without doing or awaiting anything.
QCoro::Task<> nothing() { co_return; }

// Onboarding whose Today is in Kandy and whose city dialog answers yes.
OnboardingModel::Services kandyOnboarding(const std::shared_ptr<RecordingDesktopDialogs> &dialogs)
{
    OnboardingModel::Services s;
    // The caller keeps its own share of the dialogs, and can still change the answers and count
    // the calls after the services have moved into a model.
    dialogs->cityAnswer = true;
    s.dialogs = dialogs;
    s.loadToday = nothing;
    s.todayCity = []() { return QStringLiteral("Kandy"); };
    return s;
}

// The shell over a root theme and a model with quiet services, a known
// newer release and a Hijri date.
class DesktopShellView : public testing::Test {
protected:
    void SetUp() override
    {
        RootProviders::setCurrent(&providers);
        useDesktopAssets(*harness.window()->engine());
        ShellModel::Services s;
        s.checkForUpdate = []() -> QCoro::Task<std::optional<WindowsRelease>> {
            co_return WindowsRelease{"1.4.0", 40, QUrl("https://miqvera.app/setup.exe"), {}};
        };
        s.restoreWidgets = nothing;
        s.hijriInfo = []() { return std::optional<HijriDateInfo>(HijriDateInfo{17, 9, 1447, "Ramadan"}); };
        s.currentDate = []() { return QDate(2026, 3, 6); };
        s.dialogs = std::make_shared<RecordingDesktopDialogs>();
        model = std::make_unique<ShellModel>(std::move(s));
        // A failed ASSERT in SetUp makes the test framework skip the test body, so the tests can
        // rely on a loaded, active window.
        ASSERT_TRUE(harness.load(QUrl("qrc:/Miqvera/ui/features/desktop/views/shell/DesktopShell.qml"),
                                 {{"model", QVariant::fromValue<QObject *>(model.get())}}, QSize(1100, 760)))
            << harness.errors().join('\n').toStdString();
        // Shortcuts answer in the active window.
        harness.window()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(harness.window()));
    }
    void TearDown() override
    {
        // The scale belongs to one shared instance. Without the reset, the test that enlarges the
        // text would leave 1.25 to the tests after it in this process.
        DesktopTextScale::instance().setTextScale(1.0);
        RootProviders::setCurrent(nullptr);
    }

    // The section page now shown (the newest child of the stack).
    QQuickItem *shownPage() const
    {
        // Null when the stack or its current page is missing; typeOf turns that into an empty
        // string, so a type comparison then fails instead of crashing.
        QQuickItem *stack = harness.find("sectionStack");
        return stack ? qvariant_cast<QQuickItem *>(stack->property("current")) : nullptr;
    }
    // The QML type of a page ("TodayScreen").
    static QString typeOf(QQuickItem *page)
    {
        // The engine names the class of a QML type with a generated suffix, such as
        // TodayScreen_QMLTYPE_12; keeping what stands before _QML gives TodayScreen.
        return page ? QString::fromLatin1(page->metaObject()->className()).section(QLatin1String("_QML"), 0, 0)
                    : QString();
    }
    void press(const char *keys) { QTest::keySequence(harness.window(), QKeySequence(QString::fromLatin1(keys))); }
    // Whether the shown page becomes one of that type.
    bool comesTo(const char *type) const
    {
        // The event loop runs while the condition is polled, for up to five seconds by default, so
        // a page that is built later is still seen.
        return QTest::qWaitFor([&] { return typeOf(shownPage()) == QLatin1String(type); });
    }

    RootProviders providers;
    // The harness is declared last and so destroyed first: the views go while the model and the
    // providers they are bound to still exist.
    std::unique_ptr<ShellModel> model;
    QuickViewHarness harness;
};

} // namespace

TEST_F(DesktopShellView, TheShellOpensOnOnePageWithoutAFade)
{
    // Building the first page twice cost every start a second page and a fade.
    QQuickItem *stack = harness.find("sectionStack");
    ASSERT_TRUE(stack);
    // A second child would be a page on its way out of a cross-fade.
    EXPECT_EQ(stack->childItems().size(), 1);
    EXPECT_EQ(qvariant_cast<QQuickItem *>(stack->property("leaving")), nullptr);
    EXPECT_EQ(shownPage()->opacity(), 1.0);
}

TEST_F(DesktopShellView, ShortcutsAndTheAccountRowBuildThePages)
{
    QQuickItem *today = shownPage();
    ASSERT_TRUE(today);
    EXPECT_EQ(typeOf(today), "TodayScreen");
    press("Ctrl+1");
    // A page built again would be in place by the next frame.
    EXPECT_TRUE(waitForNextFrame(harness.window()));
    EXPECT_EQ(shownPage(), today); // Today again keeps its page

    press("Ctrl+,");
    ASSERT_TRUE(comesTo("DesktopPreferencesScreen"));
    QQuickItem *first = shownPage();
    press("Ctrl+,");
    // Both pages have the same type, so waiting for the type would succeed at once on the old
    // page; a changed pointer shows the rebuild.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownPage() != first; }));
    QQuickItem *second = shownPage();
    EXPECT_EQ(typeOf(second), "DesktopPreferencesScreen");
    EXPECT_NE(second, first); // a fresh page each time
    // The flag starts false here, so the waits below see it turn true through the account row and
    // false again through the sidebar entry.
    EXPECT_FALSE(second->property("atAccount").toBool());

    harness.click(harness.find("accountRow"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return shownPage()->property("atAccount").toBool(); }));
    harness.click(harness.find("navPreferences"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return !shownPage()->property("atAccount").toBool(); }));

    press("Ctrl+4");
    EXPECT_TRUE(comesTo("SupportDevelopmentScreen")) << typeOf(shownPage()).toStdString();
    press("Ctrl+2");
    EXPECT_TRUE(comesTo("DesktopCalendarScreen")) << typeOf(shownPage()).toStdString();
}

TEST_F(DesktopShellView, QuickSectionChangesLeaveOnlyTheLastPage)
{
    // Clicks that land inside a running cross-fade, and one after it.
    QList<QPointer<QQuickItem>> made{shownPage()};
    harness.click(harness.find("navPreferences"));
    // The page is read straight after the click, without a wait, since the new page is current by
    // the time the click returns. The list's QPointers turn null when a page is destroyed, which
    // is how the end of the test tells dead pages from live ones.
    made << shownPage();
    const struct {
        int gapMs;
        const char *item;
    } clicks[] = {{0, "navPreferences"}, {40, "navCalendar"}, {120, "navSupport"}, {200, "navToday"}};
    // The waits add up: these clicks come at the earliest about 0, 40, 160 and 360 ms after the
    // first one.
    for (const auto &click : clicks) {
        // Fixed gaps on purpose: each click must land at its point of the cross-fade.
        QTest::qWait(click.gapMs);
        harness.click(harness.find(click.item));
        made << shownPage();
    }
    QQuickItem *last = made.constLast();
    ASSERT_EQ(typeOf(last), "TodayScreen");

    QQuickItem *stack = harness.find("sectionStack");
    QTRY_COMPARE(stack->childItems().size(), 1);
    EXPECT_EQ(stack->childItems().constFirst(), last);
    EXPECT_TRUE(last->isVisible());
    EXPECT_EQ(last->opacity(), 1.0);
    // Six pages were noted, the opening one and one for each of five clicks. The loop runs over 0
    // to 4 and leaves out the last, which has to survive.
    for (qsizetype i = 0; i + 1 < made.size(); ++i)
        EXPECT_TRUE(made[i].isNull()) << "page " << i << " is still alive";
}

TEST_F(DesktopShellView, ATextSizeChangeReachesEveryTextOfTheWindowAtOnce)
{
    const auto before = textSizesBelow(harness.rootItem());
    ASSERT_GT(before.size(), 10);
    // Texts that are rebuilt are released by deferred deletion. Delivering just those deletions
    // below clears their pointers without running timers or animations, so what is measured is the
    // state right after the change.
    DesktopTextScale::instance().setTextScale(1.25);
    // No time passes: only the texts built again are let go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qsizetype kept = 0;
    for (const auto &[text, size] : before) {
        // A text built again on the change is built at the new size.
        if (!text)
            continue;
        // Counted before the two named exceptions are left out, so the final check says how many
        // texts outlived the change; it keeps the test from passing when nearly all were rebuilt
        // and hardly anything was compared.
        ++kept;
        // The next prayer's name is sized by the hero's height, which the taller cards take from.
        if (text->objectName() == "nextName" || text->objectName() == "nextArabicName")
            continue;
        // A text of 16 pixels must now measure 20, as 16 × 1.25 = 20.
        EXPECT_NEAR(textPixelSize(text), size * 1.25, 0.01)
            << text->objectName().toStdString() << " " << text->property("text").toString().toStdString();
    }
    EXPECT_GT(kept, 10);
    EXPECT_EQ(harness
                  .saveThemeShots(QStringLiteral("desktop-shell-largest-text"),
                                  [this](bool dark) {
                                      providers.themeProvider()->setThemeMode(dark ? ThemeProvider::Dark
                                                                                   : ThemeProvider::Light);
                                  })
                  .size(),
              2);
}

TEST_F(DesktopShellView, TheAccountRowFollowsSignInAndSignOutWhereItIs)
{
    FakeProfileSource::Installed source;
    QQuickItem *row = harness.find("accountRow");
    ASSERT_TRUE(row);
    QQuickItem *name = harness.find("accountName");
    EXPECT_EQ(name->property("text").toString(), "Not signed in");
    // No backend in this window's build: no sign-in to send the user to.
    ASSERT_FALSE(BackendClient::instance().isInitialized());
    EXPECT_EQ(harness.find("accountHint")->property("text").toString(), "No accounts in this build");

    // The user has to be in the source before the signal goes out: the name is checked right after
    // the emit with no event loop turn between, so the row must read the new user during it.
    source->user = DesktopAccountUser{"u1", "amina.p@example.org", QJsonObject{{"full_name", "Amina Perera"}}};
    emit BackendClient::instance().authStateChanged(BackendClient::AuthEvent::signedIn);
    EXPECT_EQ(name->property("text").toString(), "Amina Perera");
    source->user.reset();
    emit BackendClient::instance().authStateChanged(BackendClient::AuthEvent::signedOut);
    EXPECT_EQ(name->property("text").toString(), "Not signed in");
    EXPECT_EQ(harness.find("accountRow"), row) << "the same row, not a new one";
    EXPECT_EQ(typeOf(shownPage()), "TodayScreen");
}

TEST_F(DesktopShellView, BannerAndHijriCardInLightAndDark)
{
    // The check starts on the turn of the event loop after the first frame;
    // the notice is made once it finds a release, and the page moves down
    // under it.
    QPointer<QQuickItem> banner;
    // The banner is looked up again on each round, as it may not exist yet when the wait starts.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        banner = harness.find("updateBanner");
        return banner && banner->isVisible();
    }));
    ASSERT_TRUE(banner);
    QQuickItem *stack = harness.find("sectionStack");
    const QRectF bannerRect = banner->mapRectToScene(QRectF(0, 0, banner->width(), banner->height()));
    // Both positions are taken in scene coordinates, so they compare directly whatever the items'
    // parents are.
    EXPECT_DOUBLE_EQ(stack->mapToScene(QPointF(0, 0)).y(), bannerRect.bottom());
    EXPECT_EQ(harness.find("updateText")->property("text").toString(), "Miqvera 1.4.0 is available");
    EXPECT_EQ(harness.find("hijriMonth")->property("text").toString(), "Ramadan");
    EXPECT_EQ(harness.find("accountName")->property("text").toString(), "Not signed in");

    const QStringList shots = harness.saveThemeShots(QStringLiteral("desktop-shell"), [this](bool dark) {
        providers.themeProvider()->setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light);
    });
    ASSERT_EQ(shots.size(), 2);

    harness.click(harness.find("dismissUpdate"));
    // Either end counts, a destroyed banner or a hidden one; the QPointer makes the first
    // readable.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !banner || !banner->isVisible(); }));
    EXPECT_EQ(stack->mapToScene(QPointF(0, 0)).y(), 0);
}

// An entry lights up under the pointer and fades out of the scene once the
// pointer leaves it, for the sidebar's margin or for the page.
TEST_F(DesktopShellView, ASidebarEntryFollowsThePointer)
{
    QQuickItem *entry = harness.find("navCalendar");
    QQuickItem *button = harness.find("navCalendarButton");
    ASSERT_TRUE(entry && button);
    // The background is the entry's first child, and is fetched anew on each use rather than held
    // in a pointer.
    const auto background = [entry] { return entry->childItems().value(0); };
    const QColor resting = entry->property("textColor").value<QColor>();
    EXPECT_FALSE(background()->isVisible());

    const QPoint outside[] = {QPoint(8, 8), harness.find("sectionStack")->mapToScene(QPointF(20, 20)).toPoint()};
    for (const QPoint at : outside) {
        harness.hover(button);
        QTRY_VERIFY(button->property("hovered").toBool());
        EXPECT_NE(entry->property("textColor").value<QColor>(), resting);
        QTRY_VERIFY(background()->isVisible());
        QTest::mouseMove(harness.window(), at);
        QTRY_VERIFY(!button->property("hovered").toBool());
        EXPECT_EQ(entry->property("textColor").value<QColor>(), resting);
        QTRY_VERIFY(!background()->isVisible());
    }
}

TEST_F(DesktopShellView, TheSidebarAndTheNoticeByKeyboard)
{
    using namespace keyboard_focus;
    QQuickWindow *window = harness.window();
    const char *tabOrder[] = {"navTodayButton", "navCalendarButton", "navSupportButton", "navPreferencesButton",
                              "accountButton",  "downloadButton",    "dismissUpdate"};
    for (const char *name : tabOrder) {
        pressKey(window, Qt::Key_Tab);
        EXPECT_EQ(nameOf(focused(window)), name);
        EXPECT_TRUE(ringShown(focused(window))) << name;
    }
    // The walk forward ended on index 6, dismissUpdate, so the way back starts at index 5 and ends
    // on navTodayButton at index 0.
    for (int i = std::size(tabOrder) - 2; i >= 0; --i) {
        pressKey(window, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(nameOf(focused(window)), tabOrder[i]);
    }
    // The arrows walk the sidebar's entries and stop at its first.
    pressKey(window, Qt::Key_Up);
    EXPECT_EQ(nameOf(focused(window)), "navTodayButton");
    // Down twice goes from Today over Calendar to Support, which leaves the focus where Space then
    // opens the support page.
    pressKey(window, Qt::Key_Down);
    pressKey(window, Qt::Key_Down);
    EXPECT_EQ(nameOf(focused(window)), "navSupportButton");
    EXPECT_TRUE(ringShown(focused(window)));
    EXPECT_EQ(harness.saveThemeShots(QStringLiteral("desktop-shell-focus"),
                                     [this](bool dark) {
                                         providers.themeProvider()->setThemeMode(dark ? ThemeProvider::Dark
                                                                                      : ThemeProvider::Light);
                                     })
                  .size(),
              2);
    pressKey(window, Qt::Key_Space);
    EXPECT_EQ(typeOf(shownPage()), "SupportDevelopmentScreen");
    // The shortcuts still answer wherever the focus is.
    press("Ctrl+2");
    EXPECT_TRUE(comesTo("DesktopCalendarScreen")) << typeOf(shownPage()).toStdString();
    // Ctrl+2 changed the page but not the focus, which is still on the support entry. Two steps up
    // therefore reach Today, and Return opens it.
    pressKey(window, Qt::Key_Up);
    pressKey(window, Qt::Key_Up);
    pressKey(window, Qt::Key_Return);
    EXPECT_EQ(typeOf(shownPage()), "TodayScreen");
}

TEST(DesktopStartupWaitView, LightAndDark)
{
    RootProviders providers;
    RootProviders::setCurrent(&providers);
    {
        // The inner block ends the window and its views before the current providers are cleared,
        // as the views may still read them while they exist.
        QuickViewHarness harness;
        registerDesktopImageProviders(*harness.window()->engine(), AssetBundle::defaultRoot());
        ASSERT_TRUE(harness.load(QUrl("qrc:/Miqvera/ui/features/desktop/views/DesktopStartupWait.qml"), {},
                                 QSize(1100, 760)))
            << harness.errors().join('\n').toStdString();
        EXPECT_EQ(harness.saveThemeShots(QStringLiteral("desktop-startup-wait"),
                                         [&providers](bool dark) {
                                             providers.themeProvider()->setThemeMode(dark ? ThemeProvider::Dark
                                                                                          : ThemeProvider::Light);
                                         })
                      .size(),
                  2);
    }
    RootProviders::setCurrent(nullptr);
}

TEST(DesktopOnboardingView, BothStagesInLightAndDark)
{
    RootProviders providers;
    RootProviders::setCurrent(&providers);
    AppFonts::loadBundled(AssetBundle(AssetBundle::defaultRoot()));
    auto dialogs = std::make_shared<RecordingDesktopDialogs>();
    OnboardingModel::Services s = kandyOnboarding(dialogs);
    // These two services take the location path as far as the confirmation dialog: permission is
    // granted and Kandy is found, so the user's answer decides.
    s.requestLocationPermission = []() -> QCoro::Task<bool> { co_return true; };
    s.checkForLocationChange = []() -> QCoro::Task<std::optional<DetectedLocationChange>> {
        co_return DetectedLocationChange{"Kandy", "Sri Lanka", 7.29, 80.63};
    };
    OnboardingModel model(std::move(s));
    {
        QuickViewHarness harness;
        registerDesktopImageProviders(*harness.window()->engine(), AssetBundle::defaultRoot());
        ASSERT_TRUE(harness.load(QUrl("qrc:/Miqvera/ui/features/desktop/views/onboarding/DesktopOnboardingScreen.qml"),
                                 {{"model", QVariant::fromValue<QObject *>(&model)}}, QSize(1100, 760)))
            << harness.errors().join('\n').toStdString();
        auto setDark = [&providers](bool dark) {
            providers.themeProvider()->setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light);
        };
        EXPECT_TRUE(harness.find("onboardingSky")->isVisible());
        EXPECT_EQ(harness.saveThemeShots(QStringLiteral("desktop-onboarding-location"), setDark).size(), 2);

        // While the detected place waits for its confirmation both buttons rest.
        QQuickItem *chooseCity = harness.find("chooseCityButton");
        QQuickItem *useLocation = harness.find("useLocationButton");
        // The dialog is held open so that the model stays busy long enough to look at the buttons.
        // holdOpen is lowered before release(), so that a later dialog is not held as well.
        dialogs->holdOpen = true;
        harness.click(useLocation);
        ASSERT_TRUE(QTest::qWaitFor([&model]() { return model.busy(); }));
        EXPECT_FALSE(chooseCity->isEnabled());
        EXPECT_FALSE(useLocation->isEnabled());
        EXPECT_TRUE(useLocation->property("loading").toBool());
        dialogs->holdOpen = false;
        dialogs->release(); // declined: back to the buttons without a message
        ASSERT_TRUE(QTest::qWaitFor([&model]() { return !model.busy(); }));
        EXPECT_TRUE(chooseCity->isEnabled());
        EXPECT_TRUE(useLocation->isEnabled());
        EXPECT_EQ(model.error(), "");
        harness.click(harness.find("chooseCityButton"));
        ASSERT_TRUE(QTest::qWaitFor([&model] { return model.setupStage(); }));
        // The title has a typographic apostrophe outside ASCII, hence fromUtf8, and a line break
        // that is part of the text.
        EXPECT_EQ(harness.find("setupTitle")->property("text").toString(), QString::fromUtf8("You’re set for\nKandy."));
        EXPECT_EQ(harness.saveThemeShots(QStringLiteral("desktop-onboarding-setup"), setDark).size(), 2);
    }
    RootProviders::setCurrent(nullptr);
}

TEST(DesktopOnboardingView, TheKeyboardAloneChoosesTheCityAndOpensTheApplication)
{
    using namespace keyboard_focus;
    RootProviders providers;
    RootProviders::setCurrent(&providers);
    AppFonts::loadBundled(AssetBundle(AssetBundle::defaultRoot()));
    auto dialogs = std::make_shared<RecordingDesktopDialogs>();
    OnboardingModel::Services s = kandyOnboarding(dialogs);
    // No location services are set here: the walk puts the focus on useLocationButton but never
    // presses it.
    OnboardingModel model(std::move(s));
    bool opened = false;
    // The flag is the test's evidence that the last key press reached the model, as no application
    // opens here.
    QObject::connect(&model, &OnboardingModel::done, [&opened]() { opened = true; });
    {
        QuickViewHarness harness;
        registerDesktopImageProviders(*harness.window()->engine(), AssetBundle::defaultRoot());
        ASSERT_TRUE(harness.load(QUrl("qrc:/Miqvera/ui/features/desktop/views/onboarding/DesktopOnboardingScreen.qml"),
                                 {{"model", QVariant::fromValue<QObject *>(&model)}}, QSize(1100, 760)))
            << harness.errors().join('\n').toStdString();
        QQuickWindow *window = harness.window();
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));

        // Each key, and the control the focus then shows on.
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            const char *focus;
        } walk[] = {
            {Qt::Key_Tab, Qt::NoModifier, "chooseCityButton"},
            {Qt::Key_Tab, Qt::NoModifier, "useLocationButton"},
            {Qt::Key_Backtab, Qt::ShiftModifier, "chooseCityButton"},
        };
        // The walk ends back on chooseCityButton, because the Return after the screenshots has to
        // press that one.
        for (const auto &step : walk) {
            pressKey(window, step.key, step.modifiers);
            EXPECT_EQ(nameOf(focused(window)), step.focus);
            EXPECT_TRUE(ringShown(focused(window))) << step.focus;
            EXPECT_TRUE(inView(focused(window))) << step.focus;
        }
        EXPECT_EQ(harness.saveThemeShots(QStringLiteral("desktop-onboarding-focus"),
                                         [&providers](bool dark) {
                                             providers.themeProvider()->setThemeMode(dark ? ThemeProvider::Dark
                                                                                          : ThemeProvider::Light);
                                         })
                      .size(),
                  2);

        pressKey(window, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&model]() { return model.setupStage(); }));
        // One dialog for one press: a key that set off the button twice would count two.
        EXPECT_EQ(dialogs->count("city"), 1);

        // The set-up stage: the switch, then the button that opens the application.
        pressKey(window, Qt::Key_Tab);
        EXPECT_EQ(nameOf(focused(window)), "notificationsSwitch");
        EXPECT_TRUE(ringShown(focused(window)));
        pressKey(window, Qt::Key_Tab);
        EXPECT_EQ(nameOf(focused(window)), "openButton");
        EXPECT_TRUE(ringShown(focused(window)));
        EXPECT_TRUE(inView(focused(window)));
        // Enter on the numeric keypad has its own key code, apart from the Key_Return used above,
        // so this covers the second way to press a button.
        pressKey(window, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_TRUE(QTest::qWaitFor([&opened]() { return opened; }));
    }
    RootProviders::setCurrent(nullptr);
}
