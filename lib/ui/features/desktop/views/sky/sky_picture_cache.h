#pragma once

#include <QImage>
#include <QSize>

#include "sky_painters.h"

// The last picture of one painted sky, kept until its inputs change: the
// scene, the size in pixels, the reserved width, the orb alignment, the
// orb's place and the corner radius. Skies change a few times a day, so a
// paint almost always just shows the kept picture.
class LivingSkyPicture {
public:
    const QImage &image(const LivingSkyPainter &painter, QSize size, qreal devicePixelRatio, double cornerRadius);

private:
    bool m_valid = false;
    LivingSkyPainter m_painter;
    QPointF m_orbCentre;
    QSize m_size;
    qreal m_devicePixelRatio = 0;
    double m_cornerRadius = 0;
    QImage m_image;
};

class SkyLayerPicture {
public:
    const QImage &image(const SkyPainter &painter, QSize size, qreal devicePixelRatio);

private:
    bool m_valid = false;
    SkyPainter m_painter;
    QSize m_size;
    qreal m_devicePixelRatio = 0;
    QImage m_image;
};
