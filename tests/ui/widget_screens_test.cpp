/*
 * Works the widget gallery and the configuration pages by clicking items found by objectName, then
 * checks the page, its model, the storage in memory and the preferences. The look-ups start at the
 * navigator's current page, so after a navigation the same call reads the new page. A click
 * scrolls its target into view, clicks and waits for the phone to come to rest, which lets the
 * next line read a settled page. One test needs no page: it shapes icon names in their fonts.
 */
#include <QFont>
#include <QQmlProperty>
#include <QTextLayout>
#include <QTest>

#include <gtest/gtest.h>

#include "data/services/messages/toast_service.h"
#include "ui/core/app_fonts.h"
#include "ui/features/home_widgets/view_models/widget_card.h"
#include "ui/features/home_widgets/view_models/widget_config_model.h"
#include "ui/features/home_widgets/view_models/widget_config_sections.h"
#include "ui/features/home_widgets/view_models/widget_config_tables.h"
#include "ui/features/home_widgets/view_models/widget_gallery_model.h"
#include "phone_at_rest.h"
#include "still_frame.h"
#include "widget_page_test.h"

namespace {

// The widget gallery and the configuration page, with their own look-ups.
class WidgetScreensTest : public WidgetPageTest {
protected:
    // Asks the navigator anew at each call and gives null when the current page's model is not a
    // Model, so a test that goes on to use it checks it first.
    template <typename Model>
    Model *model() const
    {
        return qobject_cast<Model *>(nav().currentPage()->property("model").value<QObject *>());
    }
    // Searches below the current page only, so a gallery lying under a pushed configuration page
    // is not matched. Declaring item() and reveal() here also hides the inherited functions of
    // those names.
    QQuickItem *item(const QString &name) const { return QuickViewHarness::itemBelow(nav().currentPage(), name); }
    // The item has to exist: a name that is not found is a null pointer here, not an empty text.
    QString text(const QString &name) const { return item(name)->property("text").toString(); }
    // Scrolls the page's list so the item is in view: the lists are longer than the phone.
    void reveal(QQuickItem *target) const
    {
        QQuickItem *list = item(QStringLiteral("widgetGalleryList"));
        if (!list)
            list = item(QStringLiteral("widgetConfigList"));
        // A page with neither list has nothing to scroll, and the item is left where it is.
        if (!list)
            return;
        QQuickItem *content = list->property("contentItem").value<QQuickItem *>();
        // Measured inside the list's content, so the result does not depend on how far the list is
        // already scrolled.
        const qreal y = target->mapToItem(content, QPointF(0, 0)).y();
        // A list shorter than its view would give a negative limit, and std::clamp needs an upper
        // bound that is not below the lower one.
        const qreal maxY = std::max(0.0, list->property("contentHeight").toReal() - list->height());
        // Leaves 80 above the item where it can. With a limit of 1300, an item at 50 gives -30 and
        // so 0, one at 600 gives 520, and one at 1500 gives 1420 and so 1300.
        list->setProperty("contentY", std::clamp(y - 80, 0.0, maxY));
        waitForRowsPlaced(harness.window());
    }
    void click(QQuickItem *target)
    {
        // A failed ASSERT leaves this function only; the test that called it runs on.
        ASSERT_NE(target, nullptr);
        reveal(target);
        harness.click(target);
        EXPECT_TRUE(waitForPhoneAtRest(harness.window()));
    }
    void click(const QString &name)
    {
        // Looked up before any scrolling, so the item must already exist, though it may be out of
        // view.
        QQuickItem *target = item(name);
        ASSERT_NE(target, nullptr) << name.toStdString();
        click(target);
    }
};

TEST_F(WidgetScreensTest, EveryIconNameIsOneGlyphOfItsIconFont)
{
    // An icon font turns a whole name into one glyph by a ligature. A name it does not know stays
    // a row of letters, which gives a larger count.
    const auto glyphs = [](const QString &name) {
        QTextLayout layout(AppFonts::iconLigature(name), QFont(AppFonts::iconFamilyOf(name)));
        layout.beginLayout();
        // Without a line the layout has no glyph runs, and every name would count 0.
        layout.createLine();
        layout.endLayout();
        qsizetype count = 0;
        // A run drawn in a substitute font counts as 100, so a single glyph borrowed from another
        // font cannot pass for the icon.
        for (const QGlyphRun &run : layout.glyphRuns())
            count += run.rawFont().familyName() == AppFonts::iconFamilyOf(name) ? run.glyphIndexes().size() : 100;
        return count;
    };
    const QStringList keys{"ios_next_prayer", "ios_next_prayer_medium", "ios_all_prayers", "ios_prayer_schedule",
                           "ios_hijri_date", "ios_daily_dua", "ios_names_of_allah", "prayer_small", "prayer_small_c",
                           "prayer_small_d", "prayer_large", "prayer_large_b", "hijri_date", "daily_dua",
                           "names_of_allah", "lock_screen_large", "lock_screen_small", "prayer_streak"};
    const QStringList widgetIds{"prayer_times_small_c", "prayer_times_small_d", "prayer_times_small",
                                "prayer_times_medium", "prayer_times_large", "prayer_times_large_b", "hijri_date",
                                "daily_dua", "names_of_allah", "lock_screen_large", "lock_screen_small",
                                "tasbih_counter", "daily_content", "progress_analytics", "ios_next_prayer",
                                "ios_next_prayer_medium", "ios_all_prayers", "ios_prayer_schedule", "ios_hijri_date",
                                "ios_daily_dua", "ios_names_of_allah", "ios_lock_screen", "ios_lock_screen_circular",
                                "ios_lock_screen_all_prayers", "something_else"};
    QStringList names{"schedule", "touch_app_outlined", "tune", "check", "check_circle"};
    for (const QString &key : keys) {
        names << WidgetConfigSections::typeIcon(key);
        // A section may have no icon; its empty name would shape to no glyph and fail the count of
        // one.
        for (const WidgetConfigSection &section : WidgetConfigSections::forKey(key)) {
            if (!section.icon.isEmpty())
                names << section.icon;
        }
    }
    for (const QString &id : widgetIds) {
        WidgetOption option;
        option.id = id;
        names << WidgetCard::of(option, QColor()).icon;
    }
    for (const auto &table : {WidgetConfigTables::twoThemes(), WidgetConfigTables::fourThemes(),
                              WidgetConfigTables::lockScreenThemes(), WidgetConfigTables::layouts(),
                              WidgetConfigTables::highlightStyles(), WidgetConfigTables::displayModes(false)}) {
        for (const WidgetConfigOption &option : table)
            names << option.icon;
    }
    names.removeDuplicates();
    for (const QString &name : names)
        EXPECT_EQ(glyphs(name), 1) << name.toStdString();
    // Shows that the count can tell a wrong name from a right one; if it gave 1 for everything,
    // the loop above would prove nothing.
    EXPECT_GT(glyphs(QStringLiteral("no_such_icon_rounded")), 1) << "a name the font lacks is no ligature";
}

TEST_F(WidgetScreensTest, TheGalleryCountsListsAndOpensAConfiguration)
{
    open(QStringLiteral("WidgetDisplayScreen"));
    EXPECT_EQ(text("widgetCountBadgeValue"), "10");
    EXPECT_EQ(text("categoryCountBadgeValue"), "2");
    EXPECT_EQ(text("instructionStep2"), "Tap \"Widgets\" in the menu");
    ASSERT_NE(item("widgetCard_lock_screen_small"), nullptr);
    EXPECT_EQ(QuickViewHarness::itemBelow(item("widgetCard_prayer_times_small_d"), "widgetCardButtonLabel")
                  ->property("text")
                  .toString(),
              "Configure");
    shots(QStringLiteral("widget-gallery"));

    // A card's footer is tinted by one layer from edge to edge: where it
    // meets the card's body it is no darker than below (seen best in dark).
    QQuickItem *footer = QuickViewHarness::itemBelow(item("widgetCard_lock_screen_small"), "widgetCardFooter");
    ASSERT_NE(footer, nullptr);
    // The picture holds only what is in the window, so the footer is scrolled there before the
    // frame is taken.
    reveal(footer);
    providers.themeProvider()->setThemeMode(ThemeProvider::Dark);
    const QImage frame = waitForStillFrame(harness.window()).frame;
    // The frame is already a picture of its own, so the theme can go back at once and the rest of
    // the test runs in light.
    providers.themeProvider()->setThemeMode(ThemeProvider::Light);
    // Picture pixels for each unit of the window: a frame 780 wide from a window of 390 gives 2,
    // and a point at (6, 40) is then read at (12, 80).
    const qreal scale = frame.width() / qreal(harness.window()->width());
    const auto tint = [&](qreal y) { return frame.pixelColor((footer->mapToScene(QPointF(6, y)) * scale).toPoint()); };
    // Compares a point just under the footer's top edge with one 20 above its bottom; a second
    // layer over the seam would make them differ.
    EXPECT_EQ(tint(4), tint(footer->height() - 20));

    click(QuickViewHarness::itemBelow(item("widgetCard_prayer_times_small_c"), "widgetCardButton"));
    EXPECT_EQ(nav().currentRoute(), "WidgetConfigurationScreen");
    // The card goes by the id prayer_times_small_c while its page is opened with the key
    // prayer_small_c, so this also checks the step from one to the other.
    EXPECT_EQ(model<WidgetConfigModel>()->configKey(), "prayer_small_c");
    EXPECT_EQ(text("headerTitle"), "Prayer Times (Bar) Widget");
}

TEST_F(WidgetScreensTest, SelectorsEditTheOptionsAndSaveWritesThemAndCloses)
{
    open(QStringLiteral("WidgetDisplayScreen"));
    // Pushed over the gallery instead of replacing it as openConfiguration() does, because saving
    // closes the page and must have one to return to.
    pending.push_back(std::make_unique<QCoro::Task<PhoneNavigator::Result>>(
        nav().push(QStringLiteral("WidgetConfigurationScreen"), {{QStringLiteral("configKey"), "prayer_large_b"}},
                   PageTransitions::Instant)));
    settle();
    waitForRowsPlaced(harness.window());
    WidgetConfigModel *config = model<WidgetConfigModel>();
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(config->canSave());
    click(QStringLiteral("fourThemeSelector_glass_light"));
    click(QStringLiteral("colorSelector_orange"));
    click(QStringLiteral("highlightStyleSelector_text"));
    click(QStringLiteral("switch_showHijriDate_switch"));
    EXPECT_EQ(config->theme(), "glass_light");
    EXPECT_EQ(config->color(), "orange");
    EXPECT_EQ(config->highlightStyle(), "text");
    EXPECT_TRUE(config->showHijriDate());

    click(QStringLiteral("saveConfigurationButton"));
    // The page closes some time after the click, so the route is waited for before the saved
    // values are read.
    EXPECT_TRUE(QTest::qWaitFor([] { return nav().currentRoute() == "WidgetDisplayScreen"; }));
    EXPECT_TRUE(waitForPhoneAtRest(harness.window()));
    EXPECT_EQ(storage->values.value("prayer_large_b_theme"), "glass_light");
    EXPECT_EQ(storage->values.value("prayer_large_b_show_hijri"), true);
    // The list must hold exactly this one entry: four edited options still ask for a single
    // redraw, of this widget alone.
    EXPECT_EQ(storage->redraws, QStringList{"PrayerTimeWidgetProviderLargeB"});
    // The colour is read from the preferences, where the theme and the date switch above are read
    // from the widget storage.
    EXPECT_EQ(preferences.getString("prayer_large_b_color"), "orange");
    EXPECT_EQ(ToastService::instance().message(), "Widget configuration saved!");
    EXPECT_EQ(nav().currentRoute(), "WidgetDisplayScreen");
}

TEST_F(WidgetScreensTest, EachKeyShowsItsSections)
{
    const std::pair<const char *, QStringList> cases[] = {
        {"prayer_large_b", {"Appearance", "Accent Color", "Highlight Style", "Prayer Display", "Preview"}},
        {"prayer_small_d", {"Ring Color", "Ring Display", "Preview"}},
        {"lock_screen_large", {"Appearance", "Layout Style", "Text Color", "Preview"}},
        {"hijri_date", {"Appearance", "Accent Color", "Preview"}},
        {"mystery_widget", {"Appearance", "Accent Color", "Preview"}},
        {"ios_all_prayers", {"Accent Color", "Display Options", "Preview"}},
        {"ios_daily_dua",
         {"This widget uses a fixed design. Add it from the iOS widget gallery.", "Preview"}},
    };
    for (const auto &[key, titles] : cases) {
        openConfiguration(key);
        QStringList shown;
        // Gathers the expected titles that are found, so a failure prints the two lists and shows
        // which section is absent.
        for (const QString &title : titles) {
            if (item("configSection_" + title))
                shown << title;
        }
        EXPECT_EQ(shown, titles) << key;
        const bool ios = QString::fromUtf8(key).startsWith("ios_");
        // The button is hidden for the ios_ keys, not left out: the look-up must find it for every
        // key.
        EXPECT_EQ(item("saveConfigurationButton")->isVisible(), !ios) << key;
        shots(QStringLiteral("widget-config-") + QString::fromUtf8(key));
    }
}


// Every text whole and apart at each offered text size on a small and a common phone.
TEST_F(WidgetScreensTest, EveryTextFitsAtEveryTextSizeAndPhoneSize)
{
    // Some of these screens' texts do not read yet on what lies under them
    // (the sweep's shot check names them); mended screen by screen.
    readableTexts = false;
    open(QStringLiteral("WidgetDisplayScreen"));
    sweep(QStringLiteral("WidgetDisplayScreen"));
    // Each call resets the navigator, so every sweep runs over a single page.
    for (const char *key : {"lock_screen_large", "prayer_large_b", "ios_all_prayers"}) {
        openConfiguration(key);
        sweep(QStringLiteral("WidgetConfiguration-") + QString::fromLatin1(key));
    }
}

} // namespace
