#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>

#include "sky_drawing.h"
#include "sky_scene.h"

class QPainter;

// The geometry of the plain sky with its orb on the day's arc (the desktop's
// start-up wait, the phone home hero), as plain functions of the scene and
// the canvas size.
namespace SkyLayerGeometry {

bool hasStars(const SkyScene &scene);
// 46 stars from a generator seeded with 7 on every call, so they keep their
// places, in the upper 70 % of the canvas.
QList<SkyStar> stars(const SkyScene &scene, QSizeF size);
// The point at t (0..1, clamped) on the quadratic curve from (−20, 0.88 h)
// through the control (w / 2, 0.18 h) to (w + 20, 0.88 h): the orb rises
// just outside the left edge and sets just outside the right.
QPointF arcPoint(QSizeF size, double t);
// The point on the arc at the scene's progress.
QPointF orbCentre(const SkyScene &scene, QSizeF size);
struct OrbLayer {
    double radius;
    double opacity;
    double sigma;
};
// Two blurred halos and the solid disc, outermost first.
const QList<OrbLayer> &orbLayers();
// The disc in the scene's second colour that leaves a crescent of a night orb.
SkyDisc crescentCut(const SkyScene &scene, QPointF orbCentre);

} // namespace SkyLayerGeometry

// Paints stars and the orb on its arc over a sky gradient; the halos come
// from the shared BlurredDiscCache.
class SkyPainter {
public:
    SkyScene scene;

    void paint(QPainter &painter, QSizeF size) const;
    // Only what the painter draws counts; the gradient under it is drawn
    // by whoever holds the painter.
    bool shouldRepaint(const SkyPainter &old) const;
    // Blurs the glow around the scene's orb at that scale on a worker, as
    // soon as the scene is known: the paint that draws it finds it in the
    // shared cache (or waits for the blur under way) instead of blurring it
    // itself. A glow asked for before the worker began it is dropped when
    // another is asked for. UI thread only.
    static void blurGlowAhead(const SkyScene &scene, qreal scale);
};
