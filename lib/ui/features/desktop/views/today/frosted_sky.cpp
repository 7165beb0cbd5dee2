#include "frosted_sky.h"

#include "ui/features/desktop/views/sky/sky_items.h"

FrostedSky::FrostedSky(QQuickItem *parent) : FrostedGlass(parent) {}

void FrostedSky::setSky(LivingSkyCanvas *sky)
{
    if (sky == m_sky)
        return;
    if (m_sky)
        disconnect(m_sky, nullptr, this, nullptr);
    m_sky = sky;
    if (sky)
        connect(sky, &LivingSkyCanvas::changed, this, [this] { update(); });
    emit changed();
    update();
}

QQuickItem *FrostedSky::skyItem() const { return m_sky; }

QImage FrostedSky::skyPicture(const QRect &) { return m_sky ? m_sky->picture() : QImage(); }

#include "moc_frosted_sky.cpp"
