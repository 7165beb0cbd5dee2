#pragma once

#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

class QPainter;

// The moon of a day of the Hijri month, the month taken as 29.53 days:
// waxing (lit on the right) up to day 15, waning (lit on the left) from day
// 16, a crescent while less than half is lit and gibbous from half on.
namespace MoonGeometry {

constexpr double kSynodicMonthDays = 29.53;
// 0 at new moon to 1 at full.
double litFraction(qint64 day);
bool isWaxing(qint64 day);
// The lit part of a disc of radius r centred at (r, r).
QPainterPath litPath(qint64 day, double r);

} // namespace MoonGeometry

// Fills the disc in the shadow colour, lays the lit part over it and rings
// the disc with a hairline a little darker than the shadow.
class MoonPainter {
public:
    qint64 day = 1;
    QColor shadowColor;
    QColor litColor;

    void paint(QPainter &painter, QSizeF size) const;
    bool shouldRepaint(const MoonPainter &old) const;

    // The colours for a dark or a light surface.
    static QColor shadowFor(bool dark);
    static QColor litFor(bool dark);
};

// MoonPhase { day: 14; dark: true; size: 40 }
class MoonPhaseItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(MoonPhase)
    Q_PROPERTY(int day READ day WRITE setDay NOTIFY changed)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY changed)
    Q_PROPERTY(qreal size READ diameter WRITE setDiameter NOTIFY changed)

public:
    explicit MoonPhaseItem(QQuickItem *parent = nullptr);

    int day() const { return int(m_painter.day); }
    void setDay(int day);
    bool dark() const { return m_dark; }
    void setDark(bool dark);
    qreal diameter() const { return m_diameter; }
    void setDiameter(qreal diameter);

    void paint(QPainter *painter) override;

signals:
    void changed();

private:
    void apply(const MoonPainter &next);

    MoonPainter m_painter;
    bool m_dark = false;
    qreal m_diameter = 24;
};
