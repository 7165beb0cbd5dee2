#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>

#include <functional>

class QPainter;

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

// The strokes every painted sky is made of.
namespace SkyDrawing {

// Below this strength a sky shows no stars.
constexpr double kStarThreshold = 0.01;

void drawStars(QPainter &painter, const QList<SkyStar> &stars);
void drawDisc(QPainter &painter, const SkyDisc &disc);
// Draws shapes through a Gaussian blur: they are painted into an offscreen
// layer three sigmas larger than their bounds, blurred there, and the layer
// is laid over the canvas. The software scene graph has no blur of its own.
void drawBlurred(QPainter &painter, const QRectF &bounds, double sigma, const std::function<void(QPainter &)> &draw);
// How many device pixels one logical pixel covers under the painter.
qreal deviceScale(const QPainter &painter);
// A wide blur leaves nothing finer than a few sigmas, so a blurred layer is
// drawn and blurred at a resolution where sigma spans kLayerSigma pixels and
// smoothly scaled up: the same to the eye at a small part of the cost.
constexpr double kLayerSigma = 6;
qreal blurLayerScale(qreal deviceScale, double sigma);

} // namespace SkyDrawing
