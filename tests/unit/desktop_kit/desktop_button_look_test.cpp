/*
 * Checks DesktopButtonLook::of, which turns variant, size, highlight, enabled and loading flags
 * and a palette into the colours, paddings, font size and opacity of a button. shownBackground()
 * then chooses between the resting and the hover colour. Expected colours are read from the
 * resolved palette, not written as literals, so the tests pin which palette role is used and not
 * its shade.
 */
#include <gtest/gtest.h>

#include "ui/core/app_theme.h"
#include "ui/core/color_math.h"
#include "ui/core/desktop_palette.h"
#include "ui/features/desktop/views/kit/desktop_button_base.h"

namespace {

// The flag is passed on and also selects the matching half of the theme; the two have to agree, or
// dark rules would be applied to light colours.
DesktopPalette paletteOf(bool dark)
{
    const AppTheme &theme = AppThemes::defaultTheme();
    return DesktopPalette::resolve(dark, dark ? theme.dark : theme.light, theme.id);
}

using V = AppButtonVariant::Value;
using S = AppButtonSize::Value;

} // namespace

TEST(DesktopButtonLook, ColoursFollowTheVariantUnlessHighlighted)
{
    for (const bool dark : {false, true}) {
        const DesktopPalette p = paletteOf(dark);
        const QColor none = Qt::transparent;
        // Highlighting overrides the variant, so the last three rows are the same. Only a
        // Secondary button that is not highlighted has a visible border.
        const struct {
            V variant;
            bool highlighted;
            QColor background, foreground, border;
        } rows[] = {
            {AppButtonVariant::Primary, false, p.positive, Qt::white, none},
            {AppButtonVariant::Secondary, false, p.fill, p.text, p.line},
            {AppButtonVariant::Text, false, none, p.text2, none},
            {AppButtonVariant::Primary, true, p.highlight, p.onHighlight, none},
            {AppButtonVariant::Secondary, true, p.highlight, p.onHighlight, none},
            {AppButtonVariant::Text, true, p.highlight, p.onHighlight, none},
        };
        for (const auto &row : rows) {
            SCOPED_TRACE(testing::Message() << "dark " << dark << " variant " << row.variant << " highlighted "
                                            << row.highlighted);
            const auto look = DesktopButtonLook::of(row.variant, AppButtonSize::Medium, row.highlighted, true, false, p);
            EXPECT_EQ(look.background, row.background);
            EXPECT_EQ(look.foreground, row.foreground);
            EXPECT_EQ(look.border, row.border);
            // Hover: 8 % of white on dark, of black on light; a plain text
            // button takes the fill instead.
            const QColor hover = row.variant == AppButtonVariant::Text && !row.highlighted
                                     ? p.fill
                                     : ColorMath::lerp(row.background, dark ? Qt::white : Qt::black, 0.08);
            EXPECT_EQ(look.hoverBackground, hover);
            // The hover colour needs both arguments to be true; with either one false the resting
            // background stays.
            EXPECT_EQ(look.shownBackground(true, true), hover);
            EXPECT_EQ(look.shownBackground(true, false), row.background);
            EXPECT_EQ(look.shownBackground(false, true), row.background);
        }
    }
}

TEST(DesktopButtonLook, MetricsFollowTheSize)
{
    // Only the size varies here; the variant, flags and palette stay fixed, so a difference in the
    // metrics can come from nothing else.
    const struct {
        S size;
        qreal horizontal, vertical, font;
    } rows[] = {{AppButtonSize::Small, 14, 8, 12}, {AppButtonSize::Medium, 18, 11, 13}, {AppButtonSize::Large, 22, 14, 14}};
    for (const auto &row : rows) {
        const auto look = DesktopButtonLook::of(AppButtonVariant::Primary, row.size, false, true, false, paletteOf(false));
        EXPECT_EQ(look.horizontalPadding, row.horizontal) << row.size;
        EXPECT_EQ(look.verticalPadding, row.vertical) << row.size;
        EXPECT_EQ(look.fontSize, row.font) << row.size;
    }
}

TEST(DesktopButtonLook, OnlyADisabledButtonThatIsNotLoadingIsDimmed)
{
    const DesktopPalette p = paletteOf(true);
    // Fixes everything but the two flags that decide the dimming.
    const auto opacity = [&p](bool enabled, bool loading) {
        return DesktopButtonLook::of(AppButtonVariant::Primary, AppButtonSize::Medium, false, enabled, loading, p).opacity;
    };
    EXPECT_EQ(opacity(true, false), 1.0);
    EXPECT_EQ(opacity(false, false), 0.5);
    // Loading cancels the dimming: a button disabled while it works keeps full opacity, where the
    // same button without loading drops to 0.5.
    EXPECT_EQ(opacity(false, true), 1.0);
}
