#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QString>
#include <QSvgRenderer>

// Draws SVG markup in one tint colour: scaled to fit a size-by-size box with
// its aspect ratio kept and centred, every drawn pixel taking the tint and
// keeping only its coverage (so a translucent tint makes the whole
// pictogram translucent).
class PrayerSvgIcon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString svg READ svg WRITE setSvg NOTIFY svgChanged)
    Q_PROPERTY(qreal size READ iconSize WRITE setIconSize NOTIFY sizeChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    static constexpr qreal kDefaultSize = 20;

    explicit PrayerSvgIcon(QQuickItem *parent = nullptr);

    QString svg() const { return m_svg; }
    void setSvg(const QString &svg);
    qreal iconSize() const { return m_size; }
    void setIconSize(qreal size);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    void paint(QPainter *painter) override;

    // Where content of that size lands in the box.
    static QRectF fitRect(const QSizeF &content, const QSizeF &box);
    // The tinted pictogram in a box of that many device pixels.
    static QImage render(QSvgRenderer &renderer, const QSize &box, const QColor &color);

signals:
    void svgChanged();
    void sizeChanged();
    void colorChanged();

private:
    QString m_svg;
    QSvgRenderer m_renderer;
    qreal m_size = kDefaultSize;
    QColor m_color = Qt::black;
};
