/*
 * Checks how DesktopPalette::resolve turns a theme's colours into the desktop roles, and how
 * DesktopDesign::palette hands those roles back as ordinary theme colours. The id picks the path:
 * "emerald_teal" uses a fixed table that takes in only the primary, while the other themes derive
 * their roles from their own colours. Where a result may be nudged until it reads, the tests bound
 * its contrast or luminance instead of naming an exact colour.
 */
#include <gtest/gtest.h>

#include "ui/core/app_theme.h"
#include "ui/core/color_math.h"
#include "ui/core/desktop_palette.h"

namespace {

const QColor kBlack(Qt::black);
const QColor kWhite(Qt::white);

// Takes the colours by value, so the shared theme a caller passes in keeps its own primary.
AppThemeColors withPrimary(AppThemeColors colors, const QColor &primary)
{
    colors.primary = primary;
    return colors;
}

} // namespace

TEST(DesktopPaletteTest, EmeraldTealTakesOnlyItsPrimaryAndKeepsItReadable)
{
    const AppTheme &emerald = AppThemes::defaultTheme();
    const QColor veryDark(0xFF06201F);
    const QColor bright(0xFF7FE0D0);

    // Lifted (or deepened) first by hand, then as far as its words need to
    // read on its own tint over a card.
    const auto readsOnItsTint = [](const DesktopPalette &p) {
        // The 16 % tint is translucent, so it is flattened over the card first; contrast needs two
        // solid colours. The tint moves along with p.positive, so a change to that colour shifts
        // both sides of the ratio.
        return ColorMath::contrast(p.positive, ColorMath::over(ColorMath::withOpacity(p.positive, 0.16), p.card));
    };
    const DesktopPalette dark = DesktopPalette::resolve(true, withPrimary(emerald.dark, veryDark), "emerald_teal");
    const QColor lifted = ColorMath::lerp(veryDark, kWhite, 0.28);
    // A lower bound, because the readability step may lift the colour beyond the first 28 % toward
    // white.
    EXPECT_GE(ColorMath::relativeLuminance(dark.positive), ColorMath::relativeLuminance(lifted));
    EXPECT_GE(readsOnItsTint(dark), ColorMath::kReadableContrast);
    // The text starts from the first lift, not from the final positive: 28 % toward white, then 45
    // % of what is left, which is about 60 % of the way (1 - 0.72 × 0.55).
    EXPECT_EQ(dark.positiveText, ColorMath::lerp(lifted, kWhite, 0.45));
    const DesktopPalette light = DesktopPalette::resolve(false, withPrimary(emerald.light, bright), "emerald_teal");
    // The light side mirrors the dark one: 35 % toward black comes first, so that luminance is the
    // upper bound.
    EXPECT_LE(ColorMath::relativeLuminance(light.positive),
              ColorMath::relativeLuminance(ColorMath::lerp(bright, kBlack, 0.35)));
    EXPECT_GE(readsOnItsTint(light), ColorMath::kReadableContrast);
    // A primary in between stays as it is.
    EXPECT_EQ(DesktopPalette::resolve(false, emerald.light, "emerald_teal").positive, emerald.light.primary);

    // Every other role is the hand-tuned table, whatever the other colours.
    AppThemeColors scrambled = AppThemes::getThemeById("sunset_amber").dark;
    // With the primary put back, the two inputs differ only in colours the table must ignore, so
    // the whole palettes can be compared.
    scrambled.primary = emerald.dark.primary;
    EXPECT_EQ(DesktopPalette::resolve(true, scrambled, "emerald_teal"),
              DesktopPalette::resolve(true, emerald.dark, "emerald_teal"));
    // dark and light were resolved with replaced primaries, so these fixed values also show that
    // the primary does not leak into the other roles.
    EXPECT_EQ(dark.base, QColor(0xFF0B110F));
    EXPECT_EQ(light.card, kWhite);
    EXPECT_EQ(light.highlightSoft, ColorMath::withOpacity(QColor(0xFF9C7433), 0.10));
}

TEST(DesktopPaletteTest, ReadableOnKeepsAReadableColourAndOtherwiseMovesTowardBlackOrWhite)
{
    const QColor readable(0xFF0A4D4E);
    EXPECT_EQ(DesktopPalette::_readableOn(readable, kWhite), readable);

    const QColor faint(0xFFB0BEC5);
    const QColor moved = DesktopPalette::_readableOn(faint, kWhite);
    EXPECT_NE(moved, faint);
    EXPECT_GE(ColorMath::contrast(moved, kWhite), 4.5);
    // It is one of the twenty steps toward black, and the step before it was not readable.
    int step = -1;
    // Finds which step was taken by repeating the same blend until the colours match exactly; step
    // stays -1 if none does, and i = 20 is pure black.
    for (int i = 1; i <= 20 && step < 0; ++i)
        step = ColorMath::lerp(faint, kBlack, i / 20.0) == moved ? i : -1;
    // Must stop here on failure, since the next check builds a colour from step - 1. A step of 8,
    // for example, means 40 % toward black reads and 35 % does not; a step of 1 compares against
    // the untouched colour.
    ASSERT_GT(step, 0);
    EXPECT_LT(ColorMath::contrast(ColorMath::lerp(faint, kBlack, (step - 1) / 20.0), kWhite), 4.5);

    // A dark background pushes toward white.
    const QColor lifted = DesktopPalette::_readableOn(QColor(0xFF404040), QColor(0xFF202020));
    // The starting pair is only about 1.6:1, so the colour has to move, and the luminance shows
    // which way it went.
    EXPECT_GT(ColorMath::relativeLuminance(lifted), ColorMath::relativeLuminance(QColor(0xFF404040)));
    EXPECT_GE(ColorMath::contrast(lifted, QColor(0xFF202020)), 4.5);
}

TEST(DesktopPaletteTest, DerivedThemesAreReadableOnTheirCards)
{
    // Counts both outcomes, so the test cannot pass with themes that only ever exercise one ink.
    int blackOnHighlight = 0;
    int whiteOnHighlight = 0;
    for (const AppTheme &theme : AppThemes::all()) {
        // Its roles come from the fixed table, so comparing the card with the theme's own
        // backgroundCard does not apply.
        if (theme.id == "emerald_teal")
            continue;
        for (bool dark : {false, true}) {
            SCOPED_TRACE(theme.id.toStdString() + (dark ? " dark" : " light"));
            const AppThemeColors &colors = dark ? theme.dark : theme.light;
            const DesktopPalette p = DesktopPalette::resolve(dark, colors, theme.id);
            EXPECT_EQ(p.dark, dark);
            EXPECT_EQ(p.card, colors.backgroundCard);
            EXPECT_GE(ColorMath::contrast(p.positive, p.card), 4.5);
            EXPECT_GE(ColorMath::contrast(p.highlight, p.card), 4.5);
            EXPECT_GE(ColorMath::contrast(p.danger, p.card), 4.5);
            // Black and white contrast equally with a fill of luminance about 0.179, at roughly
            // 4.6:1 each. Above that black reads better, below it white does.
            const bool lightHighlight = ColorMath::relativeLuminance(p.highlight) > 0.18;
            EXPECT_EQ(p.onHighlight, lightHighlight ? kBlack : kWhite);
            (lightHighlight ? blackOnHighlight : whiteOnHighlight)++;
        }
    }
    EXPECT_GT(blackOnHighlight, 0);
    EXPECT_GT(whiteOnHighlight, 0);
}

TEST(DesktopDesignTest, ThePaletteKeepsTheStatusColoursAndAOneColourGradient)
{
    for (const AppTheme &theme : AppThemes::all()) {
        for (bool dark : {false, true}) {
            SCOPED_TRACE(theme.id.toStdString() + (dark ? " dark" : " light"));
            const AppThemeColors &colors = dark ? theme.dark : theme.light;
            const AppThemeColors desktop = DesktopDesign::palette(dark, colors, theme.id);
            const DesktopPalette roles = DesktopPalette::resolve(dark, colors, theme.id);
            // These three are the same in every theme and brightness, emerald included; error
            // alone follows the resolved danger role.
            EXPECT_EQ(desktop.success, QColor(0xFF2E7D32));
            EXPECT_EQ(desktop.warning, QColor(0xFFF57F17));
            EXPECT_EQ(desktop.info, QColor(0xFF0277BD));
            EXPECT_EQ(desktop.error, roles.danger);
            // The list keeps two stops, both the same colour, so it paints flat.
            EXPECT_EQ(desktop.gradient, (QList<QColor>{roles.positive, roles.positive}));
            EXPECT_EQ(desktop.primary, roles.positive);
            EXPECT_EQ(desktop.background, roles.base);
        }
    }
}
