/*
 * Checks how the kit's shadow, buttons, segmented control, avatars and cut texts look and answer
 * the pointer, by loading a QML page into a harness window and reading item properties or grabbed
 * pixels. The fixture installs the root providers, the image assets and a failing picture fetch
 * before a page loads. The button, segment, avatar and text tests share DesktopKitProbe.qml, whose
 * root keeps a press count and a list of changes.
 */
#include <QImage>
#include <QQmlEngine>
#include <QTest>
#include <gtest/gtest.h>

#include "desktop_view_assets.h"
#include "checkout_path.h"
#include "providers/desktop_theme_provider.h"
#include "quick_view_harness.h"
#include "ui/core/root_providers.h"
#include "ui/features/desktop/views/kit/avatar_picture_loader.h"

namespace {

// The desktop kit's views over a root whose theme provider has no saved
// choices, with the kit's image providers and a recording picture fetch.
class DesktopKitViewsTest : public testing::Test {
protected:
    void SetUp() override
    {
        RootProviders::setCurrent(&providers);
        useDesktopAssets(*harness.window()->engine());
        // The address is noted before the throw, so a test can see what was asked for although no
        // picture arrives. The co_return after the throw is not reached, but it makes the lambda a
        // coroutine, and the exception therefore travels inside the task to whoever awaits it
        // instead of leaving the call itself.
        AvatarPictureLoader::instance().setFetch([this](QUrl url) -> QCoro::Task<QByteArray> {
            fetched << url.toString();
            throw std::runtime_error("no route to the picture");
            co_return QByteArray();
        });
    }
    void TearDown() override
    {
        // The loader is shared by the whole process and the stored fetch captures this fixture, so
        // it has to go before the fixture does.
        AvatarPictureLoader::instance().setFetch({});
        RootProviders::setCurrent(nullptr);
    }

    void load(const char *file, QSize size = {900, 600})
    {
        loadUrl(QUrl::fromLocalFile(checkoutPath(UI_TEST_DATA "/") + file), size);
    }
    // A failed ASSERT inside a helper leaves just that helper. The test carries on, and has to ask
    // HasFatalFailure() or check its items for null before it uses them.
    void loadUrl(const QUrl &url, QSize size)
    {
        ASSERT_TRUE(harness.load(url, {}, size)) << harness.errors().join('\n').toStdString();
    }
    QQuickItem *item(const char *name)
    {
        QQuickItem *found = harness.find(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    int pressedCount() const { return harness.rootItem()->property("pressedCount").toInt(); }
    QColor background(QQuickItem *button) const { return button->property("background").value<QColor>(); }

    RootProviders providers;
    QuickViewHarness harness;
    QStringList fetched;
};

} // namespace

TEST_F(DesktopKitViewsTest, AShadowHiddenAtFirstIsDrawnOnceShown)
{
    load("ShadowProbe.qml", {200, 200});
    QQuickItem *shadow = item("shadow");
    ASSERT_TRUE(shadow);
    // Just outside the box's left edge, in the middle of its height.
    EXPECT_EQ(harness.window()->grabWindow().pixelColor(45, 100), QColor(Qt::white));
    shadow->setVisible(true);
    // Grabbing again renders a new frame with the shadow in it. White has lightness 255, so a
    // value under 200 shows a clear darkening without tying the test to an exact colour.
    EXPECT_LT(harness.window()->grabWindow().pixelColor(45, 100).lightness(), 200);
}

TEST_F(DesktopKitViewsTest, AButtonWithoutAnActionIsDimmedAndIgnoresTapsAndHover)
{
    load("DesktopKitProbe.qml");
    QQuickItem *inert = item("inertButton");
    ASSERT_NE(inert, nullptr);
    EXPECT_DOUBLE_EQ(inert->property("contentOpacity").toDouble(), 0.5);
    const QColor before = background(inert);
    harness.hover(inert);
    // The button does notice the pointer, which proves that the unchanged colour below is not just
    // a hover that missed.
    EXPECT_TRUE(inert->property("hovered").toBool());
    EXPECT_EQ(background(inert), before);
    harness.click(inert);
    EXPECT_EQ(pressedCount(), 0);
}

TEST_F(DesktopKitViewsTest, ALoadingButtonKeepsFullStrengthShowsTheSpinnerAndTakesNoTap)
{
    load("DesktopKitProbe.qml");
    QQuickItem *loading = item("loadingButton");
    ASSERT_NE(loading, nullptr);
    EXPECT_DOUBLE_EQ(loading->property("contentOpacity").toDouble(), 1.0);
    // The search starts at the button because part names repeat: readyButton has a buttonGlyph of
    // its own.
    EXPECT_TRUE(QuickViewHarness::itemBelow(loading, "buttonSpinner")->isVisible());
    EXPECT_FALSE(QuickViewHarness::itemBelow(loading, "buttonGlyph")->isVisible());
    harness.click(loading);
    EXPECT_EQ(pressedCount(), 0);
}

TEST_F(DesktopKitViewsTest, AnEnabledButtonMixesItsHoverColourAndPressesOnce)
{
    load("DesktopKitProbe.qml");
    QQuickItem *ready = item("readyButton");
    QQuickItem *text = item("textButton");
    ASSERT_TRUE(ready && text);
    const QColor resting = background(ready);
    EXPECT_EQ(background(text).alpha(), 0);

    harness.hover(ready);
    EXPECT_NE(background(ready), resting);
    // Moving to the second button is also what takes the pointer off the first, so one step checks
    // both the return to rest and the new hover colour.
    harness.hover(text);
    EXPECT_EQ(background(ready), resting);
    EXPECT_EQ(background(text), providers.themeProvider()->desktopPalette().fill);

    harness.click(ready);
    EXPECT_EQ(pressedCount(), 1);
    EXPECT_TRUE(QuickViewHarness::itemBelow(ready, "buttonGlyph")->isVisible());
}

TEST_F(DesktopKitViewsTest, ASegmentedControlReportsEveryTapAndOnlyWithAHandler)
{
    load("DesktopKitProbe.qml");
    QQuickItem *live = item("liveSegmented");
    QQuickItem *inert = item("inertSegmented");
    ASSERT_TRUE(live && inert);
    QQuickItem *first = QuickViewHarness::itemBelow(live, "segment_0");
    QQuickItem *second = QuickViewHarness::itemBelow(live, "segment_1");
    ASSERT_TRUE(first && second);
    harness.click(first);
    harness.click(second);
    const QVariantList changes = harness.rootItem()->property("changes").toList();
    ASSERT_EQ(changes.size(), 2);
    // The selected segment reports itself again.
    EXPECT_EQ(changes[0].toString(), "a");
    EXPECT_EQ(changes[1].toString(), "b");

    EXPECT_FALSE(inert->property("interactive").toBool());
    ASSERT_NE(QuickViewHarness::itemBelow(inert, "segment_1"), nullptr);
    harness.click(QuickViewHarness::itemBelow(inert, "segment_1"));
    // The value is the option's own and not its index: 1 belongs to segment_0, which stays
    // selected after the tap on segment_1.
    EXPECT_EQ(inert->property("value").toInt(), 1);
    EXPECT_TRUE(QuickViewHarness::itemBelow(inert, "segment_0")->property("selected").toBool());
    EXPECT_FALSE(QuickViewHarness::itemBelow(inert, "segment_1")->property("selected").toBool());
}

TEST_F(DesktopKitViewsTest, AnAvatarFetchesOnlyHttpsAndShowsTheInitialWithoutAPicture)
{
    load("DesktopKitProbe.qml");
    // Gives an empty string when the initial is absent or hidden, so either case fails the
    // comparison with a letter.
    const auto initialOf = [this](const char *name) {
        QQuickItem *avatar = item(name);
        QQuickItem *initial = QuickViewHarness::itemBelow(avatar, "avatarInitial");
        return initial && initial->isVisible() ? initial->property("text").toString() : QString();
    };
    // The fetch may start after loading, hence the wait. One entry means that neither the empty
    // nor the http avatar asked for a picture up to then, and since the https fetch threw, that
    // avatar keeps an empty source and shows its letter Z.
    QTRY_COMPARE(fetched.size(), 1);
    EXPECT_EQ(fetched.value(0), "https://pictures.example/z.png");
    EXPECT_EQ(initialOf("emptyAvatar"), QStringLiteral("·"));
    EXPECT_EQ(initialOf("httpAvatar"), "Y");
    EXPECT_EQ(initialOf("httpsAvatar"), "Z");
    EXPECT_EQ(item("httpsAvatar")->property("pictureSource").toString(), QString());
}

// A text cut short shows itself whole in a tooltip while hovered, also over
// a clickable area; a whole text shows none.
TEST_F(DesktopKitViewsTest, ACutTextShowsItsWholeTextOnHover)
{
    load("DesktopKitProbe.qml");
    // The tooltip is made once the text is cut, its popup when it first shows.
    const auto toolTipOf = [](QQuickItem *text) -> QObject * {
        auto *tip = text->findChild<QObject *>("wholeTextTip");
        return tip ? tip->property("toolTip").value<QObject *>() : nullptr;
    };
    QQuickItem *cut = item("cutText");
    QQuickItem *whole = item("wholeText");
    ASSERT_TRUE(cut && whole);
    EXPECT_TRUE(cut->property("truncated").toBool());
    EXPECT_FALSE(whole->property("truncated").toBool());
    EXPECT_FALSE(whole->findChild<QObject *>("wholeTextTip"));

    harness.hover(cut);
    QObject *tip = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (tip = toolTipOf(cut)) != nullptr; }));
    QTRY_VERIFY(tip->property("visible").toBool());
    EXPECT_EQ(tip->property("text").toString(), "Sign in from Preferences");

    harness.hover(whole);
    QTRY_VERIFY(!tip->property("visible").toBool());
    // A fixed while on purpose: it proves that the tip does not come back.
    QTest::qWait(700);
    EXPECT_FALSE(tip->property("visible").toBool());

    // A text cut later, when its room shrinks, gains the tooltip then.
    whole->setWidth(12);
    QTRY_VERIFY(whole->property("truncated").toBool());
    // The pointer already rests on this text, so it leaves and returns to enter it anew.
    harness.hover(cut);
    harness.hover(whole);
    QObject *later = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (later = toolTipOf(whole)) != nullptr; }));
    QTRY_VERIFY(later->property("visible").toBool());
    EXPECT_EQ(later->property("text").toString(), "Jumuah");
}

TEST_F(DesktopKitViewsTest, TheGalleryPageRendersInBothBrightnesses)
{
    loadUrl(QUrl(QStringLiteral("qrc:/Miqvera/ui/core/gallery/DesktopKitPage.qml")), {1600, 900});
    if (HasFatalFailure())
        return;
    const QStringList shots = harness.saveThemeShots(QStringLiteral("desktop-kit"), [this](bool dark) {
        providers.themeProvider()->setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light);
    });
    ASSERT_EQ(shots.size(), 2);
    // The shots come in the order light, dark. Both pixels are compared with the palette asked for
    // by brightness, so the mode the theme was left in does not matter.
    const QImage light(shots[0]);
    const QImage dark(shots[1]);
    ASSERT_FALSE(light.isNull());
    // The page background follows the brightness.
    EXPECT_EQ(light.pixelColor(5, 5), providers.themeProvider()->desktopPaletteFor(false).base);
    EXPECT_EQ(dark.pixelColor(5, 5), providers.themeProvider()->desktopPaletteFor(true).base);
}
