#include "widgets/offline_wifi_painter.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>

#include "ui/core/color_math.h"

namespace {
constexpr int kArcs = 4;
constexpr int kDots = 6;
} // namespace

OfflineWifiGeometry OfflineWifiGeometry::at(const QSizeF &area, qreal progress)
{
    const qreal w = area.width();
    const qreal h = area.height();
    const QPointF centre(w / 2, h / 2);
    OfflineWifiGeometry g;

    // The arcs light up from the top as the value rises: arc i is lit once
    // floor(4p) reaches i, so the top one always is.
    const int lit = int(std::floor(kArcs * progress));
    for (int i = 0; i < kArcs; ++i) {
        const qreal halfWidth = (i + 1) * 0.15 * w * 0.8 / 2;
        const qreal halfHeight = 0.08 * h / 2;
        const QPointF arcCentre(centre.x(), centre.y() + (i - 1.5) * 0.12 * h);
        g.arcs.append(Arc{QRectF(arcCentre.x() - halfWidth, arcCentre.y() - halfHeight, 2 * halfWidth, 2 * halfHeight),
                          i % 2 == 0 ? Tone::Primary : Tone::Accent, i <= lit ? 1.0 : 0.3});
    }

    g.ringCentre = centre;
    g.ringRadius = 0.12 * w;

    // The cross draws itself over the first half of the value: the first
    // stroke while t runs to 0.5, the second after it.
    const qreal t = std::clamp(2 * progress, 0.0, 1.0);
    const qreal s = 0.15 * w / 2;
    if (t > 0) {
        const QLineF first(centre + QPointF(-s, -s), centre + QPointF(s, s));
        g.crossStrokes.append(QLineF(first.p1(), first.pointAt(t)));
    }
    if (t > 0.5) {
        const QLineF second(centre + QPointF(s, -s), centre + QPointF(-s, s));
        g.crossStrokes.append(QLineF(second.p1(), second.pointAt((t - 0.5) * 2)));
    }

    for (int k = 0; k < kDots; ++k) {
        const qreal angle = k * 2 * M_PI / kDots + 2 * M_PI * progress;
        const qreal a = (std::sin(k + 2 * M_PI * progress) + 1) / 2;
        g.dots.append(Dot{QPointF(centre.x() + 0.25 * w * std::cos(angle), centre.y() + 0.25 * w * std::sin(angle)),
                          2 + 2 * a, 0.4 * a});
    }
    return g;
}

OfflineWifiPainter::OfflineWifiPainter(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

// A colour change alone does not repaint: the mark is redrawn on the next
// animation value, which comes every frame while it is shown.
void OfflineWifiPainter::setPrimaryColor(const QColor &color)
{
    if (color == m_primary)
        return;
    m_primary = color;
    emit primaryColorChanged();
}

void OfflineWifiPainter::setAccentColor(const QColor &color)
{
    if (color == m_accent)
        return;
    m_accent = color;
    emit accentColorChanged();
}

void OfflineWifiPainter::setProgress(qreal progress)
{
    if (progress == m_progress)
        return;
    m_progress = progress;
    emit progressChanged();
    update();
}

void OfflineWifiPainter::paint(QPainter *painter)
{
    const OfflineWifiGeometry g = OfflineWifiGeometry::at(size(), m_progress);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);

    QPen pen;
    pen.setCapStyle(Qt::RoundCap);
    pen.setWidthF(3);
    for (const auto &arc : g.arcs) {
        const QColor tone = arc.tone == OfflineWifiGeometry::Tone::Primary ? m_primary : m_accent;
        pen.setColor(ColorMath::withOpacity(tone, arc.opacity));
        painter->setPen(pen);
        // Qt's angles run counter-clockwise from three o'clock, in 1/16 degree:
        // the upper half starts at the right end.
        painter->drawArc(arc.ellipse, 0, 180 * 16);
    }

    pen.setWidthF(4);
    pen.setColor(ColorMath::withOpacity(m_primary, 0.8));
    painter->setPen(pen);
    painter->drawEllipse(g.ringCentre, g.ringRadius, g.ringRadius);

    pen.setWidthF(3);
    pen.setColor(ColorMath::withOpacity(QColor(kCrossColor), 0.8));
    painter->setPen(pen);
    for (const QLineF &stroke : g.crossStrokes)
        painter->drawLine(stroke);

    painter->setPen(Qt::NoPen);
    for (const auto &dot : g.dots) {
        painter->setBrush(ColorMath::withOpacity(m_primary, dot.opacity));
        painter->drawEllipse(dot.centre, dot.radius, dot.radius);
    }
}

#include "moc_offline_wifi_painter.cpp"
