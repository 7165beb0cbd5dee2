/*
 * Checks the Quran kit's small decisions: the juz of a page, the palette, text styles, the text
 * scale, the states of components and the addresses of icons. Most are plain functions compared
 * with tables of cases; the palette and scale tests also build a theme provider and change it. The
 * kit object that follows a theme is shared by the whole process, so the test that uses it lets go
 * of its theme before it ends.
 */
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "preferences/preferences.h"
#include "providers/theme_provider.h"
#include "ui/core/kit_text_scale.h"
#include "ui/features/quran/kit/quran_icons.h"
#include "ui/features/quran/kit/quran_kit.h"
#include "ui/features/quran/kit/quran_palette.h"
#include "ui/features/quran/kit/quran_style.h"

namespace {

// Replaces the alpha and does not multiply it, so a translucent colour passed in loses its own
// alpha.
QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

TEST(QuranKit, AJuzIsTheLastOneStartingAtOrBeforeThePage)
{
    // The pairs sit on the borders: page 21 is the last of juz 1 and page 22 the first of juz 2.
    // Page 0 lies before the first juz and gives 0; a page past the end stays in juz 30.
    const std::pair<int, int> cases[] = {{1, 1},    {21, 1},   {22, 2},   {120, 6},  {121, 7}, {200, 10},
                                         {201, 11}, {581, 29}, {582, 30}, {604, 30}, {0, 0},  {700, 30}};
    for (const auto &[page, juz] : cases)
        EXPECT_EQ(quranJuzForPage(page), juz) << "page " << page;
}

TEST(QuranKit, TheDerivedColoursSetThePrimarysAlphaInTheLightAndAreFixedInTheDark)
{
    ThemeProvider theme(nullptr);
    theme.setThemeMode(ThemeProvider::Light);
    const QuranPalette light = QuranPalette::of(theme);
    const QColor primary = theme.colors().primary;
    EXPECT_EQ(light.tint(), withAlpha(primary, 0.07));
    EXPECT_EQ(light.border(), withAlpha(primary, 0.2));
    EXPECT_EQ(light.accent(), primary);

    // A translucent primary still gives 7 % and 20 %: the alpha is replaced.
    AppThemeColors translucent = theme.colors();
    // Were the alpha multiplied, 128 would halve the tint to about 3.5 %.
    translucent.primary = QColor(10, 20, 30, 128);
    EXPECT_EQ(QuranPalette::of(translucent, false).tint(), withAlpha(QColor(10, 20, 30), 0.07));
    EXPECT_EQ(QuranPalette::of(translucent, false).border(), withAlpha(QColor(10, 20, 30), 0.2));

    theme.setThemeMode(ThemeProvider::Dark);
    const QuranPalette dark = QuranPalette::of(theme);
    EXPECT_EQ(dark.tint(), QColor::fromRgba(0xFF142627));
    EXPECT_EQ(dark.border(), QColor::fromRgba(0xFF304043));
    EXPECT_EQ(dark.accent(), QColor::fromRgba(0xFFA4BEA9));

    // Another colour theme recolours the light palette at the next build.
    theme.setThemeMode(ThemeProvider::Light);
    const QString other = AppThemes::all().constLast().id;
    theme.setColorThemeById(other);
    // If both themes had the same primary, the checks below would pass without any recolouring.
    ASSERT_NE(theme.colors().primary, primary);
    EXPECT_EQ(QuranPalette::of(theme).accent(), theme.colors().primary);
    EXPECT_EQ(QuranPalette::of(theme).tint(), withAlpha(theme.colors().primary, 0.07));
}

TEST(QuranKit, StylesTakeAnAbsoluteLineHeightOrOneAndAHalf)
{
    // The factor is the line height divided by the size: 32 over 24 is 4/3. Without a height it is
    // 1.5 at any size.
    const struct {
        qreal size;
        std::optional<qreal> height;
        qreal factor;
    } cases[] = {{12, std::nullopt, 1.5}, {40, std::nullopt, 1.5}, {12, 18, 1.5}, {24, 32, 4.0 / 3}, {14, 22, 22.0 / 14}};
    for (const auto &row : cases)
        EXPECT_DOUBLE_EQ(quranStyle(row.size, row.height).height, row.factor) << row.size;

    const AppTextStyle style = quranStyle(14, 22);
    EXPECT_EQ(style.font.family(), QStringLiteral("Poppins"));
    EXPECT_EQ(style.font.weight(), QFont::Medium);
    EXPECT_EQ(style.font.letterSpacing(), 0);
    // The third argument is the weight; left out, it is Medium.
    EXPECT_EQ(quranStyle(14, 22, 600).font.weight(), QFont::DemiBold);
}

TEST(QuranKit, TheTextScaleIsTheFontScaleOverItsSmallestTimesThePlatformsAndNeverPastTheLargest)
{
    // The font scale is held between 0.8 and 1.0, divided by 0.8 and multiplied by the platform's
    // scale: 0.9 / 0.8 * 1.2 = 1.35. The limit applies before the platform's share, so a result
    // may exceed 1.25.
    const struct {
        double fontScale;
        double platform;
        double scale;
    } cases[] = {{0.8, 1.0, 1.0}, {1.0, 1.0, 1.25}, {0.9, 1.2, 1.35}, {1.6, 1.0, 1.25}, {0.2, 1.0, 1.0}};
    for (const auto &row : cases)
        EXPECT_DOUBLE_EQ(quranTextScale(row.fontScale, row.platform), row.scale) << row.fontScale;
}

TEST(QuranKit, AStoredFontScaleOutOfRangeScalesQuranTextNoFurtherThanTheLargestSetting)
{
    // The provider reads the stored value as it is; the Quran views clamp it.
    QTemporaryDir dir;
    Preferences preferences(dir.filePath(QStringLiteral("preferences.sqlite")));
    ASSERT_TRUE(preferences.setDouble(QStringLiteral("font_scale"), 1.6));
    ThemeProvider theme(&preferences);
    ASSERT_DOUBLE_EQ(theme.fontScale(), 1.6);
    QuranKit::instance().follow(&theme);
    EXPECT_DOUBLE_EQ(QuranKit::instance().textScale(), 1.25);
    // The kit sees the change without following the theme again: 0.8 / 0.8 = 1.0.
    theme.setFontScale(0.8);
    EXPECT_DOUBLE_EQ(QuranKit::instance().textScale(), 1.0);
    // The theme is destroyed with this test while the kit lives on, so the kit must not keep
    // following it.
    QuranKit::instance().follow(nullptr);
}

TEST(QuranKit, TheComponentsChoicesComeFromOnePlace)
{
    EXPECT_DOUBLE_EQ(QuranKit::progressFill(1.7), 1.0);
    EXPECT_DOUBLE_EQ(QuranKit::progressFill(-0.2), 0.0);
    EXPECT_DOUBLE_EQ(QuranKit::progressFill(0.9), 0.9);
    // Not-a-number compares false with both limits, so a plain clamp would let it through.
    EXPECT_DOUBLE_EQ(QuranKit::progressFill(std::nan("")), 0.0);
    EXPECT_DOUBLE_EQ(QuranKit::iconButtonOpacity(false), 0.4);
    EXPECT_DOUBLE_EQ(QuranKit::iconButtonOpacity(true), 1.0);
    // The first flag wins: the spinner shows even when the second flag is set too.
    EXPECT_EQ(QuranKit::transport(true, true), QuranKit::Spinner);
    EXPECT_EQ(QuranKit::transport(false, true), QuranKit::Pause);
    EXPECT_EQ(QuranKit::transport(false, false), QuranKit::Play);

    // The colour ends the address as alpha, red, green and blue in hex, so another colour makes
    // another address.
    EXPECT_EQ(quran_icons::source(QStringLiteral("leaf"), QColor(0x11, 0x22, 0x33)),
              QStringLiteral("image://glyph/quran/leaf/ff112233"));
    EXPECT_EQ(quran_icons::source(QStringLiteral("../leaf"), Qt::red), QString()) << "only the named icons";
}

} // namespace
