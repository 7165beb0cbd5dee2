/*
 * Paints stars, discs and blurred shapes with a plain QPainter. A blurred drawing goes to an
 * offscreen layer whose resolution follows from the painter's scale and the blur's width, and is
 * then stretched back over the canvas.
 */
#include "sky_drawing.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "ui/core/color_math.h"
#include "utils/gaussian_blur.h"

namespace SkyDrawing {

void drawStars(QPainter &painter, const QList<SkyStar> &stars)
{
    static const QColor white(0xFFFFFFFFu);
    painter.setPen(Qt::NoPen);
    for (const SkyStar &star : stars) {
        painter.setBrush(ColorMath::withOpacity(white, star.opacity));
        painter.drawEllipse(star.centre, star.radius, star.radius);
    }
}

void drawDisc(QPainter &painter, const SkyDisc &disc)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(disc.color);
    painter.drawEllipse(disc.centre, disc.radius, disc.radius);
}

qreal deviceScale(const QPainter &painter)
{
    const QTransform t = painter.deviceTransform();
    // The root of the area factor: a scale of 2 has determinant 4 and gives 2, and rotation
    // changes nothing. A collapsed transform falls back to 1.
    const qreal scale = std::sqrt(std::abs(t.determinant()));
    return scale > 0 ? scale : 1.0;
}

qreal blurLayerScale(qreal deviceScale, double sigma)
{
    // At device scale 2, sigma 10 lowers the layer to 0.6, while sigma 2 would allow 3 and so
    // stays at 2.
    return sigma > 0 ? std::min(deviceScale, kLayerSigma / sigma) : deviceScale;
}

void drawBlurred(QPainter &painter, const QRectF &bounds, double sigma, const std::function<void(QPainter &)> &draw)
{
    const qreal scale = blurLayerScale(deviceScale(painter), sigma);
    const QRectF padded = bounds.adjusted(-3 * sigma, -3 * sigma, 3 * sigma, 3 * sigma);
    const QSize pixels(int(std::ceil(padded.width() * scale)), int(std::ceil(padded.height() * scale)));
    if (pixels.isEmpty())
        return;
    QImage layer(pixels, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter layerPainter(&layer);
        layerPainter.setRenderHint(QPainter::Antialiasing);
        layerPainter.scale(scale, scale);
        // Moves the padded corner to the layer's origin, so the callback draws in its usual
        // coordinates.
        layerPainter.translate(-padded.topLeft());
        draw(layerPainter);
    }
    GaussianBlur::blur(layer, sigma * scale);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Sized from the whole pixels, not from the padded bounds, because rounding up made the layer
    // slightly larger and the shapes would otherwise shrink.
    painter.drawImage(QRectF(padded.topLeft(), QSizeF(pixels) / scale), layer);
    painter.restore();
}

} // namespace SkyDrawing
