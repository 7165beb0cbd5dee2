/*
 * Runs the desktop Preferences groups in a Qt Quick view and checks which rows show, which
 * controls rest during a task, what a screen reader hears and how the page looks in dark and
 * light. Clicks pass through a QML probe to the group models; the widget and launch-at-login
 * models call services that reach the rig's fake host, and the shared page model stays busy until
 * the answer arrives. Service state that the page must open with is set before show().
 */
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "../unit/desktop_services/floating_widget_rig.h"
#include "checkout_path.h"
#include "desktop_view_assets.h"
#include "keyboard_focus.h"
#include "preferences/preferences.h"
#include "providers/desktop_theme_provider.h"
#include "quick_view_harness.h"
#include "task_wait.h"
#include "ui/core/root_providers.h"
#include "ui/features/desktop/services/windows_floating_widget_service.h"
#include "ui/features/desktop/services/windows_launch_at_login_service.h"
#include "ui/features/desktop/view_models/preferences_appearance_group_model.h"
#include "ui/features/desktop/view_models/preferences_model.h"
#include "ui/features/desktop/view_models/preferences_this_pc_group_model.h"
#include "ui/features/desktop/view_models/preferences_widgets_group_model.h"

namespace {

// The desktop, appearance, account and updates groups over a page model, a
// floating-widget service that talks to a fake host, and the root's theme.
class PreferencesDesktopGroupsTest : public testing::Test, protected FloatingWidgetRig {
protected:
    void SetUp() override
    {
        // The shared store and the current providers are process-wide pointers, so both are set
        // before any QML loads, and TearDown() clears them while their objects still live.
        Preferences::setShared(&preferences);
        RootProviders::setCurrent(&providers);
        useDesktopAssets(*harness.window()->engine());
        widgets.setPage(&page);
        thisPc.setPage(&page);
        appearance.setProvider(providers.themeProvider());
    }
    void TearDown() override
    {
        RootProviders::setCurrent(nullptr);
        Preferences::setShared(nullptr);
    }

    // The ASSERT leaves only this helper, so each test checks HasFatalFailure() after calling it
    // and stops before touching an empty view.
    void show()
    {
        ASSERT_TRUE(harness.load(QUrl::fromLocalFile(checkoutPath(UI_TEST_DATA "/PreferencesDesktopGroupsProbe.qml")),
                                 {{QStringLiteral("page"), QVariant::fromValue(&page)},
                                  {QStringLiteral("widgets"), QVariant::fromValue(&widgets)},
                                  {QStringLiteral("appearance"), QVariant::fromValue(&appearance)},
                                  {QStringLiteral("thisPc"), QVariant::fromValue(&thisPc)}},
                                 {1100, 900}))
            << harness.errors().join('\n').toStdString();
    }
    // A missing name is recorded as a failure but null still comes back, so callers test the
    // pointer before using it.
    QQuickItem *item(const QString &name) const
    {
        QQuickItem *found = QuickViewHarness::itemBelow(harness.rootItem(), name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // Unlike item(), an absent name counts as hidden without a failure, because a row may be
    // either not built or not visible. isVisible() also takes the parents into account.
    bool shown(const QString &name) const
    {
        QQuickItem *found = QuickViewHarness::itemBelow(harness.rootItem(), name);
        return found && found->isVisible();
    }
    // Runs the event loop for at most 1000 passes while the page is busy. It gives up silently, so
    // the checks after it must prove the outcome.
    void settle()
    {
        for (int i = 0; i < 1000 && page.busy(); ++i)
            QCoreApplication::processEvents();
    }

    RootProviders providers;
    PreferencesModel page{PreferencesModel::Services{}};
    // The rig is a base class, so its service and channels exist before these members are built
    // and outlast them.
    PreferencesWidgetsGroupModel widgets{&service};
    WindowsLaunchAtLoginService launch{&channels};
    PreferencesThisPcGroupModel thisPc{
        PreferencesThisPcGroupModel::Services{[this](bool on) { return launch.setEnabled(on); }, nullptr}};
    PreferencesAppearanceGroupModel appearance;
    // Last, so the view goes before the models it shows.
    QuickViewHarness harness;
};

TEST_F(PreferencesDesktopGroupsTest, WidgetOptionsAndTheSizeRowsShowOnlyWhileAWidgetShows)
{
    show();
    if (HasFatalFailure())
        return;
    EXPECT_FALSE(shown("widgetOptions_pill"));
    EXPECT_FALSE(shown("widgetSizeRow"));
    EXPECT_FALSE(shown("widgetPositionsRow"));

    ASSERT_NE(item("widgetSwitch_pill"), nullptr);
    harness.click(item("widgetSwitch_pill"));
    settle();
    QTRY_VERIFY(shown("widgetOptions_pill"));
    EXPECT_TRUE(shown("widgetSizeRow"));
    EXPECT_TRUE(shown("widgetPositionsRow"));
    // Options belong to one widget: turning on the pill leaves the ring's hidden.
    EXPECT_FALSE(shown("widgetOptions_ring"));

    // The same switch turns the pill off again; it was the only widget on, so the shared rows go
    // too.
    harness.click(item("widgetSwitch_pill"));
    settle();
    QTRY_VERIFY(!shown("widgetSizeRow"));
}

TEST_F(PreferencesDesktopGroupsTest, BusyRestsTheServiceControlsOnly)
{
    // A widget is on before the page opens, because the size controls show only while a widget
    // does.
    runTask(service.setVisible(WindowsDesktopWidget::wallText, true));
    show();
    if (HasFatalFailure())
        return;
    // The fake host keeps its answers back, which leaves the task running and the page busy until
    // answerAll().
    host.hold = true;
    ASSERT_NE(item("launchAtLoginSwitch"), nullptr);
    harness.click(item("launchAtLoginSwitch"));
    ASSERT_TRUE(page.busy());
    // A missing item would satisfy EXPECT_FALSE here, but item() has then already recorded its own
    // failure.
    for (const char *name : {"widgetSwitch_pill", "widgetLook_wall_text", "widgetSizeChoice", "resetWidgetsButton",
                             "googleButton", "checkUpdatesButton"})
        EXPECT_FALSE(item(name) && item(name)->isEnabled()) << name;
    for (const char *name : {"trayFormatChoice", "textSizeChoice"})
        EXPECT_TRUE(item(name) && item(name)->isEnabled()) << name;
    host.answerAll();
    settle();
    EXPECT_TRUE(page.launchAtLogin());
    EXPECT_TRUE(item("googleButton") && item("googleButton")->isEnabled());
}

// Each text-size choice is a letter drawn bigger; a screen reader says what
// it chooses, on the choice and on the control that holds the selection.
TEST_F(PreferencesDesktopGroupsTest, TextSizeChoicesAreSpokenAsTheirScale)
{
    show();
    if (HasFatalFailure())
        return;
    QQuickItem *choice = item("textSizeChoice");
    ASSERT_NE(choice, nullptr);
    const QStringList said{"Text size 80 %", "Text size 85 %", "Text size 90 %", "Text size 95 %",
                           "Text size 100 %"};
    // Segment numbers follow the list from 0, so segment_2 must say "Text size 90 %".
    for (int i = 0; i < int(said.size()); ++i) {
        QQuickItem *segment = QuickViewHarness::itemBelow(choice, QStringLiteral("segment_%1").arg(i));
        ASSERT_NE(segment, nullptr) << i;
        EXPECT_EQ(keyboard_focus::spokenName(segment), said.at(i));
    }
    // Changing the provider, not clicking a segment, shows that the control follows the theme: 0.9
    // is spoken as 90 %.
    providers.themeProvider()->setFontScale(0.9);
    EXPECT_EQ(keyboard_focus::spokenName(choice), "Text size 90 %");
}

// The desktop's way to the notices: the Updates group opens them in a dialog,
// which its close button closes.
TEST_F(PreferencesDesktopGroupsTest, TheThirdPartyNoticesOpenInADialog)
{
    show();
    if (HasFatalFailure())
        return;
    ASSERT_NE(item("noticesButton"), nullptr);
    // The Updates group closes the right column, below the window's first fold.
    harness.window()->resize(1100, int(harness.rootItem()->implicitHeight()));
    // A click lands at a window position, so the window must have reached its new height before
    // the button is pressed.
    ASSERT_TRUE(QTest::qWaitFor([this] { return harness.window()->height() >= harness.rootItem()->implicitHeight(); }));
    harness.click(item("noticesButton"));
    // item() searches below the page's root, and the dialog is outside it, so this search starts
    // at the window's content. It looks afresh on each call, because the dialog's items come and
    // go.
    const auto dialogItem = [this](const char *name) {
        return QuickViewHarness::findInTree(harness.window()->contentItem(), QString::fromUtf8(name));
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogItem("notice_0") && dialogItem("notice_0")->isVisible(); }))
        << "build the third_party_notices target";
    EXPECT_TRUE(dialogItem("closeNoticesButton")->isVisible());
    EXPECT_EQ(harness.saveThemeShots(QStringLiteral("preferences-notices-dialog"), [this](bool dark) {
        providers.themeProvider()->setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light);
    }).size(), 2);
    harness.click(QuickViewHarness::itemBelow(dialogItem("notice_0"), "noticeRow"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogItem("noticeText") && dialogItem("noticeText")->isVisible(); }));
    EXPECT_EQ(harness.saveThemeShots(QStringLiteral("preferences-notices-dialog-open"), [this](bool dark) {
        providers.themeProvider()->setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light);
    }).size(), 2);
    harness.click(dialogItem("closeNoticesButton"));
    // Closing must take the screen out of the item tree; hiding it would not be enough.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogItem("thirdPartyNoticesScreen"); }));
}

TEST_F(PreferencesDesktopGroupsTest, GroupsRenderInBothBrightnesses)
{
    // Both tasks finish before show(), so the pictures include a widget that is on, with its
    // options.
    runTask(service.setVisible(WindowsDesktopWidget::nextPrayer, true));
    runTask(service.setAlwaysOnTop(WindowsDesktopWidget::nextPrayer, true));
    show();
    if (HasFatalFailure())
        return;
    // Signed out, "Continue with Google" carries the four-colour mark.
    ASSERT_NE(item("googleButton"), nullptr);
    QQuickItem *mark = QuickViewHarness::itemBelow(item("googleButton"), "googleMark");
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->isVisible());
    const QStringList shots = harness.saveThemeShots(QStringLiteral("preferences-desktop-groups"), [this](bool dark) {
        providers.themeProvider()->setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light);
    });
    EXPECT_EQ(shots.size(), 2);
}

} // namespace
