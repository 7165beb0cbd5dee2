/*
 * Checks how the gallery sorts widget options into two runs of cards, gives each card its look and
 * opens a widget's configuration. The model gets its data and navigation through injected
 * functions, so a test supplies the widget list and finds the opened routes in the fixture.
 * Nothing is loaded until start() is called, which the gallery() helper does before it returns the
 * model. Accents can depend on the colour theme, so a real theme provider backed by temporary
 * preferences is shared with the model.
 */
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

#include "debug_print_capture.h"
#include "preferences/preferences.h"
#include "providers/theme_provider.h"
#include "ui/features/home_widgets/view_models/widget_gallery_model.h"

namespace {

struct Opened {
    QString route;
    QVariantMap args;
};

class WidgetGalleryModelTest : public testing::Test {
protected:
    // Hands back a model that has already loaded. The list is copied into the loader, so changing
    // it afterwards does not affect this model. The model uses the fixture's theme and its opened
    // list, so it must not outlive the test.
    std::unique_ptr<WidgetGalleryModel> gallery(QList<WidgetOption> widgets)
    {
        WidgetGalleryServices services;
        services.loadWidgets = [widgets]() { return widgets; };
        services.open = [this](const QString &route, const QVariantMap &args) { opened.append({route, args}); };
        auto model = std::make_unique<WidgetGalleryModel>(services, &theme);
        model->start();
        return model;
    }
    // The id is joined to the name because names repeat: two default widgets are both called
    // Prayer Times (Large).
    static QStringList names(const QList<WidgetCard> &cards)
    {
        QStringList result;
        for (const WidgetCard &card : cards)
            result << card.name + QLatin1Char('|') + card.id;
        return result;
    }
    static WidgetOption option(const QString &id, WidgetType type)
    {
        WidgetOption widget;
        widget.id = id;
        widget.name = id;
        widget.type = type;
        return widget;
    }

    // The order matters: the preferences need the folder's path, and the theme provider is built
    // on the preferences.
    QTemporaryDir folder;
    Preferences preferences{folder.filePath(QStringLiteral("preferences.sqlite"))};
    ThemeProvider theme{&preferences, []() { return false; }};
    QList<Opened> opened;
};

TEST_F(WidgetGalleryModelTest, TheDefaultsMakeTenCardsInTwoRunsUnderTwoCategories)
{
    const auto model = gallery(defaultWidgetOptions());
    EXPECT_FALSE(model->loading());
    EXPECT_EQ(model->widgetCount(), 10);
    EXPECT_EQ(model->categoryCount(), 2);
    EXPECT_EQ(names(model->prayerTimesCards()),
              QStringList({"Prayer Times (Bar)|prayer_times_small_c", "Prayer Times (Large)|prayer_times_large"}));
    // Three of the prayer time widgets belong to this run and not to the first one. With two cards
    // above and eight here, all ten defaults are shown.
    EXPECT_EQ(names(model->otherCards()),
              QStringList({"Prayer Times (Ring)|prayer_times_small_d", "Prayer Times (Split)|prayer_times_small",
                           "Prayer Times (Large)|prayer_times_large_b", "Hijri Date|hijri_date",
                           "Daily Dua|daily_dua", "99 Names of Allah|names_of_allah",
                           "Lock Screen Large|lock_screen_large", "Lock Screen (Small)|lock_screen_small"}));
    for (const WidgetCard &card : model->prayerTimesCards() + model->otherCards())
        EXPECT_EQ(card.buttonLabel, "Configure") << card.id.toStdString();
}

TEST_F(WidgetGalleryModelTest, WidgetsOutsideBothRunsCountButShowNoCard)
{
    // The tasbih widget is in neither run, so three widgets are counted but only two cards appear.
    QList<WidgetOption> widgets{option("prayer_times_small_c", WidgetType::prayerTimes),
                                option("tasbih_counter", WidgetType::tasbih),
                                option("prayer_times_medium", WidgetType::prayerTimes)};
    const auto model = gallery(widgets);
    EXPECT_EQ(model->widgetCount(), 3);
    EXPECT_EQ(model->categoryCount(), 1) << "no content widget is offered";
    EXPECT_EQ(names(model->prayerTimesCards()),
              QStringList({"prayer_times_small_c|prayer_times_small_c", "prayer_times_medium|prayer_times_medium"}));
    EXPECT_TRUE(model->otherCards().isEmpty());

    // One content widget is enough for the second category. A new gallery is needed because the
    // first has its own copy of the list.
    widgets.append(option("names_of_allah", WidgetType::namesOfAllah));
    EXPECT_EQ(gallery(widgets)->categoryCount(), 2);
}

TEST_F(WidgetGalleryModelTest, CardsTakeTheirLookFromTheTypeAndTheId)
{
    // A colour unlike any accent in the table, so the lock screen rows pass only if they really
    // take the primary colour.
    const QColor primary(0x12, 0x34, 0x56);
    struct Case {
        const char *id;
        WidgetType type;
        QRgb accent;
        const char *chip;
        const char *icon;
        QStringList features;
        const char *button;
    };
    // Accent and chip go with the type, icon and features with the id: prayer_times_small_d and
    // ios_next_prayer share the blue accent and the Prayer chip but differ in the other two. Ids
    // without a look of their own get widgets_rounded and a single feature. An empty label stands
    // for a widget with nothing to configure.
    const Case cases[] = {
        {"prayer_times_small_d", WidgetType::prayerTimes, 0xFF2196F3, "Prayer", "donut_small_outlined",
         {"Ring progress", "Live countdown", "5 colors"}, "Configure"},
        {"tasbih_counter", WidgetType::tasbih, 0xFF9C27B0, "Dhikr", "touch_app_rounded",
         {"Counter", "Multiple dhikr", "Progress"}, ""},
        {"names_of_allah", WidgetType::namesOfAllah, 0xFFD4AF37, "Names", "auto_awesome",
         {"99 names", "Daily rotation", "Meanings"}, "Configure"},
        {"lock_screen_small", WidgetType::lockScreen, primary.rgba(), "Lock Screen", "screen_lock_portrait_outlined",
         {"Minimalist", "Text Color", "Next Prayer"}, "Configure"},
        {"ios_daily_dua", WidgetType::dailyDua, 0xFF3498DB, "Dua", "menu_book_rounded",
         {"Daily rotation", "Arabic & English", "Medium & Large"}, "Preview"},
        {"ios_next_prayer", WidgetType::prayerTimes, 0xFF2196F3, "Prayer", "radio_button_checked_rounded",
         {"Ring progress", "Live countdown", "Small"}, "Configure"},
        {"ios_lock_screen", WidgetType::lockScreen, primary.rgba(), "Lock Screen", "screen_lock_portrait_rounded",
         {"Next prayer", "Rectangular", "Inline"}, ""},
        {"prayer_streak", WidgetType::streak, 0xFFFF9800, "Streak", "widgets_rounded", {"Widget features"}, ""},
        {"something_new", WidgetType::progress, 0xFF607D8B, "Analytics", "widgets_rounded", {"Widget features"}, ""},
    };
    for (const Case &c : cases) {
        const WidgetCard card = WidgetCard::of(option(c.id, c.type), primary);
        EXPECT_EQ(card.accent, QColor::fromRgba(c.accent)) << c.id;
        EXPECT_EQ(card.chip, c.chip) << c.id;
        EXPECT_EQ(card.icon, c.icon) << c.id;
        EXPECT_EQ(card.features, c.features) << c.id;
        EXPECT_EQ(card.buttonLabel, c.button) << c.id;
    }
}

TEST_F(WidgetGalleryModelTest, TheButtonOpensTheConfigurationByTheWidgetsKey)
{
    const auto model = gallery(defaultWidgetOptions());
    // The card's id is not the configuration key: prayer_times_small_c opens prayer_small_c, while
    // lock_screen_small stays as it is.
    model->configure(QStringLiteral("prayer_times_small_c"));
    model->configure(QStringLiteral("lock_screen_small"));
    model->configure(QStringLiteral("tasbih_counter"));
    // Asserted and not just expected, because the lines below index into the list.
    ASSERT_EQ(opened.size(), 2) << "a widget without options has no configuration";
    EXPECT_EQ(opened[0].route, "WidgetConfigurationScreen");
    EXPECT_EQ(opened[0].args, QVariantMap({{"configKey", "prayer_small_c"}}));
    EXPECT_EQ(opened[1].args, QVariantMap({{"configKey", "lock_screen_small"}}));
}

TEST_F(WidgetGalleryModelTest, AFailedLoadLeavesAnEmptyGalleryAndSaysWhy)
{
    // Created before start(), so that the message printed during the failed load is caught.
    DebugPrintCapture prints;
    WidgetGalleryServices services;
    services.loadWidgets = []() -> QList<WidgetOption> { throw std::runtime_error("store closed"); };
    services.open = [](const QString &, const QVariantMap &) {};
    // Built by hand because gallery() would already have called start(), and the loading state
    // before it is checked too.
    WidgetGalleryModel model(services, &theme);
    EXPECT_TRUE(model.loading());
    model.start();
    EXPECT_FALSE(model.loading());
    EXPECT_EQ(model.widgetCount(), 0);
    // The first category counts even in an empty gallery; only the second depends on what was
    // loaded.
    EXPECT_EQ(model.categoryCount(), 1);
    EXPECT_TRUE(model.prayerTimesCards().isEmpty() && model.otherCards().isEmpty());
    EXPECT_EQ(prints.count(QStringLiteral("Error loading widget data: ")), 1) << prints.lines().join('\n').toStdString();
}

TEST_F(WidgetGalleryModelTest, TheLockScreenAccentFollowsTheColourTheme)
{
    const auto model = gallery(defaultWidgetOptions());
    // Asks the model for its cards on each call, so it sees the accent under the current theme.
    // The last card of the defaults is the small lock screen.
    const auto lockAccent = [&model]() { return model->otherCards().constLast().accent; };
    EXPECT_EQ(lockAccent(), theme.colors().primary);
    const AppTheme &other = AppThemes::all().at(3);
    // If both themes had the same primary colour, the checks after the switch would pass without
    // any change.
    ASSERT_NE(other.light.primary, theme.colors().primary);
    theme.setColorTheme(other);
    EXPECT_EQ(lockAccent(), theme.colors().primary);
    EXPECT_EQ(lockAccent(), other.light.primary);
    // The first card is the ring widget, whose accent comes from its type and not from the theme.
    EXPECT_EQ(model->otherCards().constFirst().accent, QColor(0xFF2196F3)) << "the other types keep theirs";
}

} // namespace
