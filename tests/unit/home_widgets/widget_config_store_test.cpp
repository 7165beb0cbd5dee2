/*
 * Pins down how a widget's options are read from the preferences and written back, and which
 * controls, name, icon and theme key go with a widget key. Loads read a real preferences database
 * in a temporary folder. Saves go through a writer that logs and then stores, and through a
 * logging widget storage, so both destinations share one ordered log that is compared line by
 * line. Option keys are spelled out as literals, because a renamed key would no longer find values
 * stored under the old name. The section and name tests need no stored data.
 */
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "preferences/preferences.h"
#include "task_wait.h"
#include "ui/features/home_widgets/view_models/widget_config_family.h"
#include "ui/features/home_widgets/view_models/widget_config_sections.h"
#include "ui/features/home_widgets/view_models/widget_config_store.h"
#include "widget_config_test_support.h"

namespace {

// GoogleTest builds a new fixture for each test, so each one starts with an empty database and
// log. Within one test the preferences persist, and later checks see what earlier steps stored.
class WidgetConfigStoreTest : public testing::Test {
protected:
    WidgetConfigValues load(const QString &key) const { return WidgetConfigStore::load(key, preferences); }

    // The save's writes, each preference logged before it is stored.
    QStringList save(const QString &key, const WidgetConfigValues &values)
    {
        // A test may save several times; clearing here keeps each returned list to the writes of
        // its own save.
        log.lines.clear();
        // Must be set before the save runs and be the number its clock returns: WriteLog::add
        // turns a 64-bit value equal to it into <now>, so the expected lists can name the save
        // time without a number.
        log.now = 1765800000123;
        auto storage = std::make_shared<LoggingWidgetStorage>(log);
        // The real writer stays in the chain, so a saved value also lands in the database and can
        // be read back afterwards, as the tests for mistyped values and for hijri_date do.
        const auto write = WidgetConfigStore::writerFor(preferences);
        WidgetConfigStore::PreferenceWriter logged = [this, write](const QString &k, const QVariant &v) {
            log.add(QStringLiteral("prefs"), k, v);
            write(k, v);
        };
        // The save is a coroutine, and the log is complete only once it has finished. Its clock is
        // passed in, which keeps the save time fixed.
        runTask(WidgetConfigStore::save(key, values, logged, storage, [this]() { return log.now; }));
        return log.lines;
    }

    // Declared before the preferences because their path is built from it. Members are destroyed
    // in reverse order, so the database object goes before its folder is removed.
    QTemporaryDir folder;
    Preferences preferences{folder.filePath(QStringLiteral("preferences.sqlite"))};
    WriteLog log;
};

TEST_F(WidgetConfigStoreTest, AnEmptyStoreGivesEachFamilyItsDefaults)
{
    // Options that have no field here have the same default for all the listed keys and are
    // checked as constants in the loop.
    struct Case {
        const char *key;
        const char *theme;
        const char *color;
        const char *layout;
        const char *style;
        const char *display;
        bool countdown;
    };
    // Near keys can differ in a single default: prayer_large shows the countdown and
    // prayer_large_b does not, and of the prayer_small keys only prayer_small_d does. In the iOS
    // rows compact and the countdown are the initial values of WidgetConfigValues, while circular
    // is filled in by the load for the other families. A missing iOS display reads as both, not as
    // the initial time.
    const Case cases[] = {
        {"prayer_large", "dark", "green", "horizontal", "circular", "time", true},
        {"prayer_large_b", "dark", "green", "horizontal", "circular", "time", false},
        {"prayer_small", "dark", "brown", "horizontal", "circular", "time", false},
        {"prayer_small_c", "dark", "brown", "horizontal", "circular", "time", false},
        {"prayer_small_d", "dark", "brown", "horizontal", "circular", "time", true},
        {"hijri_date", "dark", "brown", "horizontal", "circular", "time", false},
        {"prayer_streak", "dark", "brown", "horizontal", "circular", "time", false},
        {"lock_screen_large", "dark", "white", "vertical", "circular", "time", false},
        {"lock_screen_small", "dark", "white", "horizontal", "circular", "time", false},
        // iOS keys read only their accent and display; the rest stays initial.
        {"ios_next_prayer", "dark", "green", "horizontal", "compact", "both", true},
        {"ios_hijri_date", "dark", "green", "horizontal", "compact", "both", true},
    };
    for (const Case &c : cases) {
        const WidgetConfigValues values = load(c.key);
        EXPECT_EQ(values.theme, c.theme) << c.key;
        EXPECT_EQ(values.color, c.color) << c.key;
        EXPECT_EQ(values.layout, c.layout) << c.key;
        EXPECT_EQ(values.style, c.style) << c.key;
        EXPECT_EQ(values.displayMode, c.display) << c.key;
        EXPECT_EQ(values.showCountdown, c.countdown) << c.key;
        EXPECT_EQ(values.highlightStyle, "pill") << c.key;
        EXPECT_TRUE(values.dimPastPrayers && values.showSunrise && values.showLargeCountdown) << c.key;
        EXPECT_FALSE(values.showHijriDate) << c.key;
    }
}

TEST_F(WidgetConfigStoreTest, StoredValuesWinOverTheDefaults)
{
    // Each value stored here differs from the default of prayer_large_b, so a key that was
    // misspelt or ignored would leave the default in place and fail the comparison.
    preferences.setString("prayer_large_b_theme", "glass_dark");
    preferences.setString("prayer_large_b_color", "purple");
    preferences.setString("prayer_large_b_layout", "vertical");
    preferences.setString("prayer_large_b_style", "compact");
    preferences.setString("prayer_large_b_display", "countdown_only");
    preferences.setBool("prayer_large_b_show_countdown", true);
    preferences.setString("prayer_large_b_highlight_style", "text");
    preferences.setBool("prayer_large_b_dim_past", false);
    preferences.setBool("prayer_large_b_show_hijri", true);
    // The braces fill the struct by position, so this depends on the order of its members. Of the
    // three closing trues one is the stored Hijri flag; the sunrise and large countdown flags were
    // not stored and keep their default.
    EXPECT_EQ(load("prayer_large_b"),
              (WidgetConfigValues{"glass_dark", "purple", "vertical", "compact", "countdown_only", true, "text", false,
                                  true, true, true}));

    // The lock screens read their text colour and the large one its layout
    // from keys of their own.
    preferences.setString("lock_screen_large_color", "blue");
    // Both colour keys hold a value, so reading gold and not blue shows which one counts. The
    // layout pair works the same way, and the key that holds the layout there ends in _style.
    preferences.setString("lock_large_text_color", "gold");
    preferences.setString("lock_screen_large_layout", "horizontal");
    preferences.setString("lock_large_style", "vertical");
    // Unlike the colour and the layout, the theme is found under the ordinary key.
    preferences.setString("lock_screen_large_theme", "glass");
    EXPECT_EQ(load("lock_screen_large").color, "gold");
    EXPECT_EQ(load("lock_screen_large").layout, "vertical");
    EXPECT_EQ(load("lock_screen_large").theme, "glass");
    // The small lock screen reads its layout from the ordinary key; only its text colour has a
    // separate one.
    preferences.setString("lock_screen_small_layout", "vertical");
    preferences.setString("lock_small_text_color", "black");
    EXPECT_EQ(load("lock_screen_small").layout, "vertical");
    EXPECT_EQ(load("lock_screen_small").color, "black");

    // The content widgets keep their theme under their own key.
    preferences.setString("hijri_date_theme", "light");
    preferences.setString("hijri_widget_theme", "glass_light");
    EXPECT_EQ(load("hijri_date").theme, "glass_light");

    // Every iOS key reads the three flags of the all-prayers widget.
    preferences.setBool("ios_all_prayers_show_sunrise", false);
    preferences.setBool("ios_all_prayers_dim_past", false);
    preferences.setString("ios_prayer_schedule_color", "teal");
    const WidgetConfigValues schedule = load("ios_prayer_schedule");
    EXPECT_FALSE(schedule.showSunrise);
    EXPECT_FALSE(schedule.dimPastPrayers);
    EXPECT_TRUE(schedule.showLargeCountdown);
    EXPECT_EQ(schedule.color, "teal");
}

TEST_F(WidgetConfigStoreTest, IosDisplayModesOtherThanTimeOrCountdownOnlyReadAsBoth)
{
    // The match is exact and case-sensitive, so Time and the empty string read as both. So does
    // countdown, although prayer_large_b saves it as a mode of its own.
    const std::pair<const char *, const char *> cases[] = {
        {"time", "time"}, {"countdown_only", "countdown_only"}, {"countdown", "both"}, {"both", "both"}, {"", "both"},
        {"Time", "both"},
    };
    for (const auto &[stored, shown] : cases) {
        // The same key is overwritten in each round, so the load sees just this row's value.
        preferences.setString("ios_next_prayer_display", stored);
        EXPECT_EQ(load("ios_next_prayer").displayMode, shown) << stored;
    }
}

TEST_F(WidgetConfigStoreTest, AValueOfAnotherTypeFallsBackToItsDefaultAndTheOthersStay)
{
    // Only the colour has the type its option expects: the countdown gets text in place of a bool,
    // and the style a bool in place of text.
    preferences.setString("prayer_small_color", "purple");
    preferences.setString("prayer_small_show_countdown", "yes");
    preferences.setBool("prayer_small_style", true);
    const WidgetConfigValues loaded = load("prayer_small");
    EXPECT_EQ(loaded.color, "purple");
    // prayer_small has the countdown off by default, while a fresh WidgetConfigValues has it on.
    // False therefore shows that the key's own default was used, and that the text yes was not
    // converted to true.
    EXPECT_FALSE(loaded.showCountdown);
    EXPECT_EQ(loaded.style, "circular");

    // Saved back, the good option is kept and the bad ones take good values.
    save("prayer_small", loaded);
    // These read the database itself. The two keys that held the wrong type now hold a bool and a
    // string, so a later load takes them as stored values.
    EXPECT_EQ(preferences.getString("prayer_small_color"), "purple");
    EXPECT_EQ(preferences.getBool("prayer_small_show_countdown"), false);
    EXPECT_EQ(preferences.getString("prayer_small_style"), "circular");
}

TEST_F(WidgetConfigStoreTest, EachFamilySavesItsKeysInOrder)
{
    // Each field that prayer_large_b writes gets something other than its initial value. It does
    // not write showSunrise and showLargeCountdown, so they are left alone and no line is expected
    // for them.
    WidgetConfigValues values;
    values.theme = "glass_dark";
    values.color = "blue";
    values.layout = "vertical";
    values.style = "circular";
    values.displayMode = "countdown";
    values.showCountdown = false;
    values.highlightStyle = "text";
    values.dimPastPrayers = false;
    values.showHijriDate = true;
    // The comparison is exact, so an added, missing or moved write fails. The layout reaches the
    // storage twice, once right after its preference and once with the full copy that ends in
    // last_updated. The highlight, dimming and Hijri options follow as a second group. The redraw
    // comes last, when the storage already holds all the new values.
    EXPECT_EQ(save("prayer_large_b", values),
              QStringList({"prefs prayer_large_b_theme=glass_dark", "prefs prayer_large_b_color=blue",
                           "prefs prayer_large_b_layout=vertical", "storage prayer_large_b_layout=vertical",
                           "prefs prayer_large_b_style=circular", "prefs prayer_large_b_display=countdown",
                           "prefs prayer_large_b_show_countdown=false", "storage prayer_large_b_theme=glass_dark",
                           "storage prayer_large_b_color=blue", "storage prayer_large_b_layout=vertical",
                           "storage prayer_large_b_style=circular", "storage prayer_large_b_display=countdown",
                           "storage prayer_large_b_show_countdown=false", "storage prayer_large_b_last_updated=<now>",
                           "prefs prayer_large_b_highlight_style=text", "prefs prayer_large_b_dim_past=false",
                           "prefs prayer_large_b_show_hijri=true", "storage prayer_large_b_highlight_style=text",
                           "storage prayer_large_b_dim_past=false", "storage prayer_large_b_show_hijri=true",
                           "redraw PrayerTimeWidgetProviderLargeB"}));

    // Starts again from the initial values, so nothing set for the previous family leaks into this
    // list.
    values = WidgetConfigValues();
    values.theme = "glass";
    values.color = "gold";
    values.layout = "vertical";
    // Theme and colour are each saved under two prefixes, and the redraw follows directly on the
    // lock_large_ keys, ahead of the lock_screen_large_ copies in the storage. Mind the two style
    // keys: lock_large_style carries the layout, here vertical, while lock_screen_large_style
    // carries the style, here compact.
    EXPECT_EQ(save("lock_screen_large", values),
              QStringList({"prefs lock_screen_large_theme=glass", "prefs lock_screen_large_color=gold",
                           "prefs lock_large_style=vertical", "storage lock_large_style=vertical",
                           "prefs lock_large_theme=glass", "storage lock_large_theme=glass",
                           "prefs lock_large_text_color=gold", "storage lock_large_text_color=gold",
                           "redraw LockWidgetLargeProvider", "prefs lock_screen_large_style=compact",
                           "prefs lock_screen_large_display=time", "prefs lock_screen_large_show_countdown=true",
                           "storage lock_screen_large_theme=glass", "storage lock_screen_large_color=gold",
                           "storage lock_screen_large_layout=vertical", "storage lock_screen_large_style=compact",
                           "storage lock_screen_large_display=time", "storage lock_screen_large_show_countdown=true",
                           "storage lock_screen_large_last_updated=<now>"}));

    // Its layout goes to the widget storage only; an unmarked theme is saved as it is.
    values = WidgetConfigValues();
    values.color = "green";
    // Apart from the layout pair the order is that of the large lock screen, with the text colour
    // before the theme and then the redraw. Compact is the struct's initial style; a load of this
    // key from an empty store would have given circular.
    EXPECT_EQ(save("lock_screen_small", values),
              QStringList({"prefs lock_screen_small_theme=dark", "prefs lock_screen_small_color=green",
                           "prefs lock_small_text_color=green", "storage lock_small_text_color=green",
                           "prefs lock_small_theme=dark", "storage lock_small_theme=dark",
                           "redraw LockWidgetSmallProvider", "prefs lock_screen_small_style=compact",
                           "prefs lock_screen_small_display=time", "prefs lock_screen_small_show_countdown=true",
                           "storage lock_screen_small_theme=dark", "storage lock_screen_small_color=green",
                           "storage lock_screen_small_layout=horizontal", "storage lock_screen_small_style=compact",
                           "storage lock_screen_small_display=time", "storage lock_screen_small_show_countdown=true",
                           "storage lock_screen_small_last_updated=<now>"}));

    values = WidgetConfigValues();
    values.theme = "light";
    // Only the theme uses the hijri_widget_ prefix, in the preferences and in the storage alike.
    // No redraw is part of this save.
    EXPECT_EQ(save("hijri_date", values),
              QStringList({"prefs hijri_widget_theme=light", "prefs hijri_date_color=green",
                           "prefs hijri_date_layout=horizontal", "storage hijri_date_layout=horizontal",
                           "prefs hijri_date_style=compact", "prefs hijri_date_display=time",
                           "prefs hijri_date_show_countdown=true", "storage hijri_widget_theme=light",
                           "storage hijri_date_color=green", "storage hijri_date_layout=horizontal",
                           "storage hijri_date_style=compact", "storage hijri_date_display=time",
                           "storage hijri_date_show_countdown=true", "storage hijri_date_last_updated=<now>"}));
    // Looks in the database and not in the log, which works because the logging writer passes each
    // value on.
    EXPECT_FALSE(preferences.containsKey("hijri_date_theme"));
    EXPECT_FALSE(preferences.containsKey("hijri_date_last_updated")) << "the save time is for the widget only";

    values = WidgetConfigValues();
    values.color = "orange";
    values.displayMode = "both";
    // An iOS key writes only the options it offers, each to the preferences and at once to the
    // storage. There is no theme, no save time and no redraw.
    EXPECT_EQ(save("ios_next_prayer", values),
              QStringList({"prefs ios_next_prayer_color=orange", "storage ios_next_prayer_color=orange",
                           "prefs ios_next_prayer_display=both", "storage ios_next_prayer_display=both"}));

    // The values are not reset here: orange carries over and is written again, while the display
    // mode both carries over too but is not an option of ios_all_prayers. The large countdown goes
    // under the shorter name show_countdown.
    values.showSunrise = false;
    values.showLargeCountdown = false;
    EXPECT_EQ(save("ios_all_prayers", values),
              QStringList({"prefs ios_all_prayers_color=orange", "storage ios_all_prayers_color=orange",
                           "prefs ios_all_prayers_show_sunrise=false", "storage ios_all_prayers_show_sunrise=false",
                           "prefs ios_all_prayers_dim_past=true", "storage ios_all_prayers_dim_past=true",
                           "prefs ios_all_prayers_show_countdown=false",
                           "storage ios_all_prayers_show_countdown=false"}));

    // This widget has a fixed design, so nothing is written even though the values passed in
    // differ from the initial ones.
    EXPECT_EQ(save("ios_daily_dua", values), QStringList());
}

TEST_F(WidgetConfigStoreTest, SectionsFollowTheKey)
{
    using S = WidgetConfigSection;
    // Flattens the sections into one string each, so a whole screen can be compared as a list. A
    // switch adds its title and the field it sets, as in [Show Percentage:showCountdown].
    const auto shape = [](const QString &key) {
        QStringList result;
        for (const WidgetConfigSection &section : WidgetConfigSections::forKey(key)) {
            QString line = QString::number(section.control) + QLatin1Char(' ') + section.title;
            for (const WidgetConfigSwitch &toggle : section.switches)
                line += QStringLiteral(" [") + toggle.title + QLatin1Char(':') + toggle.field + QLatin1Char(']');
            result << line;
        }
        return result;
    };
    // Must build its text the way shape does. It takes the enumerator and not a literal number, so
    // reordering the enum leaves the expectations valid.
    const auto line = [](S::Control control, const char *title) {
        return QString::number(control) + QLatin1Char(' ') + QString::fromUtf8(title);
    };
    // Both previews carry the same title and differ only in the control number, which is why the
    // number is part of the compared text.
    const QString preview = line(S::Preview, "Preview");
    const QString iosPreview = line(S::IosPreview, "Preview");
    const QString accent = line(S::Colors, "Accent Color");
    // Similar keys get different controls: prayer_large offers two themes and prayer_large_b four,
    // and the display mode appears for ios_next_prayer_medium but not for ios_prayer_schedule.
    // prayer_small_d has no countdown switch by name; its Show Percentage switch sets the
    // showCountdown field instead.
    const std::pair<const char *, QStringList> cases[] = {
        {"ios_daily_dua",
         {line(S::Note, "This widget uses a fixed design. Add it from the iOS widget gallery."), iosPreview}},
        {"ios_next_prayer_medium",
         {line(S::IosAccent, "Accent Color"), line(S::DisplayModes, "Display Mode"), iosPreview}},
        {"ios_all_prayers",
         {line(S::IosAccent, "Accent Color"),
          line(S::Switches, "Display Options")
              + " [Show Sunrise:showSunrise] [Dim Past Prayers:dimPastPrayers] [Show Countdown (Large):showLargeCountdown]",
          iosPreview}},
        {"ios_prayer_schedule", {line(S::IosAccent, "Accent Color"), iosPreview}},
        {"ios_lock_screen", {line(S::IosAccent, "Accent Color"), iosPreview}},
        {"prayer_small_c", {line(S::TwoThemes, "Appearance"), preview}},
        {"prayer_small_d",
         {line(S::Colors, "Ring Color"), line(S::Switches, "Ring Display") + " [Show Percentage:showCountdown]",
          preview}},
        {"prayer_small",
         {line(S::FourThemes, "Appearance"), accent, line(S::DisplayModes, "Display Mode"), preview}},
        {"prayer_large",
         {line(S::TwoThemes, "Appearance"), accent,
          line(S::Switches, "Display Options") + " [Show Countdown:showCountdown]", preview}},
        {"prayer_large_b",
         {line(S::FourThemes, "Appearance"), accent, line(S::HighlightStyles, "Highlight Style"),
          line(S::Switches, "Prayer Display") + " [Dim Past Prayers:dimPastPrayers] [Show Hijri Date:showHijriDate]",
          preview}},
        {"names_of_allah", {line(S::FourThemes, "Appearance"), accent, preview}},
        {"lock_screen_large",
         {line(S::LockScreenThemes, "Appearance"), line(S::Layouts, "Layout Style"), line(S::TextColors, "Text Color"),
          preview}},
        {"lock_screen_small", {line(S::LockScreenThemes, "Appearance"), line(S::TextColors, "Text Color"), preview}},
        {"prayer_streak", {line(S::TwoThemes, "Appearance"), accent, preview}},
        // Only the known lock keys lose the colour; the theme goes by the name.
        {"old_lock_screen_widget", {line(S::LockScreenThemes, "Appearance"), accent, preview}},
    };
    // Comparing whole lists checks the number and order of the sections as well as their content.
    for (const auto &[key, expected] : cases)
        EXPECT_EQ(shape(key), expected) << key;
}

TEST_F(WidgetConfigStoreTest, KeysNameTheirWidgetAndThemeKey)
{
    // Each row gives the key, its name, its icon and its theme key. A key without a name of its
    // own gets Widget and a generic icon. The theme key is normally the key plus _theme, so the
    // empty key gives just _theme; names_of_allah and daily_dua are exceptions, and the exception
    // does not extend to ios_names_of_allah.
    const std::tuple<const char *, const char *, const char *, const char *> cases[] = {
        {"prayer_small_d", "Prayer Times (Ring)", "donut_small_outlined", "prayer_small_d_theme"},
        {"ios_names_of_allah", "99 Names of Allah", "star_outline", "ios_names_of_allah_theme"},
        {"names_of_allah", "99 Names of Allah", "star_outline", "names_widget_theme"},
        {"daily_dua", "Daily Dua", "auto_stories_outlined", "dua_widget_theme"},
        {"lock_screen_small", "Lock Screen (Small)", "screen_lock_portrait_rounded", "lock_screen_small_theme"},
        {"prayer_streak", "Widget", "widgets_outlined", "prayer_streak_theme"},
        {"", "Widget", "widgets_outlined", "_theme"},
    };
    for (const auto &[key, name, icon, themeKey] : cases) {
        EXPECT_EQ(WidgetConfigSections::typeName(key), name) << key;
        EXPECT_EQ(WidgetConfigSections::typeIcon(key), icon) << key;
        EXPECT_EQ(WidgetConfigFamily::themeKey(key), themeKey) << key;
    }
}

} // namespace
