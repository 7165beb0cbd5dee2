/*
 * Checks OfflineWifiGeometry::at, which turns an area and an animation progress into the shapes to
 * draw: arcs, cross strokes, a ring and dots. Nothing is painted; the tests compare numbers. One
 * test follows the progress from 0 to 1, the other holds it at 0.4 and checks the layout.
 */
#include <gtest/gtest.h>

#include "widgets/offline_wifi_painter.h"

namespace {

const QSizeF kArea(120, 120);

QList<qreal> arcOpacities(const OfflineWifiGeometry &g)
{
    QList<qreal> opacities;
    for (const auto &arc : g.arcs)
        opacities << arc.opacity;
    return opacities;
}

} // namespace

TEST(OfflineWifiPainterTest, TheArcsLightUpFromTheTopAndTheCrossDrawsItself)
{
    // Half the side of the cross: 9 pixels, so the first stroke runs from (51, 51) to (69, 69).
    const qreal s = 0.15 * 120 / 2;
    const QPointF centre(60, 60);
    // Two arcs are lit at 0.25, three at 0.5 and all four at 1. The first stroke is half drawn at
    // 0.25, reaching the centre, and a stroke that has not begun is absent from the list instead
    // of having zero length.
    const struct {
        qreal progress;
        QList<qreal> arcs;
        QList<QLineF> cross;
    } cases[] = {
        {0.0, {1, 0.3, 0.3, 0.3}, {}},
        {0.25, {1, 1, 0.3, 0.3}, {QLineF(centre + QPointF(-s, -s), centre)}},
        {0.5, {1, 1, 1, 0.3},
         {QLineF(centre + QPointF(-s, -s), centre + QPointF(s, s)),
          QLineF(centre + QPointF(s, -s), centre + QPointF(-s, s))}},
        {1.0, {1, 1, 1, 1},
         {QLineF(centre + QPointF(-s, -s), centre + QPointF(s, s)),
          QLineF(centre + QPointF(s, -s), centre + QPointF(-s, s))}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.progress);
        const OfflineWifiGeometry g = OfflineWifiGeometry::at(kArea, c.progress);
        EXPECT_EQ(arcOpacities(g), c.arcs);
        // Stops the case on a mismatch, because the loop below indexes both lists by the expected
        // size.
        ASSERT_EQ(g.crossStrokes.size(), c.cross.size());
        for (qsizetype i = 0; i < c.cross.size(); ++i) {
            // The length of a line between the two points is their distance, so one tolerance
            // covers x and y. Start is compared with start, so the drawing direction matters.
            EXPECT_NEAR(QLineF(g.crossStrokes[i].p1(), c.cross[i].p1()).length(), 0, 1e-9);
            EXPECT_NEAR(QLineF(g.crossStrokes[i].p2(), c.cross[i].p2()).length(), 0, 1e-9);
        }
    }
    // Just past half the second stroke has begun.
    EXPECT_EQ(OfflineWifiGeometry::at(kArea, 0.3).crossStrokes.size(), 2);
}

TEST(OfflineWifiPainterTest, TheArcsStackDownwardEachWiderThanTheOneAbove)
{
    const OfflineWifiGeometry g = OfflineWifiGeometry::at(kArea, 0.4);
    ASSERT_EQ(g.arcs.size(), 4);
    for (qsizetype i = 1; i < g.arcs.size(); ++i) {
        EXPECT_GT(g.arcs[i].ellipse.center().y(), g.arcs[i - 1].ellipse.center().y());
        EXPECT_GT(g.arcs[i].ellipse.width(), g.arcs[i - 1].ellipse.width());
        // The tones alternate: arcs 1 and 3 are accent, arc 2 is primary.
        EXPECT_EQ(g.arcs[i].tone, i % 2 ? OfflineWifiGeometry::Tone::Accent : OfflineWifiGeometry::Tone::Primary);
    }
    // The top arc: 0.15 × 120 × 0.8 wide, 0.08 × 120 high, 1.5 × 0.12 × 120 above the centre.
    const QRectF top = g.arcs[0].ellipse;
    EXPECT_NEAR(top.width(), 14.4, 1e-9);
    EXPECT_NEAR(top.height(), 9.6, 1e-9);
    EXPECT_NEAR(top.center().x(), 60, 1e-9);
    EXPECT_NEAR(top.center().y(), 60 - 21.6, 1e-9);
    EXPECT_NEAR(g.ringRadius, 14.4, 1e-9);
    ASSERT_EQ(g.dots.size(), 6);
    for (const auto &dot : g.dots) {
        // The dots sit on a circle a quarter of the area's width from its centre; their angles are
        // left open.
        EXPECT_NEAR(QLineF(dot.centre, QPointF(60, 60)).length(), 30, 1e-9);
        EXPECT_GE(dot.radius, 2);
        EXPECT_LE(dot.radius, 4);
    }
}
