#include "sky_picture_cache.h"

LivingSkyInputs LivingSkyPicture::inputs(const LivingSkyPainter &painter, QSize size, qreal devicePixelRatio,
                                         double cornerRadius)
{
    return {painter, painter.orbCentre(size), size, devicePixelRatio, cornerRadius};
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
