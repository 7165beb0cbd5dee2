/*
 * Works out where everything in the large sky goes and paints it into whole images. The geometry
 * functions depend only on the scene, the canvas size and the orb settings passed to them, so code
 * that asks where the orb is gets the place that is painted. LivingSkyPainter::paint lays stars,
 * clouds, orb and silhouette over a gradient that its caller must already have filled. SkyRenderer
 * does that filling on a fresh canvas, then runs the painter, and for the living sky clears the
 * corners last.
 */
#include "sky_painters.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <functional>

#include "ui/core/color_math.h"
#include "ui/core/sky/seeded_random.h"

using ColorMath::lerp;
using ColorMath::withOpacity;

namespace {

using SkyDrawing::drawBlurred;
using SkyDrawing::drawDisc;
using SkyDrawing::drawStars;
using SkyDrawing::kStarThreshold;

const QColor kBlack(0xFF000000u);
const QColor kWhite(0xFFFFFFFFu);

// Both indices must exist, so a list of one colour asked for 0 and 1 gives black instead of
// reading past its end.
QColor midpoint(const QList<QColor> &colors, int a, int b)
{
    if (colors.size() <= std::max(a, b))
        return kBlack;
    return lerp(colors[a], colors[b], 0.5);
}

// Traces the outline in the 300 × 110 design box from the lower left over the top to the lower
// right. Each arc begins exactly where the previous line ends, such as (60, 96), so no stray
// joining line appears.
QPainterPath buildSilhouette()
{
    QPainterPath body;
    body.moveTo(0, 110);
    body.lineTo(0, 96);
    body.lineTo(60, 96);
    // Small domes: half circles of radius 16 over the top (Qt's angles run
    // counter-clockwise from three o'clock, so left to right over the top is
    // 180° to 0°).
    body.arcTo(QRectF(60, 80, 32, 32), 180, -180);
    body.lineTo(100, 96);
    body.lineTo(100, 70);
    // The two curves of the main dome mirror each other about x = 150, with a spire two units wide
    // between them; change one side and the other must follow.
    body.cubicTo(100, 34, 142, 22, 149, 10);
    body.lineTo(149, 2);
    body.lineTo(151, 2);
    body.lineTo(151, 10);
    body.cubicTo(158, 22, 200, 34, 200, 70);
    body.lineTo(200, 96);
    body.lineTo(208, 96);
    body.arcTo(QRectF(208, 80, 32, 32), 180, -180);
    body.lineTo(300, 96);
    body.lineTo(300, 110);
    body.closeSubpath();

    QPainterPath whole = body;
    // Each minaret is 12 wide, so these left edges give 40–52 and 248–260, also mirrored about x =
    // 150.
    for (const double x0 : {40.0, 248.0}) {
        QPainterPath minaret;
        minaret.moveTo(x0, 110);
        minaret.lineTo(x0, 40);
        minaret.lineTo(x0 + 6, 20);
        minaret.lineTo(x0 + 12, 40);
        minaret.lineTo(x0 + 12, 110);
        minaret.closeSubpath();
        QPainterPath balcony;
        balcony.addRect(QRectF(QPointF(x0 - 3, 52), QPointF(x0 + 15, 56)));
        // One outline, so the translucent fill never doubles where shapes meet.
        whole = whole.united(minaret).united(balcony);
    }
    return whole;
}

} // namespace

// ---- the living sky -------------------------------------------------------

namespace LivingSkyGeometry {

bool hasStars(const SkyScene &scene) { return scene.stars > kStarThreshold; }

// A star value above zero that does not pass kStarThreshold gets neither stars nor clouds.
bool hasClouds(const SkyScene &scene) { return scene.stars == 0; }

QList<SkyStar> stars(const SkyScene &scene, QSizeF size)
{
    QList<SkyStar> result;
    if (!hasStars(scene))
        return result;
    // The fixed seed repeats the same field on every repaint, and positions scale with the size,
    // so a resize stretches the field instead of reshuffling it.
    SeededRandom random(11);
    for (int i = 0; i < 40; ++i) {
        SkyStar star;
        // The draws keep this order, so each star keeps its place.
        star.opacity = std::clamp((random.next() * 0.55 + 0.2) * scene.stars, 0.0, 1.0);
        const double x = random.next() * size.width();
        const double y = random.next() * 0.55 * size.height();
        star.centre = QPointF(x, y);
        star.radius = random.next() * 1.1 + 0.6;
        result << star;
    }
    return result;
}

QList<QRectF> clouds(QSizeF size)
{
    const double w = size.width();
    const double h = size.height();
    return {QRectF(0.05 * w, 0.80 * h, 0.25 * w, 0.16 * h), QRectF(0.18 * w, 0.70 * h, 0.30 * w, 0.18 * h),
            QRectF(0.40 * w, 0.76 * h, 0.26 * w, 0.15 * h)};
}

QPointF orbCentre(const SkyScene &scene, QSizeF size, double reservedWidth, std::optional<QPointF> alignment)
{
    const double w = size.width();
    const double h = size.height();
    // Maps −1…1 onto the full canvas: (0.5, −1) lands at three quarters of the width on the top
    // edge. The reserved width plays no part here.
    if (alignment)
        return QPointF((alignment->x() + 1) / 2 * w, (alignment->y() + 1) / 2 * h);
    const double ax = scene.orbAlignment.x();
    const double ay = scene.orbAlignment.y();
    // A high orb is placed within what the reserve leaves: at width 1000 with 400 reserved, ax = 0
    // gives 300 and ax = 1 gives 516. A low orb ignores the reserve.
    const double x = ay > 0.3 ? w * ((ax + 1) * 0.04 + 0.56) : (w - reservedWidth) * (ax * 0.36 + 0.5);
    return QPointF(x, h * (ay * 0.5 + 0.5));
}

QPointF orbCentre(const SkyScene &scene, QSizeF size, double reservedWidth, std::optional<QPointF> alignment,
                  const QList<QRectF> &keepClear)
{
    const QPointF preferred = orbCentre(scene, size, reservedWidth, alignment);
    const double r = orbRadius(size);
    const auto clear = [&](QPointF centre) {
        // Tests the disc's bounding square, not its circle, grown by the clearance. Rectangles
        // that merely touch it do not count as intersecting.
        const QRectF zone = orbRect(centre, size).adjusted(-kOrbClearance, -kOrbClearance, kOrbClearance, kOrbClearance);
        return std::none_of(keepClear.cbegin(), keepClear.cend(), [&zone](const QRectF &text) {
            return zone.intersects(text);
        });
    };
    if (clear(preferred))
        return preferred;

    // Nearest first over a grid of moves right and up; a step of a few
    // pixels is finer than anyone sees an orb's place.
    constexpr double kStep = 4;
    std::optional<QPointF> best;
    double bestDistance = 0;
    for (double dy = 0; preferred.y() - dy >= 0; dy += kStep) {
        // Moves further up can only be longer than dy, so the search ends once dy alone matches
        // the best. A clear spot at dx = 20, dy = 0 has squared distance 400, and the rows stop at
        // dy = 20.
        if (best && dy * dy >= bestDistance)
            break;
        for (double dx = 0; preferred.x() + dx + r <= size.width(); dx += kStep) {
            const double distance = dx * dx + dy * dy;
            if (best && distance >= bestDistance)
                break;
            // dx grows along the row, so the first clear centre is that row's nearest and the rest
            // can be skipped. On equal distances the earlier, lower row wins.
            const QPointF centre(preferred.x() + dx, preferred.y() - dy);
            if (clear(centre)) {
                best = centre;
                bestDistance = distance;
                break;
            }
        }
    }
    if (best)
        return *best;
    double y = preferred.y();
    // Keeps the preferred x and lifts the disc until its clearance just touches the highest text:
    // radius 46 and a top of 100 give y = 42. The result may be negative, placing the centre above
    // the canvas.
    for (const QRectF &text : keepClear)
        y = std::min(y, text.top() - kOrbClearance - r);
    return QPointF(preferred.x(), y);
}

// Grows with the height up to 46: a height of 300 gives 36, and the cap takes over from about 383.
double orbRadius(QSizeF size) { return std::min(0.12 * size.height(), 46.0); }

QRectF orbRect(QPointF centre, QSizeF size)
{
    const double r = orbRadius(size);
    return QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
}

double glowRadius(QSizeF size) { return 4.2 * orbRadius(size); }

double glowOpacity(const SkyScene &scene) { return scene.night ? 0.22 : 0.5; }

SkyDisc crescentCut(const SkyScene &scene, QPointF orbCentre, double orbRadius)
{
    // The cut's centre lies about 0.5 radii up and right of the orb's, leaving a crescent about
    // 0.65 radii thick at its widest. It is painted over, not erased, so it takes a colour from
    // between the sky's first two.
    return {orbCentre + QPointF(0.42 * orbRadius, -0.28 * orbRadius), 0.86 * orbRadius, midpoint(scene.colors, 0, 1)};
}

const QPainterPath &silhouettePath()
{
    // Built on the first call and shared afterwards; C++ runs this initialisation once even if a
    // worker and another thread arrive together.
    static const QPainterPath path = buildSilhouette();
    return path;
}

QColor silhouetteColor(const SkyScene &scene)
{
    const QColor top = scene.colors.isEmpty() ? kBlack : scene.colors.first();
    return withOpacity(lerp(top, kBlack, 0.45), skyHorizonIsLight(scene) ? 0.38 : 0.78);
}

double silhouetteScale(QSizeF size) { return std::min(0.34 * size.height(), 130.0) / 110.0; }

QTransform silhouetteTransform(QSizeF size)
{
    const double s = silhouetteScale(size);
    QTransform t;
    // Points are scaled first and then moved, so this offset is in canvas units. On a 1000 × 300
    // canvas s is about 0.927, which puts the box's corner near (697, 199).
    t.translate(size.width() - 300 * s - 0.025 * size.width(), size.height() - 110 * s + 1);
    t.scale(s, s);
    return t;
}

} // namespace LivingSkyGeometry

void LivingSkyPainter::paint(QPainter &painter, QSizeF size) const
{
    namespace G = LivingSkyGeometry;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    drawStars(painter, G::stars(scene, size));

    if (G::hasClouds(scene)) {
        const QList<QRectF> ovals = G::clouds(size);
        // Uniting with a null rectangle returns the other one, so the bounds do not stretch to the
        // origin.
        QRectF bounds;
        for (const QRectF &oval : ovals)
            bounds = bounds.united(oval);
        drawBlurred(painter, bounds, G::kCloudSigma, [&ovals](QPainter &layer) {
            layer.setPen(Qt::NoPen);
            layer.setBrush(withOpacity(kWhite, G::kCloudOpacity));
            // One path, so overlapping ovals keep one opacity.
            QPainterPath path;
            // The default odd-even rule would leave holes where the ovals overlap.
            path.setFillRule(Qt::WindingFill);
            for (const QRectF &oval : ovals)
                path.addEllipse(oval);
            layer.drawPath(path);
        });
    }

    const QPointF centre = orbCentre(size);
    const double r = G::orbRadius(size);
    // A canvas without height has no orb, and the gradients below need a positive radius.
    if (r > 0) {
        const double glow = G::glowRadius(size);
        QRadialGradient halo(centre, glow);
        halo.setColorAt(0, withOpacity(scene.orbColor, G::glowOpacity(scene)));
        halo.setColorAt(1, withOpacity(scene.orbColor, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(halo);
        painter.drawEllipse(centre, glow, glow);

        QRadialGradient disc(centre, r);
        disc.setColorAt(0.1, kWhite);
        disc.setColorAt(1.0, scene.orbColor);
        painter.setBrush(disc);
        painter.drawEllipse(centre, r, r);

        if (scene.night)
            drawDisc(painter, G::crescentCut(scene, centre, r));
    }

    // Combining keeps any transform the caller has set; restore() then removes this one. Drawn
    // last, the silhouette stands in front of a low orb.
    painter.setTransform(G::silhouetteTransform(size), true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(G::silhouetteColor(scene));
    painter.drawPath(G::silhouettePath());
    painter.restore();
}

QPointF LivingSkyPainter::orbCentre(QSizeF size) const
{
    return LivingSkyGeometry::orbCentre(scene, size, orbReserve, orbAlignment, keepClear);
}

bool LivingSkyPainter::shouldRepaint(const LivingSkyPainter &old) const
{
    return !(scene == old.scene) || orbReserve != old.orbReserve || orbAlignment != old.orbAlignment;
}

// ---- whole pictures ---------------------------------------------------------

namespace SkyRenderer {

namespace {

QImage canvas(QSize size, qreal devicePixelRatio)
{
    const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // Rounded up so a fractional edge still has pixels: 101 logical at ratio 1.5 needs 152.
    // Setting the ratio lets callers draw in logical units.
    QImage image(QSize(int(std::ceil(size.width() * dpr)), int(std::ceil(size.height() * dpr))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    // A new QImage holds uninitialised pixels.
    image.fill(Qt::transparent);
    return image;
}

} // namespace

QImage livingSky(const LivingSkyPainter &painter, QSize size, qreal devicePixelRatio, double cornerRadius)
{
    if (size.isEmpty())
        return {};
    QImage image = canvas(size, devicePixelRatio);
    QPainter p(&image);
    const QRectF box(QPointF(0, 0), QSizeF(size));
    p.fillRect(box, skyGradient(painter.scene, 0, size.height()));
    painter.paint(p, QSizeF(size));
    // The corners are cleared afterwards rather than clipped, because the
    // raster engine's clip paths have hard edges.
    QPainterPath outside;
    outside.addRect(box);
    QPainterPath rounded;
    rounded.addRoundedRect(box, cornerRadius, cornerRadius);
    // Set again because the painter's restore() dropped its own hint; without it the cleared
    // corners would have jagged edges.
    p.setRenderHint(QPainter::Antialiasing);
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    // Clear mode ignores the brush colour and removes what is there in proportion to coverage, so
    // edge pixels fade out smoothly.
    p.fillPath(outside.subtracted(rounded), Qt::black);
    return image;
}

QImage skyLayer(const SkyPainter &painter, QSize size, qreal devicePixelRatio)
{
    // The null image tells the caller there is nothing to draw; SkyLayerCanvas::paint checks for
    // it.
    if (size.isEmpty())
        return {};
    QImage image = canvas(size, devicePixelRatio);
    QPainter p(&image);
    p.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), skyGradient(painter.scene, 0, size.height()));
    painter.paint(p, QSizeF(size));
    return image;
}

} // namespace SkyRenderer
