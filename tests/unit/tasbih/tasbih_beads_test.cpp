/*
 * Checks how the bead string is laid out, painted and repainted. The geometry tests compare
 * computed bead positions with a table and with a second, sampled measurement of the same curve.
 * The painting tests draw into small transparent or filled images and probe single pixels, with
 * tolerances where shading makes exact colours unsuitable. The repaint test changes one input at a
 * time and looks at both the comparing function and the item that calls for new pictures.
 */
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "ui/features/tasbih/views/beads/bead_material.h"
#include "ui/features/tasbih/views/beads/bead_painters.h"
#include "ui/features/tasbih/views/beads/bead_string_geometry.h"

namespace {

const BeadLook kRosewood{"solid", QColor(0xFF9C5A2A), QColor(0xFF3E2211), QColor(0xFFE0B080)};

QImage blank(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Where along the string a point lies, as a share of its length, measured
// independently of the geometry's own table.
qreal arcShareOf(QPointF point, qreal w, qreal h)
{
    const BeadStringGeometry::Curve c = BeadStringGeometry::curve(w, h);
    // The string is a quadratic Bézier curve, whose parameter t does not advance evenly along its
    // length. That is why a bead's share has to be measured and cannot be read off t.
    const auto at = [&c](qreal t) { return (1 - t) * (1 - t) * c.start + 2 * (1 - t) * t * c.control + t * t * c.end; };
    constexpr int n = 20000;
    // Entry i is the length from the start to sample i. The leading 0 keeps the indexes in step
    // with the samples.
    std::vector<qreal> lengths{0};
    qreal best = std::numeric_limits<qreal>::max();
    int bestIndex = 0;
    for (int i = 1; i <= n; ++i) {
        const QPointF step = at(qreal(i) / n) - at(qreal(i - 1) / n);
        lengths.push_back(lengths.back() + std::hypot(step.x(), step.y()));
        const QPointF off = at(qreal(i) / n) - point;
        // The sample nearest to the point stands in for it; with 20000 steps the error stays far
        // below the 1e-3 the caller allows.
        if (const qreal d = std::hypot(off.x(), off.y()); d < best) {
            best = d;
            bestIndex = i;
        }
    }
    // An EXPECT and not an ASSERT, because a fatal assertion returns without a value and does not
    // compile in a function that returns one.
    EXPECT_LT(best, 0.05) << "the bead sits on the string";
    return lengths[bestIndex] / lengths.back();
}

} // namespace

TEST(TasbihBeads, BeadsSitAtTheirArcLengthSlotsForEachMomentOfTheRun)
{
    // The moving bead swells by a quarter of 1 - 4 |m - 0.5|: 1.01 r at 0.26.
    struct Expected {
        qreal fraction;
        qreal opacity;
        // A multiple of the resting radius, 0.045 of the width. At width 390 that is 17.55, and
        // 1.25 of it is about 21.9.
        qreal radiusShare;
    };
    struct Case {
        qreal w, h, p;
        bool animating;
        std::vector<Expected> beads;
    };
    // Sliding beads go linearly from their slot to the next: at p = 0.05 the one at 0.11 is at
    // 0.11 + 0.05 * 0.07 = 0.1135. The moving bead crosses from 0.26 to 0.74, so it is then at
    // 0.26 + 0.05 * 0.48 = 0.284. The bead at 0.96 stays put and fades by p, while half way
    // through a new one shows at 0.04 with opacity 0.5. The moving bead comes last in the list.
    const std::vector<Case> cases = {
        {0, 295, 0.5, true, {}},
        {390, 0, 0, false, {}},
        {390, 295, 0, false,
         {{0.04, 1, 1}, {0.11, 1, 1}, {0.18, 1, 1}, {0.26, 1, 1}, {0.74, 1, 1}, {0.82, 1, 1}, {0.89, 1, 1}, {0.96, 1, 1}}},
        {390, 295, 0, true,
         {{0.04, 1, 1}, {0.11, 1, 1}, {0.18, 1, 1}, {0.74, 1, 1}, {0.82, 1, 1}, {0.89, 1, 1}, {0.96, 1, 1}, {0.26, 1, 1.01}}},
        {390, 295, 0.05, true,
         {{0.0435, 1, 1}, {0.1135, 1, 1}, {0.184, 1, 1}, {0.744, 1, 1}, {0.8235, 1, 1}, {0.8935, 1, 1}, {0.96, 0.95, 1},
          {0.284, 1, 1.034}}},
        {390, 295, 0.5, true,
         {{0.04, 0.5, 1}, {0.075, 1, 1}, {0.145, 1, 1}, {0.22, 1, 1}, {0.78, 1, 1}, {0.855, 1, 1}, {0.925, 1, 1},
          {0.96, 0.5, 1}, {0.5, 1, 1.25}}},
        {390, 295, 1, true,
         {{0.04, 1, 1}, {0.11, 1, 1}, {0.18, 1, 1}, {0.26, 1, 1}, {0.82, 1, 1}, {0.89, 1, 1}, {0.96, 1, 1}, {0.74, 1, 1.01}}},
    };
    for (const Case &c : cases) {
        const QList<BeadStringGeometry::Bead> beads = BeadStringGeometry::beads(c.w, c.h, c.p, c.animating);
        const std::string label = "p=" + std::to_string(c.p) + (c.animating ? " moving" : " at rest");
        // Fatal, since the loop below indexes the beads by the expected count.
        ASSERT_EQ(beads.size(), qsizetype(c.beads.size())) << label;
        for (size_t i = 0; i < c.beads.size(); ++i) {
            EXPECT_NEAR(beads[i].fraction, c.beads[i].fraction, 1e-9) << label << " bead " << i;
            // The line above checks the share the geometry reports; this one checks that the
            // centre it hands to the painter really lies there.
            EXPECT_NEAR(arcShareOf(beads[i].centre, c.w, c.h), c.beads[i].fraction, 1e-3) << label << " bead " << i;
            EXPECT_DOUBLE_EQ(beads[i].opacity, c.beads[i].opacity) << label << " bead " << i;
            EXPECT_NEAR(beads[i].radius, 0.045 * c.w * c.beads[i].radiusShare, 1e-9) << label << " bead " << i;
        }
    }
    // The top of the arch is the middle of the width.
    EXPECT_NEAR(BeadStringGeometry::beads(390, 295, 0.5, true).last().centre.x(), 195, 1e-6);
}

TEST(TasbihBeads, AlphasScaleWithOpacityRoundingHalvesAway)
{
    struct Case {
        int alpha;
        qreal opacity;
        int scaled;
    };
    // 55 * 0.5 = 27.5 becomes 28 and 0.5 becomes 1. Opacity is held between 0 and 1, so 2 leaves
    // 255 as it is and -1 gives 0; NaN counts as 0 too.
    for (const Case &c : {Case{55, 0.5, 28}, {1, 0.5, 1}, {255, 1, 255}, {230, 0, 0}, {255, 2, 255}, {120, -1, 0},
                          {120, std::numeric_limits<qreal>::quiet_NaN(), 0}})
        EXPECT_EQ(BeadMaterial::scaledAlpha(c.alpha, c.opacity), c.scaled) << c.alpha << " at " << c.opacity;

    // Every part of a bead takes its alpha from there: at opacity 0 nothing shows.
    for (const char *type : {"solid", "amber", "pearl", "onyx"}) {
        QImage image = blank(120, 120);
        QPainter painter(&image);
        BeadMaterial::paint(painter, QPointF(60, 60), 30, BeadLook{type, kRosewood.primary, kRosewood.secondary,
                                                                   kRosewood.highlight},
                            0);
        painter.end();
        EXPECT_EQ(image, blank(120, 120)) << type;
    }
}

TEST(TasbihBeads, SweepsTurnClockwiseFromTheRight)
{
    QImage image = blank(101, 101);
    QPainter painter(&image);
    // The centre (50.5, 50.5) is the middle of pixel (50, 50) in a 101 pixel image. Red stands at
    // both ends so that the sweep closes without a seam on the right, where the first probe lies.
    painter.fillRect(image.rect(), BeadMaterial::clockwiseSweep(QPointF(50.5, 50.5), {Qt::red, Qt::green, Qt::blue,
                                                                                       Qt::yellow, Qt::red}));
    painter.end();
    // A quarter turn clockwise on the screen is down.
    const std::pair<QPoint, QColor> probes[] = {{QPoint(95, 50), Qt::red},
                                                {QPoint(50, 95), Qt::green},
                                                {QPoint(5, 50), Qt::blue},
                                                {QPoint(50, 5), Qt::yellow}};
    // A sweep turning the other way would swap green and yellow but leave red and blue in place,
    // so the upper and lower probes are the ones that tell the direction.
    for (const auto &[at, colour] : probes) {
        const QColor seen = image.pixelColor(at);
        EXPECT_LT(std::abs(seen.red() - colour.red()) + std::abs(seen.green() - colour.green()) +
                      std::abs(seen.blue() - colour.blue()),
                  30)
            << at.x() << "," << at.y() << " is " << seen.name().toStdString();
    }
}

TEST(TasbihBeads, AnUnknownMaterialIsDrawnAsTheSolidOne)
{
    // Only the material name differs between the pictures, so any difference between them comes
    // from it.
    const auto drawn = [](const QString &type) {
        QImage image = blank(120, 120);
        QPainter painter(&image);
        BeadLook look = kRosewood;
        look.beadType = type;
        BeadMaterial::paint(painter, QPointF(60, 60), 30, look);
        return image;
    };
    const QImage solid = drawn("solid");
    EXPECT_EQ(drawn("glass"), solid);
    EXPECT_EQ(drawn(""), solid);
    // Guards the equalities above: they would also hold if the material name were ignored
    // altogether.
    EXPECT_NE(drawn("onyx"), solid);
    // The body's lit side carries the highlight, its far side the darker colours.
    const QColor lit = solid.pixelColor(52, 52);
    // This point is nearly 30 from the centre at (60, 60), down and to the right, so it lies at
    // the rim opposite the lit side.
    const QColor far = solid.pixelColor(80, 82);
    EXPECT_GT(lit.lightness(), far.lightness());
}

TEST(TasbihBeads, OnlyTheCountTheRunThePrimaryAndTheMaterialRepaintTheString)
{
    const BeadStringState base{5, 0.25, true, kRosewood, QColor(0, 0, 0, 100)};
    const qreal nan = std::numeric_limits<qreal>::quiet_NaN();
    struct Case {
        const char *change;
        std::function<void(BeadStringState &)> apply;
        bool repaint;
    };
    const Case cases[] = {
        {"nothing", [](BeadStringState &) {}, false},
        {"count", [](BeadStringState &s) { s.count = 6; }, true},
        {"progress", [](BeadStringState &s) { s.progress = 0.3; }, true},
        {"NaN progress", [nan](BeadStringState &s) { s.progress = nan; }, true},
        {"moving", [](BeadStringState &s) { s.isAnimating = false; }, true},
        {"primary", [](BeadStringState &s) { s.look.primary = Qt::red; }, true},
        {"material", [](BeadStringState &s) { s.look.beadType = "pearl"; }, true},
        {"secondary", [](BeadStringState &s) { s.look.secondary = Qt::red; }, false},
        {"highlight", [](BeadStringState &s) { s.look.highlight = Qt::red; }, false},
        {"string", [](BeadStringState &s) { s.stringColor = Qt::red; }, false},
    };
    // Each case starts from a fresh copy of the base, so one change cannot hide or cause the
    // result of another.
    for (const Case &c : cases) {
        BeadStringState after = base;
        c.apply(after);
        EXPECT_EQ(beadStringNeedsRepaint(base, after), c.repaint) << c.change;
    }
    // NaN is unequal even to itself, so a state with NaN progress calls for a repaint when
    // compared with its own copy.
    BeadStringState nanBoth = base;
    nanBoth.progress = nan;
    EXPECT_TRUE(beadStringNeedsRepaint(nanBoth, nanBoth));

    // The item asks for a picture only when one of its inputs moved.
    RealTasbihPainter item;
    item.setCount(3);
    // Read after the first setCount(3), so only requests made by the repeated or unchanged values
    // below would raise it.
    const int asked = item.repaintRequests();
    item.setCount(3);
    item.setProgress(0);
    item.setIsAnimating(false);
    EXPECT_EQ(item.repaintRequests(), asked);
    // The comparison above ignores the string's colour, so the setter has to ask for the new
    // picture itself.
    item.setStringColor(Qt::white);
    EXPECT_EQ(item.repaintRequests(), asked + 1) << "a theme switch recolours the string";
}

TEST(TasbihBeads, TheStringLeavesAnEmptyAreaUntouchedAndShowsTheMovingBeadAtTheTop)
{
    QImage filled(200, 100, QImage::Format_ARGB32_Premultiplied);
    // An opaque fill shows up both stray drawing and an accidental clearing of the area.
    filled.fill(Qt::yellow);
    for (const QSizeF size : {QSizeF(0, 100), QSizeF(200, 0), QSizeF(-5, 100)}) {
        QImage image = filled;
        QPainter painter(&image);
        paintBeadString(painter, size, BeadStringState{0, 0.5, true, kRosewood, Qt::black});
        painter.end();
        EXPECT_EQ(image, filled);
    }

    // The arch's top at (195, 0.36 h): only the string at rest, the swollen
    // bead half way through a run.
    const auto topOfArch = [](bool moving) {
        QImage image = blank(390, 295);
        QPainter painter(&image);
        // Count and progress are the same in both pictures; at rest the progress of 0.5 must put
        // no bead at the top.
        paintBeadString(painter, QSizeF(390, 295), BeadStringState{1, 0.5, moving, kRosewood, QColor(0, 0, 255, 100)});
        painter.end();
        // Row int(106.2) + 12 = 118 is clear of the string itself but well inside the moving bead,
        // whose radius there is about 21.9.
        return image.pixelColor(195, int(0.36 * 295) + 12);
    };
    EXPECT_EQ(topOfArch(false).alpha(), 0);
    EXPECT_EQ(topOfArch(true).alpha(), 255);
}

TEST(TasbihBeads, TheThumbnailBeadSpansMostOfTheWidthJustAboveTheMiddle)
{
    QImage image = blank(100, 100);
    QPainter painter(&image);
    paintBeadThumbnail(painter, QSizeF(100, 100), BeadLook{"pearl", QColor(0xFFEDEDF2), QColor(0xFFB9B9C6), Qt::white});
    painter.end();
    // Centre (50, 47), radius 43.
    const auto alphaAt = [&image](int x, int y) { return image.pixelColor(x, y).alpha(); };
    EXPECT_EQ(alphaAt(50, 47), 255);
    // The bead reaches from 7 to 93 across and up to row 4, so these points lie two pixels within
    // the edge and the next ones three or four beyond it. The limits 200 and 40 leave room for a
    // softened edge.
    for (const QPoint inside : {QPoint(9, 47), QPoint(91, 47), QPoint(50, 6)})
        EXPECT_GT(alphaAt(inside.x(), inside.y()), 200) << inside.x() << "," << inside.y();
    for (const QPoint outside : {QPoint(3, 47), QPoint(50, 1)})
        EXPECT_LT(alphaAt(outside.x(), outside.y()), 40) << outside.x() << "," << outside.y();
    EXPECT_GT(alphaAt(50, 88), 200) << "43 below the centre is still the bead";
}
