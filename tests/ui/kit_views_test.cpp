/*
 * Loads small QML probe files and checks how the kit's buttons, switches, scoped colours,
 * confirmation dialogs and page transitions behave. The fixture makes its own root providers
 * current before a file is loaded, so the views take their colours from a theme the test controls.
 * Results are read from the properties of named items, from counters on the probe's root, or, for
 * dialogs and transitions, by waiting until an answer or state arrives.
 */
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

#include "providers/desktop_theme_provider.h"
#include "checkout_path.h"
#include "quick_view_harness.h"
#include "ui/core/desktop_palette.h"
#include "ui/core/root_providers.h"
#include "widgets/app_dialog.h"
#include "widgets/app_kit.h"
#include "widgets/app_kit_enums.h"
#include "widgets/page_transitions.h"

namespace {

// The kit's views over a root whose theme provider has no saved choices.
class KitViewsTest : public testing::Test {
protected:
    void SetUp() override { RootProviders::setCurrent(&providers); }
    // The current providers are a plain global pointer, cleared here before the member it points
    // to is destroyed.
    void TearDown() override { RootProviders::setCurrent(nullptr); }

    // Reads the file from the source checkout, not from the compiled resources. UI_TEST_DATA must
    // be a string literal, as it is joined to the slash at compile time.
    void load(const char *file)
    {
        ASSERT_TRUE(harness.load(QUrl::fromLocalFile(checkoutPath(UI_TEST_DATA "/") + file)))
            << harness.errors().join('\n').toStdString();
    }
    // A missing item fails the test but does not stop it, which is why tests assert on the pointer
    // before going on with it.
    QQuickItem *item(const char *name)
    {
        QQuickItem *found = harness.find(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    ThemeProvider &theme() { return *providers.themeProvider(); }

    RootProviders providers;
    // Declared after the providers, so the views are destroyed while the providers still exist.
    QuickViewHarness harness;
};

// Searches all levels below the parent. The buttons use the same names for their parts, so the
// search has to start from one button.
QQuickItem *childNamed(QObject *parent, const char *name) { return parent->findChild<QQuickItem *>(name); }

} // namespace

TEST_F(KitViewsTest, ALoadingButtonShowsTheSpinnerIgnoresTapsAndIsAtHalfStrength)
{
    load("KitProbe.qml");
    QQuickItem *loading = item("loadingButton");
    QQuickItem *ready = item("readyButton");
    ASSERT_TRUE(loading && ready);

    EXPECT_TRUE(childNamed(loading, "buttonSpinner")->isVisible());
    EXPECT_FALSE(childNamed(loading, "buttonLabel")->isVisible());
    harness.click(loading);
    // The counter sits on the root and the ready button raises it too, so 0 here and 1 further
    // down show that only the second click got through.
    EXPECT_EQ(harness.rootItem()->property("pressedCount").toInt(), 0);

    const QColor dimmed = childNamed(loading, "buttonSurface")->property("color").value<QColor>();
    const QColor full = childNamed(ready, "buttonSurface")->property("color").value<QColor>();
    // rgb() leaves the alpha out: the colour must be the same and only its strength halved. The
    // tolerance covers rounding, so a full alpha of 1 allows 0.49 to 0.51.
    EXPECT_EQ(dimmed.rgb(), full.rgb());
    EXPECT_NEAR(dimmed.alphaF(), full.alphaF() / 2, 0.01);

    harness.click(ready);
    EXPECT_EQ(harness.rootItem()->property("pressedCount").toInt(), 1);
    EXPECT_FALSE(item("inertButton")->property("interactive").toBool());
}

TEST_F(KitViewsTest, ASwitchOnlyAsksItsHandlerAndNeverFlipsItself)
{
    load("KitProbe.qml");
    QQuickItem *inert = item("inertSwitch");
    QQuickItem *live = item("liveSwitch");
    ASSERT_TRUE(inert && live);

    harness.click(inert);
    EXPECT_FALSE(inert->property("value").toBool());
    EXPECT_DOUBLE_EQ(inert->opacity(), 0.6);

    // The handler is told the wanted value, true, while the switch goes on showing false: its
    // value changes only when its owner sets it.
    harness.click(live);
    EXPECT_EQ(harness.rootItem()->property("changedCount").toInt(), 1);
    EXPECT_TRUE(harness.rootItem()->property("lastChangedValue").toBool());
    EXPECT_FALSE(live->property("value").toBool());
    EXPECT_DOUBLE_EQ(live->opacity(), 1.0);
}

TEST_F(KitViewsTest, AScopedBrightnessHoldsForItsSubtreeAndPopupsWhileTheRestFollowsTheProvider)
{
    load("KitProbe.qml");
    // Looks the item up at each call, so the colour is the one after the latest theme change.
    const auto colorOf = [this](const char *name) { return item(name)->property("color").value<QColor>(); };
    theme().setThemeMode(ThemeProvider::Light);
    EXPECT_EQ(colorOf("inheritedSwatch"), theme().colorsFor(false).background);
    EXPECT_EQ(colorOf("darkSwatch"), theme().colorsFor(true).background);

    theme().setThemeMode(ThemeProvider::Dark);
    EXPECT_EQ(colorOf("inheritedSwatch"), theme().colorsFor(true).background);
    // The provider is in dark mode here, and the swatch with the fixed dark scope must take the
    // previewed theme's dark colours as well.
    theme().previewThemeById("rose_gold");
    EXPECT_EQ(colorOf("darkSwatch"), theme().colorsFor(true).background);
    // Worked out from the palette directly, so the provider is not merely compared with itself.
    EXPECT_EQ(theme().colorsFor(true).background, DesktopDesign::palette(true, AppThemes::getThemeById("rose_gold").dark,
                                                                         "rose_gold").background);

    // A popup belongs where it is declared, not under the window's overlay,
    // also when the theme changes while it is open.
    QObject *dialog = harness.rootItem()->findChild<QObject *>("scopedDialog");
    ASSERT_NE(dialog, nullptr);
    QMetaObject::invokeMethod(dialog, "open");
    // The switch to light happens while the dialog is open; its panel must keep the dark card
    // colour of the scope it is declared in.
    theme().setThemeMode(ThemeProvider::Light);
    QQuickItem *panel = dialog->property("contentItem").value<QQuickItem *>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->property("color").value<QColor>(), theme().colorsFor(true).backgroundCard);
}

TEST_F(KitViewsTest, AConfirmationAnswersFalseWhenDismissedAndTrueOnlyForItsConfirmButton)
{
    load("KitProbe.qml");
    QQuickItem *contentItem = harness.window()->contentItem();
    // Opens a confirmation and returns once it is fully open. The answer comes later through the
    // reference, so the caller's optional must outlive the dialog; while it is empty, nothing has
    // been answered, which a plain bool could not tell from false.
    const auto ask = [&](bool destructive, std::optional<bool> &answer) {
        AppDialog::confirm(harness.rootItem(), "Delete this reminder?", "It is removed from this device.", "Delete",
                           "Keep", destructive)
            .then([&answer](bool confirmed) { answer = confirmed; });
        QObject *dialog = contentItem->findChild<QObject *>("confirmDialog");
        EXPECT_NE(dialog, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([dialog] { return dialog->property("opened").toBool(); }));
        return dialog;
    };

    std::optional<bool> dismissed;
    QObject *first = ask(true, dismissed);
    ASSERT_NE(first, nullptr);
    // A destructive question gives its confirm button the secondary look; the harmless one below
    // gets the primary.
    EXPECT_EQ(first->findChild<QQuickItem *>("confirmButton")->property("variant").toInt(), AppButtonVariant::Secondary);
    // A point in the window's corner, outside the panel, so this click dismisses the dialog.
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dismissed.has_value(); }));
    EXPECT_EQ(dismissed, false);

    std::optional<bool> confirmed;
    QObject *second = ask(false, confirmed);
    ASSERT_NE(second, nullptr);
    QQuickItem *confirmButton = second->findChild<QQuickItem *>("confirmButton");
    EXPECT_EQ(confirmButton->property("variant").toInt(), AppButtonVariant::Primary);
    harness.click(confirmButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return confirmed.has_value(); }));
    EXPECT_EQ(confirmed, true);
}

TEST_F(KitViewsTest, GoingBackPopsTheTopPageThroughItsRouteInReverse)
{
    load("TransitionHost.qml");
    QQuickItem *stack = harness.rootItem();
    QQuickItem *first = item("firstPage");
    ASSERT_NE(first, nullptr);
    // With only the first page on the stack there is nothing to go back to.
    EXPECT_FALSE(AppKit::goBack(first));

    QVariant route;
    const QVariantMap properties{{"heading", "Next"}};
    // A QML function without typed parameters takes and returns QVariant, so every argument is
    // wrapped; with other types the call would find no match.
    QMetaObject::invokeMethod(stack, "pushPage", Q_RETURN_ARG(QVariant, route),
                              Q_ARG(QVariant, stack->property("nextPage")), Q_ARG(QVariant, properties),
                              Q_ARG(QVariant, int(PageTransitions::ZoomFade)), Q_ARG(QVariant, QVariant()));
    auto *page = route.value<QQuickItem *>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->property("pageItem").value<QQuickItem *>()->property("heading").toString(), "Next");
    // The push has to finish first, so that going back starts from a page at rest.
    EXPECT_TRUE(QTest::qWaitFor([stack] { return !stack->property("busy").toBool(); }));
    EXPECT_DOUBLE_EQ(page->opacity(), 1.0);

    // goBack is given the page's content, not the route around it, and must find the route itself.
    EXPECT_TRUE(AppKit::goBack(page->property("pageItem").value<QQuickItem *>()));
    // Reversing is set at once, while the depth drops to 1 only later, hence the wait.
    EXPECT_TRUE(page->property("reversing").toBool());
    EXPECT_TRUE(QTest::qWaitFor([stack] { return stack->property("depth").toInt() == 1; }));
}
