/*
 * Paints the preview backdrop and the preview ring into plain images, with no window or scene, and
 * checks single pixels of the result. Each test sets an item's properties first and then hands it
 * to paintedImage, which sizes and paints it. The probes compare colour and alpha within a
 * tolerance, so a spot left unpainted shows up as fully transparent.
 */
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "ui/features/home_widgets/view_models/widget_preview_parts.h"
#include "ui/features/home_widgets/views/preview_backdrop.h"
#include "ui/features/home_widgets/views/preview_ring.h"

namespace {

// The image starts transparent because a fresh QImage holds undefined pixels, and the probes read
// alpha 0 as "nothing painted here".
template <typename Item>
QImage paintedImage(Item &item, QSize size)
{
    item.setSize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    item.paint(&painter);
    return image;
}

// Within a few levels per channel: gradients and antialiasing round.
bool near(QRgb actual, QRgb expected, int tolerance = 6)
{
    return std::abs(qRed(actual) - qRed(expected)) <= tolerance &&
           std::abs(qGreen(actual) - qGreen(expected)) <= tolerance &&
           std::abs(qBlue(actual) - qBlue(expected)) <= tolerance &&
           std::abs(qAlpha(actual) - qAlpha(expected)) <= tolerance;
}

TEST(PreviewPaintersTest, BackdropsPaintInsideTheirRoundedCorners)
{
    using namespace WidgetPreviewBackground;
    struct Probe {
        int background;
        QPoint at;
        QRgb expected;
    };
    // Each gradient's middle colour sits at the centre of its diagonal.
    const Probe probes[] = {
        {Dusk, {110, 55}, 0xFF232A63},    {Violet, {110, 55}, 0xFF3B3172},  {Content, {110, 55}, 0xFF1F2A44},
        {Lock, {0, 55}, 0xFF757575},      {Lock, {110, 0}, 0xFF757575},     {Dusk, {1, 1}, 0x00000000},
        {Lock, {1, 1}, 0x00000000},       {NightSky, {219, 109}, 0x00000000}, {None, {110, 55}, 0x00000000},
        // The night sky: the brightest star at its place, the dark between them.
        {NightSky, {96, 6}, 0xFFFFFFFF},  {NightSky, {60, 4}, 0xFF04060D},
    };
    for (const Probe &probe : probes) {
        PreviewBackdrop backdrop;
        backdrop.setBackground(probe.background);
        backdrop.setRadius(24);
        const QRgb pixel = paintedImage(backdrop, {220, 110}).pixel(probe.at);
        // Full white serves as a marker for the star, not as the colour to match: only a red level
        // above 80 is asked for, where the dark sky beside it has 4.
        if (probe.expected == 0xFFFFFFFF)
            EXPECT_GT(qRed(pixel), 80) << probe.background << " at " << probe.at.x() << "," << probe.at.y();
        else
            EXPECT_TRUE(near(pixel, probe.expected, 12))
                << probe.background << " at " << probe.at.x() << "," << probe.at.y() << ": " << std::hex << pixel;
    }
}

TEST(PreviewPaintersTest, TheGhostWordIsAnchoredOutsideAndClippedByTheCorners)
{
    PreviewBackdrop backdrop;
    backdrop.setBackground(WidgetPreviewBackground::Dusk);
    backdrop.setRadius(16);
    QFont font;
    font.setPixelSize(150);
    backdrop.setGhostFont(font);
    backdrop.setGhostText(QStringLiteral("WW"));
    backdrop.setGhostColor(Qt::white);
    backdrop.setGhostAtBottom(true);
    // The offset pushes the box past the card's bottom right corner: 300 + 6 gives the right edge
    // 306, and 190 + 30 the bottom edge 220.
    backdrop.setGhostOffset({6, 30});
    backdrop.setSize({300, 190});
    const QRectF box = backdrop.ghostBox();
    EXPECT_DOUBLE_EQ(box.right(), 306);
    EXPECT_DOUBLE_EQ(box.bottom(), 220);

    const QImage image = paintedImage(backdrop, {300, 190});
    EXPECT_EQ(qAlpha(image.pixel(299, 189)), 0) << "the corner clips the word";
    int white = 0;
    // Stops at the image's last column, since the box reaches beyond it and pixel() needs a valid
    // position.
    for (int x = int(box.left()) + 1; x < 300; ++x)
        white += qRed(image.pixel(x, 150)) > 200 ? 1 : 0;
    EXPECT_GT(white, 10) << "the word is drawn inside the card";
}

TEST(PreviewPaintersTest, TheRingFillsClockwiseFromTwelveOverItsTrack)
{
    PreviewRing ring;
    // 0.6 of a turn is 216 degrees, so six o'clock at 180 is filled and nine o'clock at 270 still
    // shows the track.
    ring.setValue(0.6);
    ring.setStrokeWidth(5);
    ring.setColor(QColor::fromRgba(0xFF27AE60));
    ring.setTrackColor(Qt::white);
    const QImage image = paintedImage(ring, {60, 60});
    const std::pair<QPoint, QRgb> probes[] = {
        {{30, 2}, 0xFF27AE60},  // twelve o'clock
        {{57, 30}, 0xFF27AE60}, // three
        {{30, 57}, 0xFF27AE60}, // six
        {{2, 30}, 0xFFFFFFFF},  // nine: past 60 %, the track
        {{30, 30}, 0x00000000}, // the centre stays empty
    };
    for (const auto &[at, expected] : probes)
        EXPECT_TRUE(near(image.pixel(at), expected, 40)) << at.x() << "," << at.y() << ": " << std::hex << image.pixel(at);
    // A value above the range is held at 1, a full ring.
    ring.setValue(7);
    EXPECT_EQ(ring.property("value").toReal(), 1.0);
}

} // namespace
