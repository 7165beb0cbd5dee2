/*
 * Runs the theme provider against a real preferences store in a temporary folder, then the theme
 * catalogue and the desktop provider on their own. A provider reads its saved choices when it is
 * built, and each setter changes the value in force, writes it to the store and emits changed.
 * Failures to load or save are not thrown: they end up as breadcrumbs, which the fixture captures
 * so that the tests can count and read them. A preview sits on top of the chosen theme and reaches
 * the store only when it is applied. Tests that compare colours pass a callback for the platform's
 * brightness, so the result does not depend on the machine.
 */
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "preferences/preferences.h"
#include "providers/desktop_theme_provider.h"
#include "ui/core/desktop_palette.h"
#include "providers/theme_provider.h"
#include "recording_crash_backend.h"

namespace {

class ThemeProviderTest : public testing::Test {
protected:
    // Declared before the store because members are destroyed in reverse order: the store goes
    // first, and only then is the folder holding its file removed.
    QTemporaryDir folder;
    Preferences preferences{folder.filePath("preferences.sqlite")};
    BreadcrumbCapture crumbs;
};

// One row of the load test: store writes the preferences, and the other fields are what the
// provider must show after loading them. notified also selects the outcome, since a load that
// fails emits nothing and leaves one breadcrumb instead.
struct StoredChoices {
    const char *name;
    std::function<void(Preferences &)> store;
    ThemeProvider::ThemeMode mode;
    const char *themeId;
    double fontScale;
    bool notified;
};

} // namespace

TEST_F(ThemeProviderTest, LoadsTheSavedChoicesOrFallsBackToTheDefaults)
{
    const StoredChoices cases[] = {
        {"nothing saved", [](Preferences &) {}, ThemeProvider::System, "emerald_teal", 0.8, true},
        {"all saved",
         [](Preferences &p) {
             // Mode 2 is Dark, as this row expects; the saving test below pins Light to 1.
             p.setInt("theme_mode", 2);
             p.setString("color_theme_id", "ocean_blue");
             p.setDouble("font_scale", 0.9);
         },
         ThemeProvider::Dark, "ocean_blue", 0.9, true},
        {"a theme that is not in the catalogue", [](Preferences &p) { p.setString("color_theme_id", "neon_pink"); },
         ThemeProvider::System, "emerald_teal", 0.8, true},
        // Only the setter clamps.
        {"a scale outside the range", [](Preferences &p) { p.setDouble("font_scale", 1.5); }, ThemeProvider::System,
         "emerald_teal", 1.5, true},
        {"a mode index out of range",
         [](Preferences &p) {
             // 3 is the first index past Dark. The theme stored beside it is a valid one, yet the
             // row expects emerald_teal: a load that fails on one value takes none of them.
             p.setInt("theme_mode", 3);
             p.setString("color_theme_id", "ocean_blue");
         },
         ThemeProvider::System, "emerald_teal", 0.8, false},
        {"a mode that is not a number", [](Preferences &p) { p.setString("theme_mode", "dark"); },
         ThemeProvider::System, "emerald_teal", 0.8, false},
        {"a scale that is NaN",
         [](Preferences &p) { p.setDouble("font_scale", std::numeric_limits<double>::quiet_NaN()); },
         ThemeProvider::System, "emerald_teal", 0.8, false},
        {"an infinite scale",
         [](Preferences &p) { p.setDouble("font_scale", -std::numeric_limits<double>::infinity()); },
         ThemeProvider::System, "emerald_teal", 0.8, false},
    };
    for (const StoredChoices &c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one store, so it is emptied first. Otherwise theme_mode 2 from "all
        // saved" would still be there in the next row, which expects System.
        preferences.clear();
        c.store(preferences);
        ThemeProvider provider(&preferences);
        // The spy and the breadcrumb mark are set up after construction, which already loads once.
        // They therefore see only the explicit load below.
        QSignalSpy notified(&provider, &ThemeProvider::changed);
        const qsizetype crumbsBefore = crumbs.breadcrumbs().size();

        provider._loadTheme();

        EXPECT_EQ(provider.themeMode(), c.mode);
        EXPECT_EQ(provider.currentTheme().id, c.themeId);
        EXPECT_DOUBLE_EQ(provider.fontScale(), c.fontScale);
        EXPECT_EQ(notified.count(), c.notified ? 1 : 0);
        // The capture keeps growing from row to row, so only what was added since the mark belongs
        // to this load.
        const QStringList newCrumbs = crumbs.breadcrumbs().mid(crumbsBefore);
        if (c.notified) {
            EXPECT_TRUE(newCrumbs.isEmpty()) << newCrumbs.join('\n').toStdString();
        } else {
            // Stops the test here on a mismatch, because first() must not be called on an empty
            // list.
            ASSERT_EQ(newCrumbs.size(), 1);
            EXPECT_TRUE(newCrumbs.first().startsWith("Error loading theme: ")) << newCrumbs.first().toStdString();
        }
    }
}

TEST_F(ThemeProviderTest, ChoicesAreSavedAndTheFontScaleIsClamped)
{
    ThemeProvider provider(&preferences);
    provider.setThemeMode(ThemeProvider::Light);
    provider.setColorTheme(AppThemes::getThemeById("rose_gold"));
    EXPECT_EQ(preferences.getInt("theme_mode"), 1);
    EXPECT_EQ(preferences.getString("color_theme_id"), "rose_gold");

    // The setter keeps the scale within 0.8 to 1.0: 1.2 comes down to 1.0, 0.5 goes up to 0.8 and
    // 0.85 passes unchanged. The 0.85 row has to stay last, as the checks on non-numbers below
    // expect that value to remain.
    const struct {
        double requested;
        double stored;
        const char *percentage;
    } scales[] = {{1.2, 1.0, "100%"}, {0.5, 0.8, "80%"}, {0.85, 0.85, "85%"}};
    for (const auto &scale : scales) {
        provider.setFontScale(scale.requested);
        EXPECT_DOUBLE_EQ(provider.fontScale(), scale.stored);
        // The store must hold the clamped value rather than the requested one, since loading does
        // not clamp.
        EXPECT_EQ(preferences.getDouble("font_scale"), scale.stored);
        EXPECT_EQ(provider.fontScalePercentage(), scale.percentage);
    }

    // No text size comes of a value that is not a number: the last one stays
    // and nothing is saved or announced.
    QSignalSpy notified(&provider, &ThemeProvider::changed);
    // A bare clamp would turn the infinities into 1.0 and 0.8. Expecting 0.85 for all three shows
    // that they are refused and not clamped.
    for (const double notANumber : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                    -std::numeric_limits<double>::infinity()}) {
        provider.setFontScale(notANumber);
        EXPECT_DOUBLE_EQ(provider.fontScale(), 0.85) << notANumber;
        EXPECT_EQ(preferences.getDouble("font_scale"), 0.85) << notANumber;
        EXPECT_EQ(provider.fontScalePercentage(), "85%") << notANumber;
    }
    EXPECT_EQ(notified.count(), 0);

    // Nothing calls the load here, so these values can only come from the constructor reading what
    // the first provider saved.
    ThemeProvider reloaded(&preferences);
    EXPECT_EQ(reloaded.themeMode(), ThemeProvider::Light);
    EXPECT_EQ(reloaded.currentTheme().id, "rose_gold");
}

TEST_F(ThemeProviderTest, APreviewWinsUntilAThemeIsChosenAndIsNeverSaved)
{
    // Nothing is stored, so the mode is System, and the callback pins the platform to light. That
    // is why colors() is compared with the light palettes.
    ThemeProvider provider(&preferences, [] { return false; });
    const AppTheme &indigo = AppThemes::getThemeById("midnight_indigo");
    const AppTheme &sand = AppThemes::getThemeById("desert_sand");

    provider.previewTheme(indigo);
    // A preview changes colors() alone: currentTheme() still names the chosen theme, and no key
    // appears in the store.
    EXPECT_EQ(provider.colors(), indigo.light);
    EXPECT_EQ(provider.currentTheme().id, "emerald_teal");
    EXPECT_FALSE(preferences.containsKey("color_theme_id"));

    provider.setColorTheme(sand);
    EXPECT_FALSE(provider.isPreviewing());
    EXPECT_EQ(provider.colors(), sand.light);

    provider.previewTheme(indigo);
    // Cancelling returns to the last chosen theme, desert_sand, and not to the default.
    provider.cancelPreview();
    EXPECT_EQ(provider.colors(), sand.light);

    // Applying without a preview changes nothing; with one it chooses it.
    EXPECT_TRUE(provider.applyPreviewedTheme());
    EXPECT_EQ(preferences.getString("color_theme_id"), "desert_sand");
    provider.previewTheme(indigo);
    EXPECT_TRUE(provider.applyPreviewedTheme());
    EXPECT_EQ(preferences.getString("color_theme_id"), "midnight_indigo");
    EXPECT_FALSE(provider.isPreviewing());
}

TEST_F(ThemeProviderTest, SystemModeFollowsThePlatformWhenAsked)
{
    bool platformDark = false;
    // The flag is captured by reference and flipped without telling the provider, so the checks
    // pass only if the platform is asked at each call rather than once at construction.
    ThemeProvider provider(&preferences, [&platformDark] { return platformDark; });
    const AppTheme &theme = AppThemes::defaultTheme();
    EXPECT_EQ(provider.colors(), theme.light);
    platformDark = true;
    EXPECT_TRUE(provider.isDarkMode());
    EXPECT_EQ(provider.colors(), theme.dark);

    // The platform still reports dark here; an explicit mode overrides it.
    provider.setThemeMode(ThemeProvider::Light);
    EXPECT_FALSE(provider.isDarkMode());
}

// A choice that cannot be saved is still the one in force, so the screens
// are told about it; the failure is left as a breadcrumb.
TEST_F(ThemeProviderTest, AChoiceThatCannotBeSavedStillTakesEffect)
{
    ThemeProvider provider(nullptr, [] { return false; });
    QSignalSpy notified(&provider, &ThemeProvider::changed);

    provider.setThemeMode(ThemeProvider::Dark);
    // The caller learns that the theme will not survive a restart.
    EXPECT_FALSE(provider.setColorTheme(AppThemes::getThemeById("verse_ink")));
    provider.setFontScale(0.9);

    // One signal for each of the three setters, although none of them could save.
    EXPECT_EQ(notified.count(), 3);
    EXPECT_TRUE(provider.isDarkMode());
    EXPECT_EQ(provider.colors(), AppThemes::getThemeById("verse_ink").dark);
    // The first breadcrumb was left before any setter ran, so it is skipped. The other three must
    // follow the order of the calls.
    EXPECT_EQ(crumbs.breadcrumbs().mid(1), (QStringList{"Error saving theme mode: no preferences store",
                                                        "Error saving color theme: no preferences store",
                                                        "Error saving font scale: no preferences store"}));
}

TEST(AppThemesTest, TheCatalogueHasThirteenThemesAndAnUnknownIdGivesEmeraldTeal)
{
    const QList<AppTheme> &themes = AppThemes::all();
    // Asserted because first() and last() below need a list that is not empty.
    ASSERT_EQ(themes.size(), 13);
    EXPECT_EQ(themes.first().id, "emerald_teal");
    EXPECT_EQ(themes.last().id, "verse_ink");
    EXPECT_EQ(AppThemes::getThemeById("ocean_blue").name, "Ocean Blue");
    EXPECT_EQ(AppThemes::getThemeById("no_such_theme").id, "emerald_teal");
    EXPECT_EQ(AppThemes::getThemeById("").id, "emerald_teal");
}

TEST(AppThemesTest, TheStatusRolesAreTheSameInEveryThemeAndBrightness)
{
    for (const AppTheme &theme : AppThemes::all()) {
        for (const AppThemeColors &colors : {theme.light, theme.dark}) {
            // The trace names the theme but not the brightness; light is checked before dark.
            SCOPED_TRACE(theme.id.toStdString());
            EXPECT_EQ(colors.success, QColor(0xFF2E7D32));
            EXPECT_EQ(colors.warning, QColor(0xFFF57F17));
            EXPECT_EQ(colors.error, QColor(0xFFC62828));
            EXPECT_EQ(colors.info, QColor(0xFF0277BD));
            EXPECT_EQ(colors.gradient.size(), 2);
        }
    }
}

TEST(DesktopThemeProviderTest, HandsOutTheDesktopPaletteOfThePreviewFirst)
{
    // The null store does no harm to this test, as it only previews and cancels. The callback
    // reports dark, so System mode picks the dark colours.
    DesktopThemeProvider provider(nullptr, [] { return true; });
    const AppTheme &ocean = AppThemes::getThemeById("ocean_blue");
    provider.previewTheme(ocean);
    // The desktop provider passes the theme's colours through the desktop palette together with
    // the theme's id, so both must switch to the previewed theme and back.
    EXPECT_EQ(provider.colors(), DesktopDesign::palette(true, ocean.dark, "ocean_blue"));
    provider.cancelPreview();
    const AppTheme &emerald = AppThemes::defaultTheme();
    EXPECT_EQ(provider.colors(), DesktopDesign::palette(true, emerald.dark, "emerald_teal"));
}
