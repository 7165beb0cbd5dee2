/*
 * Draws a track circle and over it an arc for the value. Setters that change something emit one
 * shared signal and request a repaint, and paint() works from the stored fields alone.
 */
#include "ui/features/home_widgets/views/preview_ring.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

PreviewRing::PreviewRing(QQuickItem *parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

template <typename T>
void PreviewRing::set(T &field, const T &value)
{
    if (field == value)
        return;
    field = value;
    emit ringChanged();
    update();
}

// Clamped before the comparison, so going from 1 to 1.5 counts as no change.
void PreviewRing::setValue(qreal value) { set(m_value, std::clamp(value, 0.0, 1.0)); }
void PreviewRing::setStrokeWidth(qreal width) { set(m_strokeWidth, width); }
void PreviewRing::setColor(const QColor &color) { set(m_color, color); }
void PreviewRing::setTrackColor(const QColor &color) { set(m_trackColor, color); }
void PreviewRing::setRoundCaps(bool round) { set(m_roundCaps, round); }

void PreviewRing::paint(QPainter *painter)
{
    // A pen straddles its line, so half the stroke width keeps the outer edge inside the item.
    const qreal inset = m_strokeWidth / 2;
    const QRectF circle = QRectF(0, 0, width(), height()).adjusted(inset, inset, -inset, -inset);
    if (circle.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(m_trackColor, m_strokeWidth));
    painter->drawEllipse(circle);
    if (m_value <= 0)
        return;
    // The arc starts at 90 degrees, twelve o'clock, and the minus sign turns it clockwise: 0.25
    // spans -1440, a quarter turn.
    painter->setPen(QPen(m_color, m_strokeWidth, Qt::SolidLine, m_roundCaps ? Qt::RoundCap : Qt::FlatCap));
    // Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock.
    painter->drawArc(circle, 90 * 16, -int(std::round(m_value * 360 * 16)));
}

#include "moc_preview_ring.cpp"
