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
        connect(m_sky, &HomeSkyBase::inputChanged, this, [this]() { refresh(); });
    emit changed();
    refresh();
}

QQuickItem *HomeFrostedSky::skyItem() const { return m_sky && m_sky->isVisible() ? m_sky.data() : nullptr; }

FrostedGlass::SkySource HomeFrostedSky::skySource(const QRect &needed)
{
    if (!m_sky || needed.isEmpty())
        return {};
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize size(int(std::ceil(m_sky->width() * ratio)), int(std::ceil(m_sky->height() * ratio)));
    auto *immersive = qobject_cast<HomeSkyItem *>(m_sky.data());
    auto *calm = qobject_cast<CalmSkyItem *>(m_sky.data());
    if (!immersive && !calm)
        return {};
    // The immersive sky's own picture, drawn ahead for the frame: the glass
    // crops it instead of drawing its corner again. Its keys are odd, the
    // parts' even, so that a glass moved from one sky to the other never
    // takes the other's picture for its own.
    if (immersive) {
        auto [key, picture] = immersive->pictureAhead();
        return {key * 2 + 1, std::move(picture)};
    }
    const SkyScene scene = m_sky->scene();
    const QColor background = calm->backgroundColor();
    // The glass shows a small corner of the calm sky: only that corner is drawn.
    if (!m_partInputs || m_partInputs->size != size || m_partInputs->scene != scene ||
        m_partInputs->background != background || !m_partInputs->drawn.contains(needed)) {
        m_partInputs = Part{scene, background, size, needed};
    }
    auto [key, picture] = m_part.keyed(*m_partInputs);
    return {key * 2, std::move(picture)};
}

QImage HomeFrostedSky::draw(const Part &part)
{
    return CalmSkyItem::render(part.scene, part.background, part.size, part.drawn);
}

#include "moc_home_frosted_sky.cpp"
