/*
 * Feeds the glass with the living sky's upcoming picture and its serial, and refreshes it whenever
 * the connected sky reports a change.
 */
#include "frosted_sky.h"

#include "ui/features/desktop/views/sky/sky_items.h"

FrostedSky::FrostedSky(QQuickItem *parent) : FrostedGlass(parent) {}

void FrostedSky::setSky(LivingSkyCanvas *sky)
{
    if (sky == m_sky)
        return;
    // Without this, a sky that was replaced but still lives would go on refreshing this glass.
    if (m_sky)
        disconnect(m_sky, nullptr, this, nullptr);
    m_sky = sky;
    if (sky)
        connect(sky, &LivingSkyCanvas::changed, this, [this] { refresh(); });
    emit changed();
    refresh();
}

QQuickItem *FrostedSky::skyItem() const { return m_sky; }

FrostedGlass::SkySource FrostedSky::skySource(const QRect &)
{
    if (!m_sky)
        return {};
    const LivingSkyCanvas::Upcoming upcoming = m_sky->upcomingPicture();
    return {upcoming.serial, upcoming.picture};
}

#include "moc_frosted_sky.cpp"
