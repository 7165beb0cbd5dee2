#include "ui/features/tasbih/views/beads/bead_string_geometry.h"

#include <algorithm>
#include <cmath>

namespace BeadStringGeometry {

namespace {

// Enough chords that the measured length is within a hundredth of a pixel on
// a phone-wide string.
constexpr int kSamples = 256;

QPointF pointOnCurve(const Curve &c, qreal t)
{
    const qreal u = 1 - t;
    return u * u * c.start + 2 * u * t * c.control + t * t * c.end;
}

// A bead fades in (or out) only once it is more than a sliver visible.
constexpr qreal kFadeThreshold = 0.05;

} // namespace

Curve curve(qreal w, qreal h)
{
    return {QPointF(0.04 * w, 0.6 * h), QPointF(0.5 * w, 0.12 * h), QPointF(0.96 * w, 0.6 * h)};
}

qreal beadRadius(qreal w) { return 0.045 * w; }

ArcTable::ArcTable(const Curve &curve) : m_curve(curve)
{
    m_lengths.reserve(kSamples + 1);
    m_lengths.push_back(0);
    QPointF previous = curve.start;
    for (int i = 1; i <= kSamples; ++i) {
        const QPointF point = pointOnCurve(curve, qreal(i) / kSamples);
        const QPointF step = point - previous;
        m_lengths.push_back(m_lengths.back() + std::hypot(step.x(), step.y()));
        previous = point;
    }
}

std::optional<QPointF> ArcTable::pointAt(qreal fraction) const
{
    if (!(fraction >= 0 && fraction <= 1) || length() <= 0)
        return std::nullopt;
    const qreal distance = fraction * length();
    // The first sample at or past the distance; the point lies on the chord
    // before it, taken back to the curve through its parameter.
    const auto after = std::lower_bound(m_lengths.begin(), m_lengths.end(), distance);
    if (after == m_lengths.begin())
        return m_curve.start;
    if (after == m_lengths.end())
        return m_curve.end;
    const qsizetype i = after - m_lengths.begin();
    const qreal chord = m_lengths[i] - m_lengths[i - 1];
    const qreal within = chord > 0 ? (distance - m_lengths[i - 1]) / chord : 0;
    return pointOnCurve(m_curve, (qreal(i - 1) + within) / kSamples);
}

QList<Bead> beads(qreal w, qreal h, qreal progress, bool isAnimating)
{
    QList<Bead> out;
    if (!(w > 0 && h > 0))
        return out;
    const ArcTable table(curve(w, h));
    const qreal r = beadRadius(w);
    const auto add = [&](qreal fraction, qreal radius, qreal opacity) {
        if (const std::optional<QPointF> at = table.pointAt(fraction))
            out.append({*at, radius, opacity, fraction});
    };

    if (!isAnimating) {
        for (qreal slot : kLeftSlots)
            add(slot, r, 1);
        for (qreal slot : kRightSlots)
            add(slot, r, 1);
        return out;
    }

    const qreal p = progress;
    if (p > kFadeThreshold)
        add(kLeftSlots[0], r, p);
    for (int i = 0; i < 3; ++i)
        add(kLeftSlots[i] + (kLeftSlots[i + 1] - kLeftSlots[i]) * p, r, 1);
    for (int i = 0; i < 3; ++i)
        add(kRightSlots[i] + (kRightSlots[i + 1] - kRightSlots[i]) * p, r, 1);
    if (1 - p > kFadeThreshold)
        add(kRightSlots[3], r, 1 - p);
    // From the last left slot over the top to the first right one, swelling
    // by a quarter at the top so it reads as passing in front of the string.
    const qreal moving = kLeftSlots[3] + (kRightSlots[0] - kLeftSlots[3]) * p;
    const qreal swell = std::clamp(1 - 4 * std::abs(moving - 0.5), 0.0, 1.0);
    add(moving, r * (1 + 0.25 * swell), 1);
    return out;
}

} // namespace BeadStringGeometry
