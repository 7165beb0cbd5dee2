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

#include "ui/core/sky/sky_drawing.h"
#include "ui/core/sky/sky_layer_painter.h"
#include "ui/core/sky/sky_scene.h"

class QPainter;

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

// Whole pictures, gradient included, at a device pixel ratio: what the
// painted sky items cache and show.
namespace SkyRenderer {

// The living sky clipped to rounded corners of that radius.
QImage livingSky(const LivingSkyPainter &painter, QSize size, qreal devicePixelRatio, double cornerRadius);
QImage skyLayer(const SkyPainter &painter, QSize size, qreal devicePixelRatio);

} // namespace SkyRenderer
