/*
 * Checks the plain functions the shared widgets take their look from: button colours and sizes,
 * the switch track and the insets of a centred column. No widget is created; each test passes
 * inputs to a static or free function and compares what comes back. Colours are expected relative
 * to the palette passed in, so the rules are tested and not one theme's values.
 */
#include <gtest/gtest.h>

#include "ui/core/app_theme.h"
#include "ui/core/app_typography.h"
#include "ui/core/color_math.h"
#include "widgets/app_button_base.h"
#include "widgets/app_kit.h"
#include "widgets/app_switch_base.h"

namespace {
const AppThemeColors &palette() { return AppThemes::getThemeById("royal_purple").light; }
} // namespace

TEST(AppButtonLookTest, ColoursFollowTheVariantAndADisabledButtonIsAtHalfStrength)
{
    const QColor primary = palette().primary;
    const struct {
        AppButtonVariant::Value variant;
        QColor background;
        QColor foreground;
    } cases[] = {
        {AppButtonVariant::Primary, primary, Qt::white},
        {AppButtonVariant::Secondary, ColorMath::withOpacity(primary, 0.12), primary},
        {AppButtonVariant::Text, Qt::transparent, primary},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.variant));
        const AppButtonLook enabled = AppButtonLook::of(c.variant, AppButtonSize::Medium, true, palette());
        EXPECT_EQ(enabled.background, c.background);
        EXPECT_EQ(enabled.foreground, c.foreground);

        const AppButtonLook disabled = AppButtonLook::of(c.variant, AppButtonSize::Medium, false, palette());
        // rgb() leaves the alpha out, so the colour and its strength are checked apart: disabling
        // may change only the strength. This holds for the Text variant too, whose transparent
        // background has nothing to halve.
        EXPECT_EQ(disabled.background.rgb(), c.background.rgb());
        // Secondary goes from 0.12 to 0.06. The tolerance leaves room for rounding alpha to 8
        // bits, where one step is about 0.004.
        EXPECT_NEAR(disabled.background.alphaF(), c.background.alphaF() / 2, 0.01);
        EXPECT_EQ(disabled.foreground.rgb(), c.foreground.rgb());
        EXPECT_NEAR(disabled.foreground.alphaF(), c.foreground.alphaF() / 2, 0.01);
    }
}

TEST(AppButtonLookTest, TheSizeSetsSpacingIconAndLabel)
{
    const struct {
        AppButtonSize::Value size;
        qreal horizontal, vertical, icon;
        AppTextStyle label;
    } cases[] = {
        {AppButtonSize::Small, 12, 8, 16, AppTypography::labelMedium()},
        {AppButtonSize::Medium, 20, 12, 18, AppTypography::labelLarge()},
        {AppButtonSize::Large, 24, 16, 20, AppTypography::titleMedium()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.size));
        const AppButtonLook look = AppButtonLook::of(AppButtonVariant::Primary, c.size, true, palette());
        EXPECT_EQ(look.horizontalPadding, c.horizontal);
        EXPECT_EQ(look.verticalPadding, c.vertical);
        EXPECT_EQ(look.iconSize, c.icon);
        EXPECT_EQ(look.labelStyle, c.label);
    }
}

TEST(AppSwitchTest, TheTrackShowsTheValueAndFadesWhenDisabled)
{
    const AppThemeColors &p = palette();
    EXPECT_EQ(AppSwitchBase::trackColorOf(true, true, p), p.primary);
    // The two states fade differently: an on track drops to 40 % of the primary, while an off
    // track halves from 0.28 to 0.14.
    EXPECT_EQ(AppSwitchBase::trackColorOf(true, false, p), ColorMath::withOpacity(p.primary, 0.4));
    EXPECT_EQ(AppSwitchBase::trackColorOf(false, true, p), ColorMath::withOpacity(p.textTertiary, 0.28));
    EXPECT_EQ(AppSwitchBase::trackColorOf(false, false, p), ColorMath::withOpacity(p.textTertiary, 0.14));
}

TEST(CenteredInsetsTest, WideWindowsKeepAColumnOfSixHundredEightyPixels)
{
    // The expected side is the padding plus half of whatever exceeds 680: 1000 gives 160 + 20, and
    // 681 gives 0.5 + 16. At 680 or below nothing is added, so 390 keeps its 20 and never goes
    // negative. The 680 includes the padding, so a 1000 wide window leaves 640 for content.
    const struct {
        qreal width, horizontal, expected;
    } cases[] = {{1000, 20, 180}, {680, 20, 20}, {390, 20, 20}, {1080, 0, 200}, {681, 16, 16.5}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        // Top and bottom differ, so swapping them would show.
        const EdgeInsets insets = centeredInsets(c.width, c.horizontal, 12, 30);
        EXPECT_EQ(insets.left, c.expected);
        EXPECT_EQ(insets.right, c.expected);
        EXPECT_EQ(insets.top, 12);
        EXPECT_EQ(insets.bottom, 30);
    }
    // With only a width given, the padding defaults to 20 on every side, and the sides still grow
    // by the extra 160.
    EXPECT_EQ(centeredInsets(1000), (EdgeInsets{180, 20, 180, 20}));
}
