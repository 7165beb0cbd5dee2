/*
 * Checks the desktop text styles against the bundled fonts: family, size, weight, letter spacing
 * and line height at the normal text scale, then how a larger scale carries through, and that the
 * numeral face has digits of equal width. The fonts are loaded once for the suite, and the text
 * scale lives in a shared instance that is put back after each test.
 */
#include <QFontMetricsF>
#include <gtest/gtest.h>

#include "asset_bundle/asset_bundle.h"
#include "ui/core/app_fonts.h"
#include "ui/core/desktop_type.h"

namespace {

class DesktopTypeTest : public testing::Test {
protected:
    static void SetUpTestSuite() { AppFonts::loadBundled(AssetBundle(AssetBundle::defaultRoot())); }
    // The scale outlives a test, so a test that leaves it at 1.2 would otherwise change the sizes
    // seen by the next one.
    void TearDown() override { DesktopTextScale::instance().setTextScale(1.0); }
    DesktopStyles type;
};

qreal letterSpacing(const AppTextStyle &style) { return style.font.letterSpacing(); }
// The font keeps letter spacing in 1/64 pixel steps.
constexpr qreal kSpacingStep = 1.0 / 64;

} // namespace

TEST_F(DesktopTypeTest, EveryStyleHasItsSizeWeightSpacingAndLineHeight)
{
    // Spacing is expected in pixels and grows with the size: the eyebrow's is 0.16 of it (0.16 ×
    // 11 = 1.76), the serif's -0.015 (56 gives -0.84) and the numeral's -0.03 (44 gives -1.32). A
    // height of 0 is what a style reports when no line height is given.
    const struct {
        const char *name;
        AppTextStyle style;
        QString family;
        qreal size;
        int weight;
        qreal spacing;
        qreal height;
    } rows[] = {
        {"eyebrow()", type.eyebrow(), AppFonts::inter(), 11, 600, 1.76, 0},
        {"eyebrow(9.5)", type.eyebrow(9.5), AppFonts::inter(), 9.5, 600, 1.52, 0},
        {"sans(9.5)", type.sans(9.5), AppFonts::inter(), 9.5, 400, 0, 0},
        {"sans(13, 600, 1.4)", type.sans(13, 600, 1.4), AppFonts::inter(), 13, 600, 0, 1.4},
        {"serif(56, 1.0)", type.serif(56, 1.0), AppFonts::instrumentSerif(), 56, 400, -0.84, 1.0},
        {"serif(40)", type.serif(40), AppFonts::instrumentSerif(), 40, 400, -0.6, 1.1},
        {"bodySmall", type.bodySmall(), AppFonts::inter(), 12, 400, 0, 1.45},
        {"numeral(44)", type.numeral(44), AppFonts::interNumeral(), 44, 300, -1.32, 1.1},
        {"numeral(20, 500)", type.numeral(20, 500), AppFonts::interNumeral(), 20, 500, -0.6, 1.1},
        {"arabic(28)", type.arabic(28), AppFonts::reemKufi(), 28, 700, 0, 1.35},
        {"arabicDate(22)", type.arabicDate(22), AppFonts::amiri(), 22, 400, 0, 1.3},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.style.font.families().value(0), row.family);
        EXPECT_DOUBLE_EQ(row.style.size(), row.size);
        EXPECT_EQ(row.style.font.weight(), row.weight);
        EXPECT_NEAR(letterSpacing(row.style), row.spacing, kSpacingStep);
        EXPECT_DOUBLE_EQ(row.style.height, row.height);
    }
}

TEST_F(DesktopTypeTest, TheTextScaleMultipliesEverySizeAndTheSpacingThatFollowsIt)
{
    DesktopTextScale &scale = DesktopTextScale::instance();
    scale.setTextScale(1.2);
    // The fixture's styles were built before the scale changed, so they are fetched again; 9.5
    // then becomes 9.5 × 1.2 = 11.4.
    type = scale.styles();
    EXPECT_DOUBLE_EQ(type.sans(9.5).size(), 11.4);
    EXPECT_DOUBLE_EQ(type.serif(56).size(), 67.2);
    EXPECT_DOUBLE_EQ(type.eyebrow().size(), 13.2);
    EXPECT_NEAR(letterSpacing(type.eyebrow()), 0.16 * 13.2, kSpacingStep);
    EXPECT_DOUBLE_EQ(type.bodySmall().size(), 14.4);
    // A fractional size reaches the pixels the text engine draws at.
    EXPECT_NEAR(QFontMetricsF(type.sans(9.5).font).height() / QFontMetricsF(type.sans(19).font).height(), 0.5,
                0.05);

    // Zero, a negative number and NaN are ignored, leaving the last good scale of 1.2 rather than
    // falling back to 1.
    for (const double bad : {0.0, -1.0, std::nan("")})
        scale.setTextScale(bad);
    EXPECT_DOUBLE_EQ(scale.textScale(), 1.2);
}

TEST_F(DesktopTypeTest, TheNumeralFaceGivesEveryDigitOneAdvance)
{
    for (const int weight : {300, 400, 500, 600}) {
        SCOPED_TRACE(weight);
        // Measured per weight, since each weight can have its own digit widths.
        const QFontMetricsF metrics(type.numeral(40, weight).font);
        const qreal zero = metrics.horizontalAdvance(QStringLiteral("0"));
        EXPECT_GT(zero, 0);
        for (char digit = '1'; digit <= '9'; ++digit)
            EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QString(QLatin1Char(digit))), zero) << digit;
    }
    // Plain Inter keeps its proportional figures, so the face really differs.
    const QFontMetricsF inter(type.sans(40, 300).font);
    EXPECT_NE(inter.horizontalAdvance(QStringLiteral("1")), inter.horizontalAdvance(QStringLiteral("0")));
}
