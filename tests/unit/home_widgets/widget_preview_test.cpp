/*
 * Checks how a widget key and a set of option values become a WidgetPreview: its design, size,
 * texts, colours and cells. Most tests start from default values, apply a small edit, resolve the
 * key through WidgetPreview::forKey and compare fields of the result, so no widget is drawn.
 * Expected colours are spelled out as ARGB numbers or as an opacity of one colour, and the
 * comparison is exact. The last test takes the other route, where a WidgetPreviewLook attached to
 * a WidgetConfigModel has to follow the model's key and options and signal its changes.
 */
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

#include "ui/features/home_widgets/view_models/widget_config_model.h"
#include "ui/features/home_widgets/view_models/widget_preview.h"
#include "ui/features/home_widgets/view_models/widget_preview_look.h"

namespace {

using Design = WidgetPreviewDesign::Value;
using Background = WidgetPreviewBackground::Value;
using Edit = std::function<void(WidgetConfigValues &)>;

// Builds fresh default values on every call, so an edit made for one case cannot carry over into
// the next. Leaving the edit out gives the preview of an untouched configuration.
WidgetPreview previewOf(const char *key, const Edit &edit = {})
{
    WidgetConfigValues values;
    // An empty std::function throws when called, so the default argument has to be tested first.
    if (edit)
        edit(values);
    return WidgetPreview::forKey(QString::fromUtf8(key), values);
}

QColor white(qreal opacity) { return WidgetPreview::onWorld(opacity); }

// The alpha byte inside rgb is overwritten, so the callers' 0xFF constants serve only for their
// colour. Going through setAlphaF gives the expected colour the same rounding as a QColor built
// that way, which matters because QColor equality is exact.
QColor withAlpha(QRgb rgb, qreal opacity)
{
    QColor color = QColor::fromRgba(rgb);
    color.setAlphaF(float(opacity));
    return color;
}

TEST(WidgetPreviewTest, EachKeyHasItsDesignSizeCornersAndBackground)
{
    constexpr qreal full = WidgetPreview::kFullWidth;
    struct Case {
        const char *key;
        Edit edit;
        Design design;
        qreal width, height, radius;
        Background background;
    };
    // Keys match exactly: "Prayer_Small" with capitals resolves to Design::None just like the
    // empty key, and None goes with zero size and no background. For lock_screen_large the layout
    // option picks the design, and an unknown layout such as "diagonal" ends up as the vertical
    // one.
    const Case cases[] = {
        {"prayer_small", {}, Design::Split, 220, 110, 24, Background::Dusk},
        {"prayer_small_c", {}, Design::Bar, 180, 72, 24, Background::Dusk},
        {"prayer_small_d", {}, Design::Ring, 220, 90, 24, Background::NightSky},
        {"prayer_large", {}, Design::Large, full, 190, 16, Background::Dusk},
        {"prayer_large_b", {}, Design::LargeB, full, 190, 16, Background::NightSky},
        {"hijri_date", {}, Design::HijriDate, 160, 150, 16, Background::Violet},
        {"daily_dua", {}, Design::DailyDua, full, 150, 16, Background::Content},
        {"names_of_allah", {}, Design::Names, 160, 150, 16, Background::Content},
        {"lock_screen_small", {}, Design::SmallLock, 220, 120, 16, Background::Lock},
        {"lock_screen_large", [](auto &v) { v.layout = "horizontal"; }, Design::LockHorizontal, full, 100, 16,
         Background::Lock},
        {"lock_screen_large", [](auto &v) { v.layout = "vertical"; }, Design::LockVertical, 250,
         WidgetPreview::kRowsHeight, 16, Background::Lock},
        {"lock_screen_large", [](auto &v) { v.layout = "diagonal"; }, Design::LockVertical, 250,
         WidgetPreview::kRowsHeight, 16, Background::Lock},
        {"prayer_streak", {}, Design::None, 0, 0, 0, Background::None},
        {"Prayer_Small", {}, Design::None, 0, 0, 0, Background::None},
        {"ios_next_prayer", {}, Design::None, 0, 0, 0, Background::None},
        {"", {}, Design::None, 0, 0, 0, Background::None},
    };
    for (const Case &c : cases) {
        const WidgetPreview preview = previewOf(c.key, c.edit);
        EXPECT_EQ(preview.design, c.design) << c.key;
        EXPECT_EQ(preview.width, c.width) << c.key;
        EXPECT_EQ(preview.height, c.height) << c.key;
        EXPECT_EQ(preview.radius, c.radius) << c.key;
        EXPECT_EQ(preview.background, c.background) << c.key;
        // Comparing two booleans checks both directions at once: Design::None must show no text,
        // and each real design must show at least one.
        EXPECT_EQ(preview.design == Design::None, preview.shownTexts().isEmpty()) << c.key;
    }
}

TEST(WidgetPreviewTest, TheSmallAndTheLargeAccentTablesDifferInGreenAndFallback)
{
    // Columns are the colour id, the accent in the small designs and the accent in prayer_large_b.
    // "green" is 0xFF27AE60 in one and 0xFF4CAF50 in the other. Ids outside the table, including
    // "white", the empty id and the capitalised "Green", fall back to brown's 0xFF8B7355 in the
    // small designs but to green's 0xFF4CAF50 in the large one.
    const std::tuple<const char *, QRgb, QRgb> cases[] = {
        {"brown", 0xFF8B7355, 0xFF8B7355},  {"blue", 0xFF3498DB, 0xFF3498DB},  {"green", 0xFF27AE60, 0xFF4CAF50},
        {"purple", 0xFF8E44AD, 0xFF8E44AD}, {"orange", 0xFFE67E22, 0xFFE67E22}, {"white", 0xFF8B7355, 0xFF4CAF50},
        {"", 0xFF8B7355, 0xFF4CAF50},       {"Green", 0xFF8B7355, 0xFF4CAF50},
    };
    for (const auto &[id, small, large] : cases) {
        const Edit colour = [id](auto &v) { v.color = id; };
        EXPECT_EQ(previewOf("prayer_small", colour).texts["time"].color, QColor::fromRgba(small)) << id;
        EXPECT_EQ(previewOf("prayer_small_d", colour).accent, QColor::fromRgba(small)) << id;
        const WidgetPreview largeB = previewOf("prayer_large_b", colour);
        EXPECT_EQ(largeB.accent, QColor::fromRgba(large)) << id;
        EXPECT_EQ(largeB.texts["countdown"].color, QColor::fromRgba(large)) << id;
        // Cell 2 is Asr, the highlighted prayer, and so the cell whose time takes the accent.
        EXPECT_EQ(largeB.cells[2].time.color, QColor::fromRgba(large)) << id;
    }
}

TEST(WidgetPreviewTest, TheSplitDesignArrangesItselfByDisplayMode)
{
    struct Case {
        const char *mode;
        SplitPreviewLayout::Value layout;
        QStringList shown;
        bool ghost;
    };
    // Only "countdown" and "countdown_only" have arrangements of their own. "both" and the empty
    // mode give the same result as "time", so an unrecognised stored value still yields a usable
    // preview.
    const Case cases[] = {
        {"countdown",
         SplitPreviewLayout::SideBySide,
         {"Asr", "العصر", "1:23:45", "until next prayer", "NEXT PRAYER IS", "3:16 PM"},
         true},
        {"countdown_only", SplitPreviewLayout::CountdownOnly, {"1:23:45", "until next prayer"}, false},
        {"time", SplitPreviewLayout::TimeOnly, {"NEXT", "Asr", "3:16 PM"}, true},
        {"both", SplitPreviewLayout::TimeOnly, {"NEXT", "Asr", "3:16 PM"}, true},
        {"", SplitPreviewLayout::TimeOnly, {"NEXT", "Asr", "3:16 PM"}, true},
    };
    for (const Case &c : cases) {
        const WidgetPreview preview = previewOf("prayer_small", [&c](auto &v) { v.displayMode = c.mode; });
        EXPECT_EQ(preview.splitLayout, c.layout) << c.mode;
        // Sorting both lists leaves the order of shownTexts() open while still catching a missing,
        // extra or repeated text.
        QStringList shown = preview.shownTexts();
        QStringList expected = c.shown;
        shown.sort();
        expected.sort();
        EXPECT_EQ(shown, expected) << c.mode;
        // The ghost is separate from shownTexts(): in "time" mode it is visible, yet its Arabic
        // name is absent from the shown list. Its text is filled in even when "countdown_only"
        // hides it.
        EXPECT_EQ(preview.ghost.visible, c.ghost) << c.mode;
        EXPECT_EQ(preview.ghost.text, "العصر");
    }
    const WidgetPreview time = previewOf("prayer_small");
    // One role changes size with the arrangement: "time" is 40 when it leads the widget and 11
    // when the countdown takes over. The letter spacing can be compared exactly because -0.5 has
    // an exact binary form.
    EXPECT_EQ(time.texts["time"].style.size(), 40);
    EXPECT_EQ(time.texts["time"].style.font.letterSpacing(), -0.5);
    EXPECT_EQ(previewOf("prayer_small", [](auto &v) { v.displayMode = "countdown"; }).texts["time"].style.size(), 11);
    const WidgetPreview only = previewOf("prayer_small", [](auto &v) {
        v.displayMode = "countdown_only";
        v.color = "blue";
    });
    EXPECT_EQ(only.texts["countdown"].style.size(), 30);
    // The caption uses the chosen accent at 60 % opacity rather than a fixed white.
    EXPECT_EQ(only.texts["caption"].color, withAlpha(0xFF3498DB, 0.6));
}

TEST(WidgetPreviewTest, TheRingLabelFollowsShowPercentageAndTheCountdownStays)
{
    // showCountdown controls the percentage label in this design, despite its name. The countdown
    // text must stay visible for both values, so wiring the option to "countdown" would fail here.
    for (const bool show : {true, false}) {
        const WidgetPreview ring = previewOf("prayer_small_d", [show](auto &v) { v.showCountdown = show; });
        EXPECT_EQ(ring.texts["percent"].visible, show);
        EXPECT_EQ(ring.texts["percent"].text, "40%");
        EXPECT_TRUE(ring.texts["countdown"].visible);
        EXPECT_EQ(ring.texts["countdown"].text, "2:34:12");
        // The ring value is 0.6 while the label reads 40%, so the two are complementary shares and
        // one cannot be copied from the other. Neither changes when the label is hidden.
        EXPECT_EQ(ring.ringValue, 0.6);
        EXPECT_EQ(ring.rule, white(0.2));
    }
}

TEST(WidgetPreviewTest, LargeBCellsFollowDimmingHighlightAndHijri)
{
    // No colour is chosen in this test, so the accent is the large table's 0xFF4CAF50.
    const QColor green = QColor::fromRgba(0xFF4CAF50);
    const WidgetPreview defaults = previewOf("prayer_large_b");
    EXPECT_FALSE(defaults.texts["hijri"].visible);
    EXPECT_EQ(defaults.cells[2].background, white(0.19));
    // Cells 0 and 1, Fajr and Dhuhr, lie before the highlighted Asr. Dimming gives their name and
    // time the same 42 % white.
    for (const int passed : {0, 1}) {
        EXPECT_EQ(defaults.cells[passed].name.color, white(0.42));
        EXPECT_EQ(defaults.cells[passed].time.color, white(0.42));
    }

    // Changes three options together; the checks below separate their effects, since each one
    // shows in different fields.
    const WidgetPreview edited = previewOf("prayer_large_b", [](auto &v) {
        v.showHijriDate = true;
        v.dimPastPrayers = false;
        v.highlightStyle = "text";
    });
    EXPECT_TRUE(edited.texts["hijri"].visible);
    EXPECT_EQ(edited.texts["hijri"].text, "15 Rabi Al-Awwal 1447");
    // Qt::transparent is black with zero alpha and QColor equality compares every component, so a
    // white background with opacity 0 would not pass.
    EXPECT_EQ(edited.cells[2].background, QColor(Qt::transparent));
    // Index 2 is left out because the highlighted cell takes the accent. With dimming off, the
    // passed cells 0 and 1 must look the same as the coming cells 3 and 4.
    for (const int index : {0, 1, 3, 4}) {
        EXPECT_EQ(edited.cells[index].name.color, white(0.75)) << index;
        EXPECT_EQ(edited.cells[index].time.color, white(1)) << index;
    }
    // The checks in this loop hold for both previews, so cell order, times and dots must not
    // depend on the three edited options. Looping over pointers avoids copying the previews.
    for (const WidgetPreview *preview : {&defaults, &edited}) {
        QStringList names;
        for (const PreviewCell &cell : preview->cells)
            names << cell.name.text + ' ' + cell.time.text;
        EXPECT_EQ(names, QStringList({"Fajr 4:41", "Dhuhr 11:58", "Asr 3:16", "Maghrib 5:56", "Isha 7:06"}));
        // The dots show progress whether or not past names are dimmed.
        const std::tuple<qreal, QColor, QColor> dots[] = {{7, green, Qt::transparent},
                                                          {7, green, Qt::transparent},
                                                          {9, green, Qt::transparent},
                                                          {7, Qt::transparent, white(0.35)},
                                                          {7, Qt::transparent, white(0.35)}};
        // Reading the expected dots by index: 0 and 1 are filled and 7 wide, 2 is filled, 9 wide
        // and the only one that glows, 3 and 4 are hollow with a 35 % white ring.
        for (int index = 0; index < 5; ++index) {
            const auto &[diameter, fill, ring] = dots[index];
            EXPECT_EQ(preview->cells[index].dotDiameter, diameter) << index;
            EXPECT_EQ(preview->cells[index].dotFill, fill) << index;
            EXPECT_EQ(preview->cells[index].dotRing, ring) << index;
            EXPECT_EQ(preview->cells[index].dotGlow.alpha() > 0, index == 2) << index;
        }
        // The highlighted name keeps the accent in both styles; switching to "text" takes away
        // only the filled background.
        EXPECT_EQ(preview->cells[2].name.color, green);
    }
}

TEST(WidgetPreviewTest, OptionsADesignDoesNotReadLeaveItAsItIs)
{
    // Touches ten options in one edit, for designs that must ignore them all. If such a design
    // starts to read one of these options, its row below has to move to a narrower edit.
    const Edit everything = [](auto &v) {
        v.theme = "light";
        v.color = "orange";
        v.layout = "vertical";
        v.displayMode = "countdown";
        v.showCountdown = false;
        v.highlightStyle = "text";
        v.dimPastPrayers = false;
        v.showHijriDate = true;
        v.showSunrise = false;
        v.showLargeCountdown = false;
    };
    // The designs paired with this edit do react to other options, such as the colour or the
    // display mode, so only the theme may be changed for them.
    const Edit theme = [](auto &v) { v.theme = "glass_light"; };
    const Edit lockTheme = [](auto &v) { v.theme = "glass"; };
    const Edit colourAndTheme = [](auto &v) {
        v.theme = "light";
        v.color = "purple";
    };
    const std::pair<const char *, Edit> cases[] = {
        {"prayer_large", everything},      {"prayer_small_c", everything},  {"prayer_small", theme},
        {"prayer_small_d", theme},         {"prayer_large_b", theme},       {"hijri_date", colourAndTheme},
        {"daily_dua", colourAndTheme},     {"names_of_allah", colourAndTheme}, {"lock_screen_small", lockTheme},
        {"lock_screen_large", lockTheme},
    };
    // Compares whole previews rather than chosen fields, so an ignored option that shifts a size,
    // a text or a colour shows up here.
    for (const auto &[key, edit] : cases)
        EXPECT_EQ(previewOf(key, edit), previewOf(key)) << key;
}

TEST(WidgetPreviewTest, LockScreenPreviewsDrawInTheChosenTextColour)
{
    const QColor gold = QColor::fromRgba(0xFFFFD700);
    const WidgetPreview small = previewOf("lock_screen_small", [](auto &v) { v.color = "gold"; });
    for (const char *role : {"name", "time", "period", "remaining"})
        EXPECT_EQ(small.texts[role].color, gold) << role;
    // The separator dot and the rule follow the same chosen colour at 60 %, while the four text
    // roles above use it at full strength.
    EXPECT_EQ(small.texts["dot"].color, withAlpha(0xFFFFD700, 0.6));
    EXPECT_EQ(small.rule, withAlpha(0xFFFFD700, 0.6));
    QStringList shown = small.shownTexts();
    // QString sorts by code unit, so digits come first, then capitals, then lower case, and the
    // middle dot (U+00B7) last. The expected list is written in that order.
    shown.sort();
    EXPECT_EQ(shown, QStringList({"3:41", "ASR", "PM", "in 3h 7m", "·"}));

    // "red" is not a known id here and falls back to white. The lock screen thus has its own
    // fallback, different from both accent tables.
    const std::pair<const char *, QRgb> colours[] = {
        {"black", 0xFF000000}, {"gold", 0xFFFFD700}, {"green", 0xFF4CAF50}, {"white", 0xFFFFFFFF}, {"red", 0xFFFFFFFF}};
    for (const auto &[id, rgb] : colours) {
        EXPECT_EQ(previewOf("lock_screen_small", [id](auto &v) { v.color = id; }).texts["time"].color,
                  QColor::fromRgba(rgb))
            << id;
        for (const char *layout : {"horizontal", "vertical"}) {
            const WidgetPreview large = previewOf("lock_screen_large", [id, layout](auto &v) {
                v.color = id;
                v.layout = layout;
            });
            EXPECT_EQ(large.cells[1].time.color, QColor::fromRgba(rgb)) << id << layout;
        }
    }
}

TEST(WidgetPreviewTest, TheLargeLockScreenListsItsRowsByLayout)
{
    // Joins each cell's name and time into one string, so a single list comparison covers row
    // count, order and content.
    const auto rows = [](const WidgetPreview &preview) {
        QStringList shown;
        for (const PreviewCell &cell : preview.cells)
            shown << cell.name.text + ' ' + cell.time.text;
        return shown;
    };
    const WidgetPreview horizontal = previewOf("lock_screen_large", [](auto &v) {
        v.layout = "horizontal";
        v.color = "black";
    });
    // The two layouts carry separate sample texts: short names and times without AM or PM here,
    // full names with AM or PM in the vertical form. The times differ too, 5:05 against 5:10 for
    // the first row.
    EXPECT_EQ(rows(horizontal), QStringList({"FJR 5:05", "DHR 12:23", "ASR 3:40", "MGB 6:24", "ISH 7:33"}));
    EXPECT_EQ(horizontal.cells[0].name.color, withAlpha(0xFF000000, 0.55));
    for (const char *layout : {"vertical", "diagonal"}) {
        const WidgetPreview vertical = previewOf("lock_screen_large", [layout](auto &v) {
            v.layout = layout;
            v.color = "black";
        });
        EXPECT_EQ(rows(vertical),
                  QStringList({"FAJR 5:10 AM", "DHUHR 12:15 PM", "ASR 3:45 PM", "MAGHRIB 6:20 PM", "ISHA 7:35 PM"}))
            << layout;
        // Only the first row is tinted, with the text colour at 10 %. The other rows are checked
        // by alpha alone, so it does not matter which colour the invisible background holds.
        EXPECT_EQ(vertical.cells[0].background, withAlpha(0xFF000000, 0.1)) << layout;
        for (int index = 1; index < 5; ++index)
            EXPECT_EQ(vertical.cells[index].background.alpha(), 0) << layout << index;
    }
}

TEST(WidgetPreviewTest, TheLookFollowsThePagesKeyAndOptions)
{
    WidgetConfigModel config(WidgetConfigServices{}, nullptr);
    // The key is set before the look is attached, so the look has to read the model's present
    // state in setConfig and cannot rely on a later change signal. The model is declared first and
    // therefore outlives the look.
    config.setConfigKey(QStringLiteral("prayer_small_d"));
    WidgetPreviewLook look;
    look.setConfig(&config);
    EXPECT_EQ(look.design(), Design::Ring);
    EXPECT_TRUE(look.texts().value("percent").value<PreviewText>().visible);

    // The spy starts after setConfig, so it counts only the option change that follows. That
    // change must give exactly one signal.
    QSignalSpy changed(&look, &WidgetPreviewLook::lookChanged);
    config.setShowCountdown(false);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_FALSE(look.texts().value("percent").value<PreviewText>().visible);
    // A null config is allowed and returns the look to the empty state: Design::None and no cells.
    look.setConfig(nullptr);
    EXPECT_EQ(look.design(), Design::None);
    EXPECT_TRUE(look.cells().isEmpty());
}

} // namespace
