#pragma once

#include <QFuture>
#include <QImage>
#include <QSize>

#include "sky_painters.h"
#include "utils/picture_ahead.h"

// What one painted sky's picture is drawn from: the scene, the size in
// pixels, the reserved width, the orb alignment, the orb's place and the
// corner radius. The text kept clear counts only through the orb's place.
struct LivingSkyInputs {
    LivingSkyPainter painter;
    QPointF orbCentre;
    QSize size;
    qreal devicePixelRatio = 0;
    double cornerRadius = 0;

    bool operator==(const LivingSkyInputs &other) const
    {
        return !painter.shouldRepaint(other.painter) && orbCentre == other.orbCentre && size == other.size &&
               devicePixelRatio == other.devicePixelRatio && cornerRadius == other.cornerRadius;
    }
};

// The last picture of one painted sky, kept until its inputs change. Skies
// change a few times a day, so a paint almost always just shows the kept
// picture; a new one can be drawn ahead, on a worker, before the frame that
// shows it is synced.
class LivingSkyPicture {
public:
    static LivingSkyInputs inputs(const LivingSkyPainter &painter, QSize size, qreal devicePixelRatio,
                                  double cornerRadius);
    const QImage &image(const LivingSkyPainter &painter, QSize size, qreal devicePixelRatio, double cornerRadius)
    {
        return image(inputs(painter, size, devicePixelRatio, cornerRadius));
    }
    const QImage &image(const LivingSkyInputs &inputs) { return m_picture.picture(inputs); }
    QFuture<QImage> future(const LivingSkyInputs &inputs) { return m_picture.future(inputs); }
    std::pair<quint64, QFuture<QImage>> keyed(const LivingSkyInputs &inputs) { return m_picture.keyed(inputs); }

private:
    PictureAhead<LivingSkyInputs> m_picture{[](const LivingSkyInputs &in) {
        return SkyRenderer::livingSky(in.painter, in.size, in.devicePixelRatio, in.cornerRadius);
    }};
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
