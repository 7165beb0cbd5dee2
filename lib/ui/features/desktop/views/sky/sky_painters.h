#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <optional>

#include "sky_scene.h"

class QPainter;

// A pseudo-random sequence that depends only on its seed, so stars stand in
// the same places on every paint and on every platform (mulberry32).
class SeededRandom {
public:
    explicit SeededRandom(quint32 seed) : m_state(seed) {}
    // The next value in [0, 1).
    double next();

private:
    quint32 m_state;
};

struct SkyStar {
    QPointF centre;
    double radius = 0;
    double opacity = 0;
};

// A filled circle.
struct SkyDisc {
    QPointF centre;
    double radius = 0;
    QColor color;
};

// The geometry of the large painted sky (the Today hero, the onboarding
// card), as plain functions of the scene and the canvas size.
namespace LivingSkyGeometry {

bool hasStars(const SkyScene &scene);
// Only a daytime sky (no stars at all) has clouds.
bool hasClouds(const SkyScene &scene);
QList<SkyStar> stars(const SkyScene &scene, QSizeF size);
// Three ovals near the horizon, drawn white and blurred.
QList<QRectF> clouds(QSizeF size);
constexpr double kCloudOpacity = 0.28;
constexpr double kCloudSigma = 26;

// Where the sun or moon stands. An explicit alignment wins over the scene's
// own; an orb near the horizon (y > 0.3) keeps to 56–64 % of the width; a
// high one keeps out of the reserved width at the right.
QPointF orbCentre(const SkyScene &scene, QSizeF size, double reservedWidth, std::optional<QPointF> alignment);
// The same kept off text laid over the sky: where that place would bring the
// disc within kOrbClearance of one of the rectangles, the disc moves right,
// up or both, as little as it can, staying inside the canvas's width with its
// centre inside its height; with no such place it rises above them all.
QPointF orbCentre(const SkyScene &scene, QSizeF size, double reservedWidth, std::optional<QPointF> alignment,
                  const QList<QRectF> &keepClear);
constexpr double kOrbClearance = 12;
double orbRadius(QSizeF size);
// The disc's bounds around a centre.
QRectF orbRect(QPointF centre, QSizeF size);
// The glow reaches 4.2 radii; its centre opacity is lower at night.
double glowRadius(QSizeF size);
double glowOpacity(const SkyScene &scene);
// The disc laid over a night orb to leave a crescent lit at the lower left.
SkyDisc crescentCut(const SkyScene &scene, QPointF orbCentre, double orbRadius);

// The mosque on the horizon, in a 300 × 110 design box (base line y = 110).
const QPainterPath &silhouettePath();
QColor silhouetteColor(const SkyScene &scene);
double silhouetteScale(QSizeF size);
// Maps the design box onto the canvas: right edge 2.5 % in from the right,
// base line one unit below the bottom.
QTransform silhouetteTransform(QSizeF size);

} // namespace LivingSkyGeometry

// The geometry of the plain full-window sky (the start-up wait).
namespace SkyLayerGeometry {

bool hasStars(const SkyScene &scene);
QList<SkyStar> stars(const SkyScene &scene, QSizeF size);
// The point on the day's arc at the scene's progress.
QPointF orbCentre(const SkyScene &scene, QSizeF size);
struct OrbLayer {
    double radius;
    double opacity;
    double sigma;
};
// Two blurred halos and the solid disc, outermost first.
const QList<OrbLayer> &orbLayers();
SkyDisc crescentCut(const SkyScene &scene, QPointF orbCentre);

} // namespace SkyLayerGeometry

// Paints stars, clouds, orb and silhouette over a sky gradient.
class LivingSkyPainter {
public:
    SkyScene scene;
    // Logical pixels at the right kept free of a high orb (the Today hero's text).
    double orbReserve = 0;
    // A fixed orb position that overrides the scene's.
    std::optional<QPointF> orbAlignment;
    // Where text lies over the sky; the orb keeps off it.
    QList<QRectF> keepClear;

    QPointF orbCentre(QSizeF size) const;
    void paint(QPainter &painter, QSizeF size) const;
    // Text that moves without moving the orb needs no new picture, so the
    // text's rectangles count only through orbCentre, which the picture
    // compares at its size.
    bool shouldRepaint(const LivingSkyPainter &old) const;
};

// Paints stars and the orb on its arc over a sky gradient.
class SkyPainter {
public:
    SkyScene scene;

    void paint(QPainter &painter, QSizeF size) const;
    bool shouldRepaint(const SkyPainter &old) const;
};

// Whole pictures, gradient included, at a device pixel ratio: what the
// painted sky items cache and show.
namespace SkyRenderer {

// The living sky clipped to rounded corners of that radius.
QImage livingSky(const LivingSkyPainter &painter, QSize size, qreal devicePixelRatio, double cornerRadius);
QImage skyLayer(const SkyPainter &painter, QSize size, qreal devicePixelRatio);

} // namespace SkyRenderer
