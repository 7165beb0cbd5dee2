#pragma once

#include <QPointF>
#include <QQuickPaintedItem>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

// The midday sky behind the iOS prayer widget samples: a blue gradient, a
// soft sun and a darkening shade for the text over it. Every instance draws
// the same picture for its size, so nothing about it ever asks for a repaint.
class DhuhrSkyItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT

public:
    static constexpr qreal kCornerRadius = 26;

    explicit DhuhrSkyItem(QQuickItem *parent = nullptr);

    // Where the sun stands in a sky of that size.
    static QPointF sunCentre(QSizeF size);
    void paint(QPainter *painter) override;
};
