#pragma once

#include <QColor>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QRectF>

// What the offline mark draws for one animation value, in item coordinates.
struct OfflineWifiGeometry {
    enum class Tone { Primary, Accent };

    // The upper half of an ellipse, from its left end over its top to its right end.
    struct Arc {
        QRectF ellipse;
        Tone tone;
        qreal opacity;
    };
    struct Dot {
        QPointF centre;
        qreal radius;
        // Of the primary colour.
        qreal opacity;
    };

    QList<Arc> arcs;
    QPointF ringCentre;
    qreal ringRadius = 0;
    // The drawn part of each stroke of the cross: none, one or two.
    QList<QLineF> crossStrokes;
    QList<Dot> dots;

    static OfflineWifiGeometry at(const QSizeF &area, qreal progress);
};

// The offline mark: stacked arcs that light up one by one, a ring, a red
// cross that draws itself, and orbiting dots. Driven by progress (0 to 1).
class OfflineWifiPainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor primaryColor READ primaryColor WRITE setPrimaryColor NOTIFY primaryColorChanged)
    Q_PROPERTY(QColor accentColor READ accentColor WRITE setAccentColor NOTIFY accentColorChanged)
    Q_PROPERTY(qreal progress READ progress WRITE setProgress NOTIFY progressChanged)

public:
    static constexpr QRgb kCrossColor = 0xFFC62828;

    explicit OfflineWifiPainter(QQuickItem *parent = nullptr);

    QColor primaryColor() const { return m_primary; }
    void setPrimaryColor(const QColor &color);
    QColor accentColor() const { return m_accent; }
    void setAccentColor(const QColor &color);
    qreal progress() const { return m_progress; }
    void setProgress(qreal progress);

    void paint(QPainter *painter) override;

signals:
    void primaryColorChanged();
    void accentColorChanged();
    void progressChanged();

private:
    QColor m_primary;
    QColor m_accent;
    qreal m_progress = 0;
};
