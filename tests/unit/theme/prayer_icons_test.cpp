/*
 * Checks the way from a prayer's name to a tinted picture: PrayerIcons returns SVG text,
 * QSvgRenderer parses it, and PrayerSvgIcon fits and draws it into an image. The drawing tests
 * read pixels from that image, so no widget is needed.
 */
#include <QSvgRenderer>
#include <gtest/gtest.h>

#include <set>

#include "widgets/prayer_icons.h"
#include "widgets/prayer_svg_icon.h"

TEST(PrayerIconsTest, TheLookupIgnoresCaseAndUnknownNamesGetTheSparkles)
{
    const QString fajr = PrayerIcons::getSvgForPrayer("Fajr");
    // Fajr shares its picture with the fallback, so names without one of their own must return the
    // same text.
    for (const char *name : {"FAJR", "fajr", "Sunrise", "Jummah", ""})
        EXPECT_EQ(PrayerIcons::getSvgForPrayer(name), fajr) << name;
    // The set drops duplicates, so a size of five proves that no two of these prayers share a
    // picture.
    std::set<QString> distinct;
    for (const char *name : {"Fajr", "Dhuhr", "Asr", "Maghrib", "ISHA"}) {
        const QString svg = PrayerIcons::getSvgForPrayer(name);
        QSvgRenderer renderer(svg.toUtf8());
        EXPECT_TRUE(renderer.isValid()) << name;
        distinct.insert(svg);
    }
    EXPECT_EQ(distinct.size(), 5u);
}

TEST(PrayerSvgIconTest, APictogramIsFittedAndCentredInItsBox)
{
    QSvgRenderer maghrib(PrayerIcons::getSvgForPrayer("Maghrib").toUtf8());
    EXPECT_EQ(maghrib.viewBoxF().size(), QSizeF(640, 512));
    // The smaller scale wins: 20 / 640 gives 20 × 16, and the 4 pixels left over are split 2 above
    // and 2 below.
    EXPECT_EQ(PrayerSvgIcon::fitRect(maghrib.viewBoxF().size(), QSizeF(20, 20)), QRectF(0, 2, 20, 16));
    EXPECT_EQ(PrayerSvgIcon::fitRect(QSizeF(56, 56), QSizeF(20, 20)), QRectF(0, 0, 20, 20));

    // Nothing is drawn in the bands above and below the wide pictogram.
    const QImage image = PrayerSvgIcon::render(maghrib, QSize(20, 20), Qt::black);
    for (int x = 0; x < 20; ++x) {
        EXPECT_EQ(qAlpha(image.pixel(x, 0)), 0);
        EXPECT_EQ(qAlpha(image.pixel(x, 19)), 0);
    }
}

TEST(PrayerSvgIconTest, EveryDrawnPixelTakesTheTintAndATranslucentTintStaysTranslucent)
{
    QSvgRenderer isha(PrayerIcons::getSvgForPrayer("Isha").toUtf8());
    const QColor tint(40, 120, 200, 128);
    const QImage image = PrayerSvgIcon::render(isha, QSize(40, 40), tint).convertToFormat(QImage::Format_ARGB32);
    int drawn = 0;
    int strongest = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() == 0)
                continue;
            ++drawn;
            strongest = std::max(strongest, pixel.alpha());
            // Faint edge pixels are skipped because colour multiplied by a low alpha loses
            // precision: at alpha 10 one step of blue is worth about 25. Above 100 it is at most
            // 2.5, within the tolerance of 3.
            if (pixel.alpha() > 100) {
                EXPECT_NEAR(pixel.blue(), 200, 3);
            }
        }
    }
    // Without a minimum out of the 1600 pixels, an empty image would pass the colour check in the
    // loop.
    EXPECT_GT(drawn, 200);
    // A fully covered pixel carries the tint's own alpha, neither solid nor faded twice.
    EXPECT_NEAR(strongest, 128, 1);
    // The crescent's body on the left is drawn; the bite on the right is not.
    EXPECT_GT(image.pixelColor(4, 20).alpha(), 100);
    EXPECT_EQ(image.pixelColor(32, 20).alpha(), 0);
}
