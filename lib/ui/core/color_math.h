#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QSizeF>

// Colour arithmetic shared by the palettes. Luminance and contrast follow
// WCAG 2.x (relative luminance of linearised sRGB; contrast (L1 + 0.05) /
// (L2 + 0.05) with L1 the lighter).
namespace ColorMath {

// 0 for black to 1 for white; alpha is ignored.
double relativeLuminance(const QColor &color);
double contrast(const QColor &a, const QColor &b);
// Channel-wise (alpha included) linear interpolation; t = 0 gives a.
QColor lerp(const QColor &a, const QColor &b, double t);
// The colour with its alpha set to the opacity (0 to 1), on the 8-bit scale.
QColor withOpacity(const QColor &color, double opacity);
// WCAG AA for body text.
inline constexpr double kReadableContrast = 4.5;
// The colour for text on an opaque fill: white where it reaches 4.5:1, else
// a near-black ink, else black (one of the two always reaches it).
QColor textOn(const QColor &fill);
// `preferred` where it reads at 4.5:1 on the opaque fill, else textOn(fill):
// a tint keeps its hue as text wherever it can.
QColor textOrInkOn(const QColor &preferred, const QColor &fill);
// The foreground moved toward black or white (whichever the opaque
// background favours) in twenty steps until it reads at 4.5:1 on it: a
// fixed tint (a state's green or amber) keeps as much of its hue as it can.
QColor readableTint(const QColor &foreground, const QColor &background);
// `top`, at its own alpha, over the opaque `below`, channel by channel in
// sRGB as the scene graph blends: the colour the eye gets.
QColor over(const QColor &top, const QColor &below);

// Words laid on a gradient between two opaque colours, any of whose shades
// may be under a word: white where it reads on all of them, else the
// near-black ink where it does, else white over the faintest black scrim
// (behind the words) that lets it. `softText` is `text` at `softOpacity` where that
// still reads everywhere, else `text`.
struct GradientText {
    QColor text;
    QColor softText;
    QColor scrim; // transparent when none is needed
};
GradientText textAcross(const QColor &from, const QColor &to, double softOpacity);
// The same over every one of `shades`, the colours that lie under the words.
GradientText textAcross(const QList<QColor> &shades, double softOpacity);

// The shades of a top-left to bottom-right gradient box of `size` (its stops
// spread evenly: two colours meet halfway at their mix, three at the middle
// one) that lie under `rect`: both ends of the stretch it covers, every stop
// inside it and enough points between for a dark ink, whose worst shade may
// lie between two stops.
QList<QColor> diagonalShadesUnder(const QList<QColor> &stops, const QSizeF &size, const QRectF &rect);

// Hue (0 to 360), saturation, lightness and alpha (0 to 1), in doubles, so a
// colour taken apart and put back is the colour it was.
struct Hsl {
    double hue = 0;
    double saturation = 0;
    double lightness = 0;
    double alpha = 1;
};
Hsl toHsl(const QColor &color);
// Rounded to the 8-bit channels.
QColor fromHsl(const Hsl &hsl);

} // namespace ColorMath
