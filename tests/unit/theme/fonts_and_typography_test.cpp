#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <gtest/gtest.h>

#include "asset_bundle/asset_bundle.h"
#include "ui/core/app_fonts.h"
#include "ui/core/app_typography.h"

namespace {

// The fonts the build wrote into the asset folder beside the test,
// registered on a thread of their own as the application's start does.
class ShippedFontsTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        AssetBundle assets(AssetBundle::defaultRoot());
        families = AppFonts::loadBundledAside(assets).get();
    }
    static QStringList families;
};
QStringList ShippedFontsTest::families;

} // namespace

TEST_F(ShippedFontsTest, EveryTypefaceIsRegisteredUnderItsFamily)
{
    for (const QString &family : {AppFonts::poppins(), AppFonts::reemKufi(), AppFonts::amiri(),
                                  AppFonts::instrumentSerif(), AppFonts::inter(), AppFonts::icons(), AppFonts::quran(),
                                  AppFonts::iconsOutlined(), AppFonts::iconsRound(), AppFonts::poppinsNumeral()})
        EXPECT_TRUE(families.contains(family)) << family.toStdString() << " in " << families.join(", ").toStdString();
    EXPECT_TRUE(QFontDatabase::writingSystems(AppFonts::amiri()).contains(QFontDatabase::Arabic));
    EXPECT_TRUE(QFontDatabase::writingSystems(AppFonts::reemKufi()).contains(QFontDatabase::Arabic));
}

// A face registered twice would be listed twice: a later load, either way,
// adds nothing.
TEST_F(ShippedFontsTest, ALaterLoadRegistersNothingAgain)
{
    AssetBundle assets(AssetBundle::defaultRoot());
    const QStringList before = QFontDatabase::families();
    EXPECT_TRUE(AppFonts::loadBundledAside(assets).get().isEmpty());
    EXPECT_TRUE(AppFonts::loadBundled(assets).isEmpty());
    EXPECT_EQ(QFontDatabase::families(), before);
}

// Each weight must be a face of the one family, or a style would fall back
// to a synthesised weight of another face.
TEST_F(ShippedFontsTest, EveryStyleGetsTheFaceOfItsOwnWeight)
{
    const struct {
        const char *name;
        AppTextStyle style;
    } styles[] = {
        {"displayLarge", AppTypography::displayLarge()}, {"headlineSmall", AppTypography::headlineSmall()},
        {"bodyMedium", AppTypography::bodyMedium()},     {"labelLarge", AppTypography::labelLarge()},
        {"toast", AppTypography::base(500, 13)},         {"Arabic heading", AppArabicTypography::headlineMedium()},
        {"Arabic heading, bold", AppArabicTypography::displayLarge()},
        {"Arabic body", AppArabicTypography::body()},
        {"Arabic body, bold", AppTextStyle::make(AppFonts::amiri(), 700, 18)},
        {"countdown", AppTextStyle::make(AppFonts::poppinsNumeral(), 600, 28)},
        {"desktop sans", AppTextStyle::make(AppFonts::inter(), 600, 13)},
        {"desktop serif", AppTextStyle::make(AppFonts::instrumentSerif(), 400, 32)},
    };
    for (const auto &entry : styles) {
        SCOPED_TRACE(entry.name);
        const QFontInfo face(entry.style.font);
        EXPECT_EQ(face.family(), entry.style.font.families().first());
        EXPECT_EQ(face.weight(), entry.style.font.weight());
        EXPECT_EQ(face.pixelSize(), entry.style.size());
    }
    // Arabic headings keep line height 1.6 at every size.
    for (int size : {14, 24, 48, 56})
        EXPECT_DOUBLE_EQ(AppArabicTypography::header(600, size).height, 1.6);
}

TEST_F(ShippedFontsTest, EveryDigitOfTheNumeralFaceHasOneAdvance)
{
    for (const int weight : {400, 500, 600, 700}) {
        SCOPED_TRACE(weight);
        const QFontMetricsF numeral(AppTextStyle::make(AppFonts::poppinsNumeral(), weight, 40).font);
        const qreal zero = numeral.horizontalAdvance(QStringLiteral("0"));
        EXPECT_GT(zero, 0);
        for (char digit = '1'; digit <= '9'; ++digit)
            EXPECT_DOUBLE_EQ(numeral.horizontalAdvance(QString(QLatin1Char(digit))), zero) << digit;
        // A ticking countdown keeps its width.
        EXPECT_DOUBLE_EQ(numeral.horizontalAdvance(QStringLiteral("01:11:11")),
                         numeral.horizontalAdvance(QStringLiteral("08:58:40")));
    }
    // Plain Poppins keeps its proportional figures ("1" is about half a "0").
    const QFontMetricsF poppins(AppTextStyle::make(AppFonts::poppins(), 400, 40).font);
    EXPECT_LT(poppins.horizontalAdvance(QStringLiteral("1")), 0.6 * poppins.horizontalAdvance(QStringLiteral("0")));
}

TEST(AppFontsTest, IconsWithoutAFamilyUseTheIconFont)
{
    EXPECT_EQ(AppFonts::iconFamily(""), AppFonts::icons());
    EXPECT_EQ(AppFonts::iconFamily("MaterialIcons"), AppFonts::icons());
    EXPECT_EQ(AppFonts::iconFamily("CupertinoIcons"), "CupertinoIcons");
}
