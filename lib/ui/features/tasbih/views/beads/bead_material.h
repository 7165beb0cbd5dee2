#pragma once

#include <QColor>
#include <QConicalGradient>
#include <QList>
#include <QImage>
#include <QPointF>
#include <QString>

class QPainter;

// The look of one bead style: its material by name ("solid", "amber",
// "pearl", "onyx"; any other name is solid) and its three colours. Only the
// colours' RGB counts: each part of a bead sets its own alpha.
struct BeadLook {
    QString beadType = QStringLiteral("solid");
    QColor primary;
    QColor secondary;
    QColor highlight;

    friend bool operator==(const BeadLook &, const BeadLook &) = default;
};

namespace BeadMaterial {

// An alpha of the material scaled by a bead's opacity: rounded half away from
// zero and kept within 0..255 (so 55 at 0.5 is 28).
int scaledAlpha(int alpha, qreal opacity);

// The colours spread evenly round the centre, turning clockwise on the
// screen from the right (the first at 0 rad, the next a step further down).
QConicalGradient clockwiseSweep(QPointF centre, const QList<QColor> &colours);

// Paints one whole bead (shadow, body, gloss) centred at centre. The blurred
// parts are drawn on layers at the painter's device pixel ratio.
void paint(QPainter &painter, QPointF centre, qreal radius, const BeadLook &look, qreal opacity = 1);

// How far a bead's drawing reaches from its centre, in radii: the shadow
// hangs below and spreads with its blur.
inline constexpr qreal kReach = 1.8;

// A bead drawn once at full opacity on a transparent square of side
// 2 * kReach * radius around its centre, at the device pixel ratio; the same
// request is answered from a small process-wide cache (safe to use from the
// render thread), so a frame only composes pictures.
QImage sprite(const BeadLook &look, qreal radius, qreal devicePixelRatio);

// Draws the cached sprite of the look at radius spriteRadius, scaled to
// radius, with the opacity.
void drawSprite(QPainter &painter, QPointF centre, qreal radius, const BeadLook &look, qreal spriteRadius,
                qreal opacity);

} // namespace BeadMaterial
