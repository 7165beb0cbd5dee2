/*
 * Paints a midday sky in layers, each over the last: the blue gradient, two blurred discs of
 * sunlight, the sharp sun, then a dark shade. Everything is derived from the item's size, and the
 * blurred discs come from a cache shared beyond this item.
 */
#include "ui/features/home_widgets/views/dhuhr_sky_item.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "ui/core/sky/blurred_disc_cache.h"

DhuhrSkyItem::DhuhrSkyItem(QQuickItem *parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

// At width 130 the sun stands at x = 73 + 2.46, about 75.46; its height is a plain share of the
// sky's.
QPointF DhuhrSkyItem::sunCentre(QSizeF size)
{
    // The sun of the 130-wide design sky, kept where it was as the sky widens.
    return {0.5615384615384615 * size.width() + 2.461538461538462, 0.535301775147929 * size.height()};
}

void DhuhrSkyItem::paint(QPainter *painter)
{
    const QRectF area(0, 0, width(), height());
    if (area.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    // The widget's own rounded corners: the sky is the only layer that reaches them.
    QPainterPath corners;
    corners.addRoundedRect(area, kCornerRadius, kCornerRadius);
    // Set before the first fill, so every layer is cut to the same corners.
    painter->setClipPath(corners);

    QLinearGradient sky(area.topLeft(), area.bottomLeft());
    sky.setColorAt(0, QColor::fromRgba(0xFF2E71C2));
    sky.setColorAt(0.45, QColor::fromRgba(0xFF4A90D9));
    sky.setColorAt(0.78, QColor::fromRgba(0xFF86BCE8));
    sky.setColorAt(1, QColor::fromRgba(0xFFC8E4F5));
    painter->fillRect(area, sky);

    const QPointF sun = sunCentre(area.size());
    const auto sunlight = [](qreal opacity) {
        QColor color = QColor::fromRgba(0xFFFFF3D6);
        color.setAlphaF(float(opacity));
        return color;
    };
    BlurredDiscCache &discs = BlurredDiscCache::shared();
    discs.draw(*painter, sun, sunlight(0.30), 34, 26);
    discs.draw(*painter, sun, sunlight(0.55), 16, 10);
    painter->setPen(Qt::NoPen);
    painter->setBrush(sunlight(1));
    painter->drawEllipse(sun, 9, 9);

    // Painted last so that it darkens the sun too. The opacities become whole alphas: 0.085 gives
    // 22, 0.187 gives 48 and 0.34 gives 87.
    QLinearGradient shade(area.topLeft(), area.bottomLeft());
    shade.setColorAt(0, QColor(0, 0, 0, qRound(0.085 * 255)));
    shade.setColorAt(0.45, QColor(0, 0, 0, qRound(0.187 * 255)));
    shade.setColorAt(1, QColor(0, 0, 0, qRound(0.34 * 255)));
    painter->fillRect(area, shade);
}

#include "moc_dhuhr_sky_item.cpp"
