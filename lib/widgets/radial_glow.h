#pragma once

#include <QColor>
#include <QQuickPaintedItem>

// A disc filled with a radial gradient of one colour, fading from the centre
// to nothing at the rim through a middle stop.
class RadialGlow : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY glowChanged)
    Q_PROPERTY(qreal centreOpacity MEMBER m_centreOpacity WRITE setCentreOpacity NOTIFY glowChanged)
    Q_PROPERTY(qreal middleOpacity MEMBER m_middleOpacity WRITE setMiddleOpacity NOTIFY glowChanged)
    Q_PROPERTY(qreal middleStop MEMBER m_middleStop WRITE setMiddleStop NOTIFY glowChanged)

public:
    explicit RadialGlow(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    void setCentreOpacity(qreal opacity);
    void setMiddleOpacity(qreal opacity);
    void setMiddleStop(qreal stop);

    void paint(QPainter *painter) override;

signals:
    void glowChanged();

private:
    void changed();

    QColor m_color = Qt::black;
    qreal m_centreOpacity = 0.1;
    qreal m_middleOpacity = 0.05;
    qreal m_middleStop = 0.7;
};
