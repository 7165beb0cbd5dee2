#pragma once

#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <array>

// One moment of the flowing calligraphy: how far the name is moved down, and
// the left-to-right gradient it is filled with (white, gold, white).
struct CalligraphyFrame {
    double offsetY = 0;
    std::array<double, 3> stops{};
    std::array<QColor, 3> colors{};
};

// t runs 0 to 1 over one cycle: the name rises and falls by 3 px
// (3·sin 2πt) while the gold stop sweeps across with t.
CalligraphyFrame calligraphyFrameAt(double t);

// A line of text painted as its outline filled with the flowing gradient, so
// that the software renderer draws it as the GPU one would.
class CalligraphyItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily NOTIFY textChanged)
    Q_PROPERTY(qreal pixelSize READ pixelSize WRITE setPixelSize NOTIFY textChanged)
    // The cycle's position, 0 to 1.
    Q_PROPERTY(qreal flow READ flow WRITE setFlow NOTIFY flowChanged)

public:
    explicit CalligraphyItem(QQuickItem *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QString fontFamily() const { return m_family; }
    void setFontFamily(const QString &family);
    qreal pixelSize() const { return m_pixelSize; }
    void setPixelSize(qreal size);
    qreal flow() const { return m_flow; }
    void setFlow(qreal flow);

    void paint(QPainter *painter) override;

signals:
    void textChanged();
    void flowChanged();

private:
    void relayout();

    QString m_text;
    QString m_family;
    qreal m_pixelSize = 48;
    qreal m_flow = 0;
    QPainterPath m_path;
};
