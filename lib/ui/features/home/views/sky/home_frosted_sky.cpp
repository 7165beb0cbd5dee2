#include "ui/features/home/views/sky/home_frosted_sky.h"

#include <QDebug>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "ui/features/desktop/views/sky/sky_items.h"
#include "ui/features/desktop/views/today/frosted_sky.h"
#include "ui/features/home/views/sky/home_sky_items.h"

HomeFrostedSky::HomeFrostedSky(QQuickItem *parent) : QQuickPaintedItem(parent) {}

void HomeFrostedSky::setSky(HomeSkyBase *sky)
{
    if (m_sky == sky)
        return;
    if (m_sky)
        disconnect(m_sky, nullptr, this, nullptr);
    m_sky = sky;
    if (m_sky)
        connect(m_sky, &HomeSkyBase::inputChanged, this, [this]() { update(); });
    emit changed();
    update();
}

void HomeFrostedSky::setRadius(double radius)
{
    if (qFuzzyCompare(m_radius, radius))
        return;
    m_radius = radius;
    emit changed();
    update();
}

void HomeFrostedSky::setSigma(double sigma)
{
    if (qFuzzyCompare(m_sigma, sigma))
        return;
    m_sigma = sigma;
    emit changed();
    update();
}

void HomeFrostedSky::setFill(const QColor &fill)
{
    if (m_fill == fill)
        return;
    m_fill = fill;
    emit changed();
    update();
}

void HomeFrostedSky::setBorder(const QColor &border)
{
    if (m_border == border)
        return;
    m_border = border;
    emit changed();
    update();
}

QImage HomeFrostedSky::skyPicture() const
{
    const QSize size(int(std::ceil(m_sky->width())), int(std::ceil(m_sky->height())));
    if (auto *immersive = qobject_cast<HomeSkyItem *>(m_sky.data()))
        return HomeSkyItem::render(immersive->drawnScene(), size);
    if (auto *calm = qobject_cast<CalmSkyItem *>(m_sky.data()))
        return CalmSkyItem::render(calm->scene(), calm->backgroundColor(), size);
    return {};
}

void HomeFrostedSky::paint(QPainter *painter)
{
    const QRectF box(0, 0, width(), height());
    const double corner = std::min({m_radius, box.width() / 2, box.height() / 2});
    QPainterPath shape;
    shape.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), corner, corner);
    painter->setRenderHint(QPainter::Antialiasing);

    if (m_sky && m_sky->isVisible() && m_sky->width() > 0 && m_sky->height() > 0) {
        const QRect area = mapRectToItem(m_sky, box).toAlignedRect();
        const SkyScene scene = qobject_cast<HomeSkyItem *>(m_sky.data())
                                   ? qobject_cast<HomeSkyItem *>(m_sky.data())->drawnScene()
                                   : m_sky->scene();
        QString key;
        QDebug(&key) << area << m_sky->size() << m_sigma << scene.colors << scene.orbColor << scene.arcProgress
                     << scene.stars << scene.night;
        if (auto *calm = qobject_cast<CalmSkyItem *>(m_sky.data()))
            QDebug(&key) << calm->backgroundColor();
        if (key != m_blurKey) {
            m_blurred = FrostedSky::blurredCrop(skyPicture(), area, m_sigma);
            m_blurKey = key;
        }
        if (!m_blurred.isNull()) {
            painter->save();
            painter->setClipPath(shape);
            painter->drawImage(box, m_blurred);
            painter->restore();
        }
    }
    painter->fillPath(shape, m_fill);
    if (m_border.alpha() > 0) {
        painter->setPen(QPen(m_border, 1));
        painter->drawPath(shape);
    }
}
