#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QSizeF>

#include "ui/core/sky/sky_drawing.h"
#include "ui/core/sky/sky_layer_painter.h"

class QPainter;

// One moment of the onboarding's sky, from before dawn to night.
struct JourneyScene {
    // Top to bottom.
    QList<QColor> colors;
    QColor orbColor;
    double starOpacity = 0;
    // A night orb is drawn as a crescent.
    bool isNight = false;

    friend bool operator==(const JourneyScene &, const JourneyScene &) = default;
};

// The sky the onboarding walks across: progress 0 is before dawn, each
// quarter one scene further, 1 is night. Plain functions of the progress
// and the canvas, so a frame needs no state.
namespace OnboardingSkyArt {

constexpr int kStarCount = 70;
constexpr quint32 kStarSeed = 11;

// Before dawn, day, afternoon, sunset, night.
const QList<JourneyScene> &scenes();
// Colours and strengths blend linearly; the night flag is the target's
// from t = 0.5 on.
JourneyScene lerp(const JourneyScene &a, const JourneyScene &b, double t);
JourneyScene sceneAt(double progress);
const QList<double> &gradientStops();

// Seeded afresh on every call, so the field keeps its shape between frames.
QList<SkyStar> stars(const JourneyScene &scene, QSizeF size);
// The orb's centre on its arc: it rises beyond the left edge, stands
// highest mid-journey and sets beyond the right edge. Given the line where a
// screen's words begin (`wordsTop`, from the sky's top), the arc is flattened
// toward the top as far as it takes for the orb's core and glow to stay above
// that line; a negative line leaves the arc as it is.
QPointF orbCentre(QSizeF size, double progress, double wordsTop = -1);
using OrbLayer = SkyLayerGeometry::OrbLayer;
// Halo, glow and core, outermost first.
const QList<OrbLayer> &orbLayers();
// The disc in the scene's second colour that cuts a night orb's core into
// a crescent.
SkyDisc crescentCut(const JourneyScene &scene, QPointF orbCentre);

// The gradient, then the stars and the orb (kept above `wordsTop` as
// orbCentre keeps it).
void paint(QPainter &painter, const JourneyScene &scene, double progress, QSizeF size, double wordsTop = -1);

// What a frame draws over the gradient; two frames with equal marks look
// the same.
struct Frame {
    double progress = -1;
    double starOpacity = 0;
    QColor orbColor;
    double wordsTop = -1;
    friend bool operator==(const Frame &, const Frame &) = default;
};
bool shouldRepaint(const Frame &next, const Frame &last);

} // namespace OnboardingSkyArt
