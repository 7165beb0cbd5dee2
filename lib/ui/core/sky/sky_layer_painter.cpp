/*
 * Computes where the stars and the orb stand for a scene and paints them back to front: stars,
 * halos, solid disc, then the cut that makes a night crescent. The halos come from the shared disc
 * cache, which a worker can fill beforehand. Painting and the worker read the same layer table, so
 * they ask for the same pictures.
 */
#include "sky_layer_painter.h"

#include <QPainter>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "blurred_disc_cache.h"
#include "seeded_random.h"
#include "ui/core/color_math.h"
#include "utils/picture_ahead.h"

namespace SkyLayerGeometry {

bool hasStars(const SkyScene &scene) { return scene.stars > SkyDrawing::kStarThreshold; }

QList<SkyStar> stars(const SkyScene &scene, QSizeF size)
{
    QList<SkyStar> result;
    if (!hasStars(scene))
        return result;
    SeededRandom random(7);
    for (int i = 0; i < 46; ++i) {
        SkyStar star;
        // Each star takes four numbers in a fixed order: x, y, radius, opacity. Reordering these
        // draws or adding one would move the stars.
        const double x = random.next() * size.width();
        const double y = random.next() * 0.7 * size.height();
        star.centre = QPointF(x, y);
        star.radius = random.next() * 1.1 + 0.5;
        const double opacity = std::clamp((random.next() * 0.6 + 0.25) * scene.stars, 0.0, 1.0);
        // Drawn with an 8-bit alpha, rounded to nearest.
        star.opacity = std::round(opacity * 255) / 255;
        result << star;
    }
    return result;
}

QPointF arcPoint(QSizeF size, double t)
{
    const double w = size.width();
    const double h = size.height();
    t = std::clamp(t, 0.0, 1.0);
    const double u = 1 - t;
    // The control point pulls the curve without lying on it. On a 400 by 200 canvas, t = 0.5 gives
    // x = 200 and y = 106, so the orb peaks at 0.53 of the height, not 0.18.
    const double x = u * u * -20 + 2 * u * t * (w / 2) + t * t * (w + 20);
    const double y = u * u * 0.88 * h + 2 * u * t * 0.18 * h + t * t * 0.88 * h;
    return QPointF(x, y);
}

QPointF orbCentre(const SkyScene &scene, QSizeF size) { return arcPoint(size, scene.arcProgress); }

const QList<OrbLayer> &orbLayers()
{
    static const QList<OrbLayer> layers = {{34, 0.3, 26}, {16, 0.55, 10}, {9, 1.0, 0}};
    return layers;
}

SkyDisc crescentCut(const SkyScene &scene, QPointF orbCentre)
{
    // The offset is about 4.3, so the cut reaches past the orb's radius of 9 at the upper right
    // and leaves the crescent at the lower left. A scene with fewer than two colours gets a black
    // cut.
    return {orbCentre + QPointF(3.5, -2.5), 7.5, scene.colors.size() > 1 ? scene.colors[1] : QColor(0xFF000000u)};
}

} // namespace SkyLayerGeometry

void SkyPainter::paint(QPainter &painter, QSizeF size) const
{
    namespace G = SkyLayerGeometry;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    SkyDrawing::drawStars(painter, G::stars(scene, size));

    const QPointF centre = G::orbCentre(scene, size);
    for (const G::OrbLayer &layer : G::orbLayers()) {
        const QColor color = ColorMath::withOpacity(scene.orbColor, layer.opacity);
        if (layer.sigma > 0)
            BlurredDiscCache::shared().draw(painter, centre, color, layer.radius, layer.sigma);
        else
            SkyDrawing::drawDisc(painter, SkyDisc{centre, layer.radius, color});
    }
    // Has to come after the solid disc, which it partly covers.
    if (scene.night)
        SkyDrawing::drawDisc(painter, G::crescentCut(scene, centre));
    painter.restore();
}

void SkyPainter::blurGlowAhead(const SkyScene &scene, qreal scale)
{
    // Shared with the worker and therefore atomic; the two values below are touched only by the
    // calling thread.
    static std::atomic<quint64> wanted{0};
    static QRgb lastColor = 0;
    static qreal lastScale = 0;
    // Repeated calls with an unchanged glow queue nothing.
    if (scene.orbColor.rgba() == lastColor && scale == lastScale)
        return;
    lastColor = scene.orbColor.rgba();
    lastScale = scale;
    const quint64 serial = ++wanted;
    PictureAheadPool::pool()->start([orb = scene.orbColor, scale, serial]() {
        // A newer request has raised the number, so this queued job ends before blurring. One
        // already past this check finishes its layers.
        if (wanted.load() != serial)
            return;
        for (const SkyLayerGeometry::OrbLayer &layer : SkyLayerGeometry::orbLayers()) {
            // Colour, opacity and scale must match what paint asks for, or the picture lands under
            // a key it never looks up. The solid disc has no blur to prepare.
            if (layer.sigma > 0)
                BlurredDiscCache::shared().image(ColorMath::withOpacity(orb, layer.opacity), layer.radius, layer.sigma,
                                                 scale);
        }
    });
}

bool SkyPainter::shouldRepaint(const SkyPainter &old) const
{
    return scene.arcProgress != old.scene.arcProgress || scene.stars != old.scene.stars ||
           scene.orbColor != old.scene.orbColor || scene.night != old.scene.night;
}
