#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A progress ring, painted: a full track and, from twelve o'clock
// clockwise, the arc of the value, both of one stroke width inside the item.
class PreviewRing : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // From 0 to 1; outside that range it is clamped.
    Q_PROPERTY(qreal value MEMBER m_value WRITE setValue NOTIFY ringChanged)
    Q_PROPERTY(qreal strokeWidth MEMBER m_strokeWidth WRITE setStrokeWidth NOTIFY ringChanged)
    Q_PROPERTY(QColor color MEMBER m_color WRITE setColor NOTIFY ringChanged)
    Q_PROPERTY(QColor trackColor MEMBER m_trackColor WRITE setTrackColor NOTIFY ringChanged)
    Q_PROPERTY(bool roundCaps MEMBER m_roundCaps WRITE setRoundCaps NOTIFY ringChanged)

public:
    explicit PreviewRing(QQuickItem *parent = nullptr);

    void setValue(qreal value);
    void setStrokeWidth(qreal width);
    void setColor(const QColor &color);
    void setTrackColor(const QColor &color);
    void setRoundCaps(bool round);

    void paint(QPainter *painter) override;

signals:
    void ringChanged();

private:
    template <typename T>
    void set(T &field, const T &value);

    qreal m_value = 0;
    qreal m_strokeWidth = 4;
    QColor m_color = Qt::white;
    QColor m_trackColor = Qt::transparent;
    bool m_roundCaps = false;
};
