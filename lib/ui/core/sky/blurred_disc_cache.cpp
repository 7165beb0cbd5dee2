/*
 * Renders a blurred disc once and lays the stored picture down on later draws. Drawing asks for
 * the picture at the painter's scale, and a miss paints, blurs and stores it under the lock that
 * also guards the counts.
 */
#include "blurred_disc_cache.h"

#include <QPainter>

#include <cmath>

#include "sky_drawing.h"
#include "utils/gaussian_blur.h"

BlurredDiscCache &BlurredDiscCache::shared()
{
    static BlurredDiscCache cache;
    return cache;
}

QImage BlurredDiscCache::image(const QColor &color, double radius, double sigma, qreal scale)
{
    // The key takes the reduced scale, so painters of different resolution can share a picture:
    // with sigma 26, scales 1 and 2 both become 6 / 26, about 0.23.
    const qreal layerScale = SkyDrawing::blurLayerScale(scale, sigma);
    const Key key{color.rgba(), radius, sigma, layerScale};
    const QMutexLocker locker(&m_lock);
    if (const auto found = m_images.find(key); found != m_images.end())
        return found->second;
    if (int(m_images.size()) >= kCapacity)
        m_images.clear();

    const double extent = radius + 3 * sigma;
    // Radius 34 and sigma 26 give an extent of 112, so at 0.23 the layer is 52 pixels wide instead
    // of 224.
    const int pixels = std::max(1, int(std::ceil(2 * extent * layerScale)));
    QImage layer(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the blur works on the layer's pixels.
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(layerScale, layerScale);
        SkyDrawing::drawDisc(p, SkyDisc{QPointF(extent, extent), radius, color});
    }
    GaussianBlur::blur(layer, sigma * layerScale);
    layer.setDevicePixelRatio(layerScale);
    ++m_blurs;
    return m_images.emplace(key, std::move(layer)).first->second;
}

int BlurredDiscCache::count() const
{
    const QMutexLocker locker(&m_lock);
    return int(m_images.size());
}

int BlurredDiscCache::blurs() const
{
    const QMutexLocker locker(&m_lock);
    return m_blurs;
}

void BlurredDiscCache::draw(QPainter &painter, QPointF centre, const QColor &color, double radius, double sigma)
{
    const QImage picture = image(color, radius, sigma, SkyDrawing::deviceScale(painter));
    const double extent = radius + 3 * sigma;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(centre - QPointF(extent, extent), QSizeF(2 * extent, 2 * extent)), picture);
    painter.restore();
}
