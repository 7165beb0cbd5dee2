#include <QQuickWindow>
#include <QtMath>
#include <gtest/gtest.h>

#include <algorithm>

#include "providers/desktop_theme_provider.h"
#include "checkout_path.h"
#include "drawn_contrast.h"
#include "quick_view_harness.h"
#include "text_sizes.h"
#include "ui/core/app_theme.h"
#include "ui/core/app_fonts.h"
#include "ui/core/kit_text_scale.h"
#include "ui/core/root_providers.h"
#include "utils/edition.h"
#include "widgets/text_shadow.h"

namespace {

// The kit in the phone edition, following a root whose font scale the test sets.
class PhoneKitTest : public testing::Test {
protected:
    void SetUp() override
    {
        setCurrentEdition(Edition::Phone);
        RootProviders::setCurrent(&providers);
        KitTextScale::instance().follow(providers.themeProvider());
        ASSERT_TRUE(harness.load(QUrl::fromLocalFile(checkoutPath(UI_TEST_DATA "/PhoneKitProbe.qml"))))
            << harness.errors().join('\n').toStdString();
    }
    void TearDown() override
    {
        KitTextScale::instance().follow(nullptr);
        RootProviders::setCurrent(nullptr);
        setCurrentEdition(Edition::Desktop);
    }
    double size(const char *name) { return textPixelSize(harness.find(name)); }

    RootProviders providers;
    QuickViewHarness harness;
};

} // namespace

TEST_F(PhoneKitTest, KitTextGrowsWithTheFontScaleUnlessItOptsOut)
{
    ThemeProvider &theme = *providers.themeProvider();
    theme.setFontScale(0.8);
    const double scaled = size("scaledText");
    const double fixed = size("fixedText");
    const double fractional = size("fractionalText");
    EXPECT_DOUBLE_EQ(scaled, 15) << "the style's own size";
    EXPECT_DOUBLE_EQ(fixed, 15);
    EXPECT_DOUBLE_EQ(fractional, 13);

    theme.setFontScale(1.0);
    EXPECT_DOUBLE_EQ(size("scaledText"), 1.25 * scaled);
    EXPECT_DOUBLE_EQ(size("fixedText"), fixed);
    EXPECT_NEAR(size("fractionalText"), 1.25 * fractional, 0.01) << "16.25: kept as a fraction";

    KitTextScale::instance().setSystemScale(1.2);
    EXPECT_DOUBLE_EQ(size("scaledText"), 1.5 * scaled) << "times the system's own scale";
    KitTextScale::instance().setSystemScale(1.0);

    // The desktop edition sizes its texts itself.
    setCurrentEdition(Edition::Desktop);
    KitTextScale::instance().follow(&theme);
    EXPECT_DOUBLE_EQ(size("scaledText"), scaled);
}

TEST_F(PhoneKitTest, IconNamesPickTheirStylesFont)
{
    const struct {
        const char *name;
        QString family;
        QString ligature;
    } icons[] = {
        {"plainIcon", AppFonts::icons(), "schedule"},
        {"outlinedIcon", AppFonts::iconsOutlined(), "schedule"},
        {"roundedIcon", AppFonts::iconsRound(), "schedule"},
    };
    for (const auto &icon : icons) {
        QQuickItem *item = harness.find(icon.name);
        ASSERT_NE(item, nullptr) << icon.name;
        EXPECT_EQ(item->property("font").value<QFont>().family(), icon.family) << icon.name;
        EXPECT_EQ(item->property("text").toString(), icon.ligature) << icon.name;
    }
}

TEST_F(PhoneKitTest, AShadowedTextCastsASoftShadowAroundItsLine)
{
    QQuickItem *text = harness.find("shadowedText");
    ASSERT_NE(text, nullptr);
    auto *shadow = text->findChild<TextShadow *>();
    ASSERT_NE(shadow, nullptr);
    EXPECT_DOUBLE_EQ(shadow->margin(), 9);
    const QImage image = shadow->render(1.0);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(qCeil(text->width()) + 18, qCeil(text->height()) + 18));

    // Ink under the glyphs, a soft fringe into the margin, nothing at the far corner.
    int inked = 0;
    int fringe = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            const bool inMargin = x < 9 || y < 9 || x >= image.width() - 9 || y >= image.height() - 9;
            inked += alpha > 0 && !inMargin;
            fringe += alpha > 0 && inMargin;
        }
    }
    EXPECT_GT(inked, 0);
    EXPECT_GT(fringe, 0) << "blurred past the glyphs";
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    int strongest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            strongest = std::max(strongest, qAlpha(image.pixel(x, y)));
    EXPECT_LT(strongest, 70) << "softened well below the shadow colour's own strength (89)";

    // On screen the picture lies where it was drawn, unscaled: the fringe
    // right of the text darkens the background by the picture's own alpha.
    const QImage frame = harness.window()->grabWindow();
    const QPoint corner = shadow->mapToScene(QPointF(0, 0)).toPoint();
    QPoint darkest;
    for (int y = 9; y < image.height() - 9; ++y)
        for (int x = image.width() - 9; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > qAlpha(image.pixel(darkest)))
                darkest = QPoint(x, y);
    ASSERT_GT(qAlpha(image.pixel(darkest)), 10);
    const QColor background(0x20, 0x30, 0x4a);
    const QColor seen = frame.pixelColor(corner + darkest);
    const double left = 1 - qAlpha(image.pixel(darkest)) / 255.0;
    EXPECT_NEAR(seen.red(), background.red() * left, 2);
    EXPECT_NEAR(seen.green(), background.green() * left, 2);
    EXPECT_NEAR(seen.blue(), background.blue() * left, 2);

    // The box around the text follows a wider blur, and a new text keeps it.
    text->setProperty("shadowBlur", 5);
    EXPECT_DOUBLE_EQ(shadow->margin(), 15);
    EXPECT_DOUBLE_EQ(shadow->x(), -15);
    EXPECT_DOUBLE_EQ(shadow->y(), -15 + 2);
    EXPECT_DOUBLE_EQ(shadow->width(), text->width() + 30);
    EXPECT_DOUBLE_EQ(shadow->height(), text->height() + 30);
    text->setProperty("text", "Asr in 01:23:44");
    EXPECT_DOUBLE_EQ(shadow->width(), text->width() + 30);
    EXPECT_EQ(shadow->render(1.0).size(), QSize(qCeil(text->width()) + 30, qCeil(text->height()) + 30));
    text->setProperty("shadowBlur", 3);
}

// A text drawn over its shadow as one picture looks as the text drawn over
// its shadow does: the same glyphs on the same rows, to a fraction of a pixel
// across; a picture drawn shrunk as the text shrunk by a transform.
TEST_F(PhoneKitTest, ATextDrawnAsAPictureLooksLikeItsTextOverItsShadow)
{
    struct Twins {
        const char *picture, *plain;
        double scale;
    };
    for (const Twins &twins : {Twins{"pictureText", "plainTwinText", 1.0},
                               Twins{"shrunkPictureText", "shrunkTwinText", 0.8}}) {
        SCOPED_TRACE(twins.picture);
        QQuickItem *picture = harness.find(twins.picture);
        QQuickItem *plain = harness.find(twins.plain);
        ASSERT_TRUE(picture && plain);
        ASSERT_DOUBLE_EQ(picture->width(), plain->width()) << "measured from a text as wide";
        const QImage frame = harness.window()->grabWindow();
        const auto box = [&twins](QQuickItem *item) {
            const QPointF corner = item->mapToScene(QPointF(0, 0));
            return QRect(qRound(corner.x()), qRound(corner.y()), qCeil(item->width() * twins.scale),
                         qCeil(item->height() * twins.scale));
        };
        const QImage seen = frame.copy(box(picture));
        const QImage wanted = frame.copy(box(plain));
        ASSERT_EQ(seen.size(), wanted.size());
        int worst = 0;
        qint64 total = 0;
        int inked = 0;
        for (int y = 0; y < seen.height(); ++y) {
            for (int x = 0; x < seen.width(); ++x) {
                const QRgb a = seen.pixel(x, y);
                const QRgb b = wanted.pixel(x, y);
                const int difference = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                                 std::abs(qBlue(a) - qBlue(b))});
                worst = std::max(worst, difference);
                total += difference;
                inked += qGreen(b) > 200;
            }
        }
        ASSERT_GT(inked, 20) << "the twin's glyphs are on screen";
        EXPECT_LT(worst, 100) << "no glyph edge moved by a pixel";
        EXPECT_LT(double(total) / (seen.width() * seen.height()), 2.0);
    }
}

// A wide shadow is drawn small and grown back: just past each blur where it
// is drawn smaller, it lies where the larger one lies and differs from it by
// no more than the eye can tell, at one and at two device pixels to a
// logical one.
TEST_F(PhoneKitTest, AShadowDrawnSmallLooksLikeTheLargerOne)
{
    QQuickItem *text = harness.find("shadowedText");
    ASSERT_NE(text, nullptr);
    auto *shadow = text->findChild<TextShadow *>();
    ASSERT_NE(shadow, nullptr);
    const struct {
        double sigma; // device pixels
        int factor;
    } steps[] = {{4, 2}, {8, 4}};
    for (const auto &step : steps) {
        ASSERT_EQ(TextShadow::shadowShrinkFactor(step.sigma), step.factor);
        ASSERT_EQ(TextShadow::shadowShrinkFactor(0.99 * step.sigma), step.factor / 2);
        for (const qreal ratio : {1.0, 2.0}) {
            shadow->setBlurRadius(0.99 * step.sigma / ratio);
            const QImage larger = shadow->render(ratio);
            shadow->setBlurRadius(step.sigma / ratio);
            const QImage smaller = shadow->render(ratio);
            ASSERT_FALSE(larger.isNull());
            ASSERT_EQ(smaller.size(), larger.size());
            int worst = 0;
            for (int y = 0; y < larger.height(); ++y)
                for (int x = 0; x < larger.width(); ++x)
                    worst = std::max(worst, std::abs(qAlpha(larger.pixel(x, y)) - qAlpha(smaller.pixel(x, y))));
            EXPECT_LE(worst, 4) << "drawn " << step.factor << " times smaller, at " << ratio
                                << " device pixels to one";
        }
    }
}

// A text that wraps grows by its lines, and its shadow falls under each of them.
TEST_F(PhoneKitTest, AWrappingShadowedTextCastsAShadowUnderEveryLine)
{
    QQuickItem *text = harness.find("wrappedShadowedText");
    ASSERT_NE(text, nullptr);
    QQuickItem *label = nullptr;
    for (QQuickItem *child : text->childItems())
        if (child->inherits("QQuickText"))
            label = child;
    ASSERT_NE(label, nullptr);
    const int lines = label->property("lineCount").toInt();
    ASSERT_GE(lines, 2);
    EXPECT_FALSE(label->property("truncated").toBool());
    EXPECT_NEAR(text->height(), label->property("contentHeight").toReal(), 1);
    EXPECT_LE(label->property("contentWidth").toReal(), text->width() + 0.5);

    auto *shadow = text->findChild<TextShadow *>();
    ASSERT_NE(shadow, nullptr);
    const QImage image = shadow->render(1.0);
    ASSERT_FALSE(image.isNull());
    const int margin = qCeil(shadow->margin());
    const qreal pitch = label->property("contentHeight").toReal() / lines;
    for (int line = 0; line < lines; ++line) {
        int inked = 0;
        for (int y = margin + qRound((line + 0.25) * pitch); y < margin + qRound((line + 0.75) * pitch); ++y)
            for (int x = 0; x < image.width(); ++x)
                inked += qAlpha(image.pixel(x, y)) > 10;
        EXPECT_GT(inked, 0) << "line " << line;
    }
}

// A band's title and subtitle lie on whatever shades of its gradient they
// reach: a long subtitle, a wide window or the largest text size carries them
// towards the light end. They read at 4.5:1 on every one of those shades
// (through the scrim the band lays behind them where it needs one), on the
// app's fixed bands and on every palette's own gradient.
TEST_F(PhoneKitTest, ABandsWordsReadOnEveryShadeOfTheBandUnderThem)
{
    QList<QPair<QString, QVariantList>> bands = {
        {"travel", {"#2E5580", "#5B7BA6", "#E9B36A"}},
        {"seerah and achievements", {"#1A1030", "#7A2E1E", "#E8934C"}},
        {"cycle", {"#12233A", "#244A72", "#6FA8DC"}},
        {"duas and feelings", {"#2A1B3D", "#6E4A86", "#C97B8B"}},
        {"hadith", {"#10131C", "#1F3A6B", "#2E6FD9"}},
        {"night", {"#0A0F2E", "#232A63", "#6E4A86"}},
        {"more", {"#1E1B4B", "#3730A3", "#6D28D9"}},
    };
    for (const AppTheme &theme : AppThemes::all()) {
        for (const auto &[mode, colors] : {std::pair{"light", theme.light}, std::pair{"dark", theme.dark}})
            bands.append({theme.id + " " + mode, {colors.gradient.first(), colors.gradient.last()}});
    }
    QQuickItem *band = harness.find("probeBand");
    band->setProperty("title", "Qasr & Jam'u guidance");
    band->setProperty("subtitle", "Shortening and joining the prayers on a journey, as your madhab holds");
    for (const double scale : {ThemeProvider::kMinFontScale, ThemeProvider::kMaxFontScale}) {
        providers.themeProvider()->setFontScale(scale);
        for (const double width : {360.0, 390.0, 800.0}) {
            band->setWidth(width);
            for (const auto &[name, colors] : bands) {
                band->setProperty("colors", colors);
                const QColor scrim = scrimOf(QuickViewHarness::itemBelow(band, "headerWordsScrim"));
                for (const char *words : {"headerTitle", "headerSubtitle"}) {
                    EXPECT_GE(worstContrastOnBand(band, QuickViewHarness::itemBelow(band, words), {scrim}),
                              ColorMath::kReadableContrast)
                        << name.toStdString() << ": " << words << " at " << width << " px, text scale " << scale;
                }
            }
        }
    }
}
