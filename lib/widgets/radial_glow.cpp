/*
 * Each property change passes through changed(), which announces glowChanged and schedules a
 * repaint; paint() builds the gradient afresh from the current values.
 */
#include "widgets/radial_glow.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

#include "ui/core/color_math.h"

RadialGlow::RadialGlow(QQuickItem *parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void RadialGlow::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    changed();
}

void RadialGlow::setCentreOpacity(qreal opacity)
{
    m_centreOpacity = opacity;
    changed();
}

void RadialGlow::setMiddleOpacity(qreal opacity)
{
    m_middleOpacity = opacity;
    changed();
}

void RadialGlow::setMiddleStop(qreal stop)
{
    m_middleStop = stop;
    changed();
}

void RadialGlow::changed()
{
    emit glowChanged();
    update();
}

void RadialGlow::paint(QPainter *painter)
{
    const QPointF centre(width() / 2, height() / 2);
    // The shorter side sets the radius, so the glow stays a circle: an item of 200 by 100 gets a
    // disc of radius 50.
    const qreal radius = std::min(width(), height()) / 2;
    QRadialGradient gradient(centre, radius);
    gradient.setColorAt(0, ColorMath::withOpacity(m_color, m_centreOpacity));
    // With the defaults and radius 50, opacity falls from 0.1 at the centre to 0.05 at 35 units
    // out, then to 0 at the rim. The stop is a share of the radius and must lie between 0 and 1.
    gradient.setColorAt(m_middleStop, ColorMath::withOpacity(m_color, m_middleOpacity));
    gradient.setColorAt(1, ColorMath::withOpacity(m_color, 0));
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(gradient);
    painter->drawEllipse(centre, radius, radius);
}

#include "moc_radial_glow.cpp"
