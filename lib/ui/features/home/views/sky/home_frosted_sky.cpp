#include "ui/features/home/views/sky/home_frosted_sky.h"

#include <QQuickWindow>

#include <cmath>

HomeFrostedSky::HomeFrostedSky(QQuickItem *parent) : FrostedGlass(parent)
{
    setFill(Qt::transparent);
    setBorder(Qt::transparent);
    setRadius(18);
}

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

QQuickItem *HomeFrostedSky::skyItem() const { return m_sky && m_sky->isVisible() ? m_sky.data() : nullptr; }

QImage HomeFrostedSky::skyPicture(const QRect &needed)
{
    if (!m_sky || needed.isEmpty())
        return {};
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize size(int(std::ceil(m_sky->width() * ratio)), int(std::ceil(m_sky->height() * ratio)));
    auto *immersive = qobject_cast<HomeSkyItem *>(m_sky.data());
    auto *calm = qobject_cast<CalmSkyItem *>(m_sky.data());
    const SkyScene scene = immersive ? immersive->drawnScene() : m_sky->scene();
    const QColor background = calm ? calm->backgroundColor() : QColor();
    // The glass shows a small corner of the sky: only that corner is drawn.
    if (m_picture.size() != size || scene != m_pictureScene || background != m_pictureBackground ||
        !m_pictureDrawn.contains(needed)) {
        m_picture = immersive ? HomeSkyItem::render(scene, size, needed)
                    : calm    ? CalmSkyItem::render(scene, background, size, needed)
                              : QImage();
        m_pictureScene = scene;
        m_pictureBackground = background;
        m_pictureDrawn = needed;
    }
    return m_picture;
}

#include "moc_home_frosted_sky.cpp"
