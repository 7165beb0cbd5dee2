#pragma once

#include <QList>
#include <QPointF>

#include <optional>
#include <vector>

// Where the counter's beads hang: a string sagging upwards in an arch (one
// quadratic curve) across an area, with four beads resting on each side and,
// while a count is shown, one bead crossing over the top. Beads sit at a
// fraction of the string's arc length, so they keep even gaps however the
// area is stretched.
namespace BeadStringGeometry {

struct Curve {
    QPointF start;
    QPointF control;
    QPointF end;
};

struct Bead {
    QPointF centre;
    qreal radius = 0;
    qreal opacity = 1;
    // Of the arc length, from the left end.
    qreal fraction = 0;
};

// The string across an area w by h.
Curve curve(qreal w, qreal h);
// The radius of a resting bead: the width alone sets it.
qreal beadRadius(qreal w);

// The curve measured along its length, so points can be found by distance.
class ArcTable {
public:
    explicit ArcTable(const Curve &curve);
    qreal length() const { return m_lengths.back(); }
    // The point at that fraction of the length; none outside 0..1 (or NaN).
    std::optional<QPointF> pointAt(qreal fraction) const;

private:
    Curve m_curve;
    std::vector<qreal> m_lengths;
};

// The beads to draw, in drawing order, for the bead run's progress (0 to 1)
// while a bead moves, or the eight resting beads when none does. Empty for
// an area without width or height.
QList<Bead> beads(qreal w, qreal h, qreal progress, bool isAnimating);

// The eight resting slots: four on the left, four on the right.
inline constexpr qreal kLeftSlots[4] = {0.04, 0.11, 0.18, 0.26};
inline constexpr qreal kRightSlots[4] = {0.74, 0.82, 0.89, 0.96};

} // namespace BeadStringGeometry
