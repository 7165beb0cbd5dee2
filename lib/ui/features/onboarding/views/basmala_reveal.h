#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QUrl>

#include <memory>
#include <QtQml/qqmlregistration.h>

class QSvgRenderer;

// Writing that fills in from right to left: the drawing in white, the part
// from the right edge to the stop at `value` (a share of the width) solid,
// the rest faint.
class BasmalaReveal : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)
    // The drawing's height for its width, once it is loaded (0 before).
    Q_PROPERTY(double aspect READ aspect NOTIFY sourceChanged)

public:
    static constexpr double kRestingOpacity = 0.14;

    explicit BasmalaReveal(QQuickItem *parent = nullptr);
    ~BasmalaReveal() override;

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    double value() const { return m_value; }
    void setValue(double value);
    double aspect() const;

    // The drawing at that size, white, revealed up to value.
    static QImage render(QSvgRenderer &svg, QSize size, double value);
    void paint(QPainter *painter) override;

signals:
    void sourceChanged();
    void valueChanged();

private:
    QUrl m_source;
    double m_value = 0;
    std::unique_ptr<QSvgRenderer> m_svg;
    QImage m_white; // the drawing in white at the item's pixel size
};
