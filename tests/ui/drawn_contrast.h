#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QQuickItem>
#include <QSizeF>
#include <QVariantList>

#include <algorithm>

#include "ui/core/color_math.h"

// What the eye gets from a text item laid on an opaque fill: its colour at
// its own alpha and every opacity above it, blended over the fill.
inline QColor drawnTextColor(QQuickItem *text, const QColor &fill)
{
    QColor color = text->property("color").value<QColor>();
    double opacity = color.alphaF();
    for (QQuickItem *at = text; at; at = at->parentItem())
        opacity *= at->opacity();
    color.setAlphaF(std::clamp(opacity, 0.0, 1.0));
    return ColorMath::over(color, fill);
}

inline double drawnContrast(QQuickItem *text, const QColor &fill)
{
    return ColorMath::contrast(drawnTextColor(text, fill), fill);
}

// The shade of a top-left to bottom-right gradient box (the kit's
// DiagonalGradientBox) at a point inside it: the point's projection on the
// diagonal, between stops at 0, 0.5 and 1 (two colours meet halfway at their
// mix, three at the middle one).
inline QColor diagonalGradientAt(const QVariantList &colors, const QSizeF &size, const QPointF &at)
{
    const double length = size.width() * size.width() + size.height() * size.height();
    const double t = std::clamp((at.x() * size.width() + at.y() * size.height()) / length, 0.0, 1.0);
    const QColor first = colors.first().value<QColor>();
    const QColor last = colors.last().value<QColor>();
    const QColor middle = colors.size() % 2 == 1 ? colors.at(colors.size() / 2).value<QColor>()
                                                 : ColorMath::lerp(colors.at(colors.size() / 2 - 1).value<QColor>(),
                                                                   colors.at(colors.size() / 2).value<QColor>(), 0.5);
    return t <= 0.5 ? ColorMath::lerp(first, middle, t * 2) : ColorMath::lerp(middle, last, (t - 0.5) * 2);
}

// The lowest contrast of the words of a text item (its left-aligned content,
// or `wordsWidth` of it where given) laid on a diagonal gradient box, over
// every shade of the box under them with `between` (a field's fill, a scrim)
// laid over each shade in turn.
inline double worstContrastOnBand(QQuickItem *box, QQuickItem *text, const QList<QColor> &between = {},
                                  double wordsWidth = -1)
{
    const double width = wordsWidth >= 0 ? wordsWidth : text->property("contentWidth").toReal();
    const double height = std::max(text->property("contentHeight").toReal(), text->height());
    const QRectF words = text->mapRectToItem(box, QRectF(0, 0, std::min(width, text->width()), height));
    const QVariantList stops = box->property("colors").toList();
    double worst = 21;
    constexpr int kSteps = 32;
    for (int i = 0; i <= kSteps; ++i) {
        QColor fill = diagonalGradientAt(stops, box->size(), words.topLeft() + (words.bottomRight() - words.topLeft()) * i / kSteps);
        for (const QColor &layer : between)
            fill = ColorMath::over(layer, fill);
        worst = std::min(worst, drawnContrast(text, fill));
    }
    return worst;
}

// A scrim's colour where it is drawn, else none.
inline QColor scrimOf(QQuickItem *scrim)
{
    return scrim->isVisible() ? scrim->property("color").value<QColor>() : QColor(Qt::transparent);
}
