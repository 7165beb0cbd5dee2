#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include "ui/core/sky/sky_drawing.h"
#include "ui/core/sky/sky_layer_painter.h"
#include "ui/core/sky/sky_scene.h"
#include "ui/features/home/view_models/home_sky_state.h"

// The phone home's sky: a scene per sky state, how scenes blend and soften,
// and the Arabic names keyed by the same prayer periods. Drawing is the plain
// sky's (SkyLayerGeometry, SkyPainter).
namespace HomeSky {

const SkyScene &scene(HomeSkyState state);
// Colours and numbers mixed linearly; the night flag is the target's from
// t = 0.5 on. Name and orb alignment are the target's.
SkyScene lerp(const SkyScene &a, const SkyScene &b, double t);
SkyScene copyWith(const SkyScene &scene, double orbProgress);
// The rest-period palette: the gradient 35 % toward mauve, the orb 50 %
// toward a pale lilac, stars at 70 %.
SkyScene soften(const SkyScene &scene);
// The calm variant's three colours at 0, 0.6 and 1: the scene's second colour
// 72 % toward the background, its fourth 85 % toward it, the background.
QList<QColor> calmColors(const SkyScene &scene, const QColor &background);
const QList<double> &calmStops();

inline QPointF arcPoint(QSizeF size, double t) { return SkyLayerGeometry::arcPoint(size, t); }
inline QList<SkyStar> stars(const SkyScene &scene, QSizeF size) { return SkyLayerGeometry::stars(scene, size); }
// The orb's discs at its place on the arc, outermost first, with the blur
// of each (0 for the solid ones); at night the crescent's cut comes last.
struct OrbDisc {
    SkyDisc disc;
    double sigma = 0;
};
QList<OrbDisc> orbDiscs(const SkyScene &scene, QSizeF size);
bool shouldRepaint(const SkyScene &old, const SkyScene &current);

// The large watermark word of a sky state.
QString arabicName(HomeSkyState state);
// The Arabic of a display name ("Fajr", "Sunrise", "Jummah", …); empty for
// any other name.
QString arabicName(const QString &displayName);

} // namespace HomeSky

// Which scenes a sky is moving between. A change of state starts from the
// constant scene of the state before; the first state starts from Dhuhr's.
// The view runs t from 0 to 1 after every change (and once when first shown).
class HomeSkyTransition {
public:
    // True when the state changed, so the view restarts t.
    bool setState(HomeSkyState state);
    HomeSkyState state() const { return m_state; }
    const SkyScene &from() const { return m_from; }
    SkyScene at(double t) const { return HomeSky::lerp(m_from, HomeSky::scene(m_state), t); }

private:
    HomeSkyState m_state = HomeSkyState::dhuhr;
    SkyScene m_from = HomeSky::scene(HomeSkyState::dhuhr);
};
