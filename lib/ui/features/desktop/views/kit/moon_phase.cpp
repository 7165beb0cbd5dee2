#include "moon_phase.h"

#include <QPainter>

#include <cmath>
#include <numbers>

#include "ui/core/color_math.h"

namespace MoonGeometry {

double litFraction(qint64 day)
{
    return (1 - std::cos(2 * std::numbers::pi * double(day) / kSynodicMonthDays)) / 2;
}

bool isWaxing(qint64 day) { return day < 16; }

QPainterPath litPath(qint64 day, double r)
{
    const double k = litFraction(day);
    const bool waxing = isWaxing(day);
    const double w = std::abs((2 * k - 1) * r);
    const QPointF c(r, r);
    // Qt's arcs run counter-clockwise from three o'clock in degrees, so a
    // clockwise sweep on screen is negative.
    QPainterPath path;
    path.moveTo(c.x(), 0);
    // The limb: the right half while waxing, the left half while waning,
    // from the top to the bottom.
    path.arcTo(QRectF(0, 0, 2 * r, 2 * r), 90, waxing ? -180 : 180);
    // The terminator: half of an ellipse of half-width w, back from the
    // bottom to the top, bulging toward the limb for a crescent and away from
    // it for a gibbous moon.
    const double s = waxing ? 1 : -1;
    const double sweep = s * (k >= 0.5 ? 180 : -180);
    path.arcTo(QRectF(c.x() - w, 0, 2 * w, 2 * r), -90, -sweep);
    path.closeSubpath();
    return path;
}

} // namespace MoonGeometry

void MoonPainter::paint(QPainter &painter, QSizeF size) const
{
    const double r = size.width() / 2;
    if (!(r > 0))
        return;
    const QPointF c(r, r);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadowColor);
    painter.drawEllipse(c, r, r);
    painter.setBrush(litColor);
    painter.drawPath(MoonGeometry::litPath(day, r));
    painter.setBrush(Qt::NoBrush);
    QPen ring(ColorMath::lerp(shadowColor, Qt::black, 0.12));
    ring.setWidthF(1);
    ring.setCosmetic(true);
    painter.setPen(ring);
    painter.drawEllipse(c, r - 0.5, r - 0.5);
    painter.restore();
}

bool MoonPainter::shouldRepaint(const MoonPainter &old) const
{
    return day != old.day || shadowColor != old.shadowColor || litColor != old.litColor;
}

QColor MoonPainter::shadowFor(bool dark) { return QColor::fromRgba(dark ? 0xFF1A2520 : 0xFFE6E1D5); }

QColor MoonPainter::litFor(bool dark) { return QColor::fromRgba(dark ? 0xFFEFE6CF : 0xFFD2B677); }

MoonPhaseItem::MoonPhaseItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    m_painter.shadowColor = MoonPainter::shadowFor(false);
    m_painter.litColor = MoonPainter::litFor(false);
    setImplicitSize(m_diameter, m_diameter);
}

void MoonPhaseItem::apply(const MoonPainter &next)
{
    const bool repaint = next.shouldRepaint(m_painter);
    m_painter = next;
    emit changed();
    if (repaint)
        update();
}

void MoonPhaseItem::setDay(int day)
{
    if (day == m_painter.day)
        return;
    MoonPainter next = m_painter;
    next.day = day;
    apply(next);
}

void MoonPhaseItem::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    m_dark = dark;
    MoonPainter next = m_painter;
    next.shadowColor = MoonPainter::shadowFor(dark);
    next.litColor = MoonPainter::litFor(dark);
    apply(next);
}

void MoonPhaseItem::setDiameter(qreal diameter)
{
    if (diameter == m_diameter)
        return;
    m_diameter = diameter;
    setImplicitSize(diameter, diameter);
    emit changed();
}

void MoonPhaseItem::paint(QPainter *painter)
{
    m_painter.paint(*painter, QSizeF(std::min(width(), height()), std::min(width(), height())));
}

#include "moc_moon_phase.cpp"
