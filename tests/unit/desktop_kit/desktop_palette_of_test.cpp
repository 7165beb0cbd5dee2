/*
 * Checks which palette a theme provider reports as the mode changes, a preview starts and the
 * preview is cancelled, comparing each with one resolved straight from the theme table. The steps
 * share one provider, so each expectation depends on the calls before it.
 */
#include <gtest/gtest.h>

#include "providers/theme_provider.h"
#include "ui/core/app_theme.h"
#include "ui/core/desktop_palette.h"

TEST(DesktopPaletteOf, FollowsThePreviewFirstThenTheThemeInTheEffectiveBrightness)
{
    ThemeProvider provider(nullptr, [] { return false; });
    const auto expected = [](const char *id, bool dark) {
        const AppTheme &theme = AppThemes::getThemeById(id);
        return DesktopPalette::resolve(dark, dark ? theme.dark : theme.light, theme.id);
    };
    EXPECT_EQ(provider.desktopPalette(), expected("emerald_teal", false));
    provider.setThemeMode(ThemeProvider::Dark);
    EXPECT_EQ(provider.desktopPalette(), expected("emerald_teal", true));
    provider.previewThemeById("rose_gold");
    EXPECT_EQ(provider.desktopPalette(), expected("rose_gold", true));
    // The brightness passed in wins over the dark mode set above, while the theme is still the
    // previewed one.
    EXPECT_EQ(provider.desktopPaletteFor(false), expected("rose_gold", false));
    provider.cancelPreview();
    EXPECT_EQ(provider.desktopPalette(), expected("emerald_teal", true));

    // Any theme's tiles, whatever is active; an unknown id is the default theme.
    EXPECT_EQ(ThemeProvider::resolve(false, "rose_gold"), expected("rose_gold", false));
    EXPECT_EQ(ThemeProvider::resolve(true, "no_such_theme"), expected("emerald_teal", true));
}
