#include "sky_picture_cache.h"

const QImage &LivingSkyPicture::image(const LivingSkyPainter &painter, QSize size, qreal devicePixelRatio,
                                      double cornerRadius)
{
    const QPointF orb = painter.orbCentre(size);
    if (!m_valid || painter.shouldRepaint(m_painter) || orb != m_orbCentre || size != m_size ||
        devicePixelRatio != m_devicePixelRatio || cornerRadius != m_cornerRadius) {
        m_image = SkyRenderer::livingSky(painter, size, devicePixelRatio, cornerRadius);
        m_painter = painter;
        m_orbCentre = orb;
        m_size = size;
        m_devicePixelRatio = devicePixelRatio;
        m_cornerRadius = cornerRadius;
        m_valid = true;
    }
    return m_image;
}

const QImage &SkyLayerPicture::image(const SkyPainter &painter, QSize size, qreal devicePixelRatio)
{
    // The gradient is painted too, so any change of scene counts, not only
    // the fields the painter's own repaint test looks at.
    if (!m_valid || !(painter.scene == m_painter.scene) || size != m_size || devicePixelRatio != m_devicePixelRatio) {
        m_image = SkyRenderer::skyLayer(painter, size, devicePixelRatio);
        m_painter = painter;
        m_size = size;
        m_devicePixelRatio = devicePixelRatio;
        m_valid = true;
    }
    return m_image;
}
