/*
 * Turns a progress from 0 to 1 into a painted sky. sceneAt blends two neighbouring entries of the
 * scene table, and paint layers the result: gradient, stars, orb, and on a night scene the disc
 * that cuts the crescent. The orb's place comes from the progress and the canvas, not from the
 * scene. Nothing is kept between calls but constant tables and the shared cache of blurred discs.
 */
#include "ui/features/onboarding/views/sky/onboarding_sky_art.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "ui/core/color_math.h"
#include "ui/core/sky/blurred_disc_cache.h"
#include "ui/core/sky/seeded_random.h"

namespace OnboardingSkyArt {

// Five scenes make four spans, which sceneAt has written into its numbers 4 and 3. Each scene has
// four colours, one for each gradient stop.
const QList<JourneyScene> &scenes()
{
    static const QList<JourneyScene> table = {
        {{QColor(0xFF0A0F2Eu), QColor(0xFF232A63u), QColor(0xFF6E4A86u), QColor(0xFFC97B8Bu)},
         QColor(0xFFF5C9C0u), 0.65, false},
        {{QColor(0xFF2E71C2u), QColor(0xFF4A90D9u), QColor(0xFF86BCE8u), QColor(0xFFC8E4F5u)},
         QColor(0xFFFFF3D6u), 0.0, false},
        {{QColor(0xFF2E5580u), QColor(0xFF5B7BA6u), QColor(0xFFC79A6Bu), QColor(0xFFE9B36Au)},
         QColor(0xFFFFDDA1u), 0.0, false},
        {{QColor(0xFF191547u), QColor(0xFF52356Eu), QColor(0xFFA84A4Eu), QColor(0xFFE8934Cu)},
         QColor(0xFFFF9E5Eu), 0.25, false},
        {{QColor(0xFF04060Du), QColor(0xFF0A0F26u), QColor(0xFF141C3Eu), QColor(0xFF1F2A52u)},
         QColor(0xFFE8ECF8u), 1.0, true},
    };
    return table;
}

// Walks a's colours and indexes b with the same i, so b needs at least as many. t isn't clamped
// here; sceneAt passes 0 to 1.
JourneyScene lerp(const JourneyScene &a, const JourneyScene &b, double t)
{
    JourneyScene blend;
    for (qsizetype i = 0; i < a.colors.size(); ++i)
        blend.colors.append(ColorMath::lerp(a.colors[i], b.colors[i], t));
    blend.orbColor = ColorMath::lerp(a.orbColor, b.orbColor, t);
    blend.starOpacity = a.starOpacity + (b.starOpacity - a.starOpacity) * t;
    blend.isNight = t >= 0.5 ? b.isNight : a.isNight;
    return blend;
}

JourneyScene sceneAt(double progress)
{
    const double p = std::clamp(progress, 0.0, 1.0);
    const double x = 4 * p;
    // Progress 0.6 gives x = 2.4, so scenes 2 and 3 blend at 0.4. At progress 1 the index is held
    // at 3 and t becomes 1, which yields the last scene without reading past the table.
    const int i = std::clamp(int(std::floor(x)), 0, 3);
    return lerp(scenes()[i], scenes()[i + 1], x - i);
}

const QList<double> &gradientStops()
{
    static const QList<double> stops = {0, 0.42, 0.75, 1};
    return stops;
}

QList<SkyStar> stars(const JourneyScene &scene, QSizeF size)
{
    QList<SkyStar> result;
    if (scene.starOpacity <= SkyDrawing::kStarThreshold)
        return result;
    result.reserve(kStarCount);
    SeededRandom random(kStarSeed);
    // Each star takes four numbers in a fixed order; skipping or reordering a draw would move the
    // stars after it. The scene affects only their opacity, and the factor 0.6 keeps them to the
    // upper part of the sky.
    for (int i = 0; i < kStarCount; ++i) {
        const double r1 = random.next();
        const double r2 = random.next();
        const double r3 = random.next();
        const double r4 = random.next();
        result.append({QPointF(r1 * size.width(), r2 * size.height() * 0.6), 0.5 + 1.2 * r3,
                       std::clamp((0.2 + 0.65 * r4) * scene.starOpacity, 0.0, 1.0)});
    }
    return result;
}

// Radius, opacity and blur. The order matters twice: paint draws the core last, on top, and
// orbCentre takes the glow from index 1.
const QList<OrbLayer> &orbLayers()
{
    static const QList<OrbLayer> layers = {{36, 0.3, 28}, {17, 0.55, 10}, {10, 1.0, 0}};
    return layers;
}

QPointF orbCentre(QSizeF size, double progress, double wordsTop)
{
    const double t = std::clamp(progress, 0.0, 1.0);
    const double u = 1 - t;
    const double w = size.width();
    const double h = size.height();
    double low = 0.34 * h;
    double high = 0.06 * h;
    if (wordsTop >= 0) {
        // The glow's edge (its radius and blur) is where the sun ends for the
        // eye; the faint halo beyond it may lie over words.
        const OrbLayer &glow = orbLayers().at(1);
        const double lowest = std::max(0.0, wordsTop - glow.radius - glow.sigma);
        // For a height of 800, low is 272 and high 48. With words at 200 the limit is 200 - 17 -
        // 10 = 173, so low becomes 173 and high about 30.5, keeping the arc's proportions. A zero
        // height never gets here, so the division is sound.
        if (low > lowest) {
            high *= lowest / low;
            low = lowest;
        }
    }
    // The ends lie 24 outside the canvas, more than the core's radius of 10, so the core is out of
    // view at both.
    const QPointF start(-24, low);
    const QPointF control(w / 2, high);
    const QPointF end(w + 24, low);
    // A quadratic Bézier passes below its control point: mid-journey the height is halfway between
    // low and high, 160 in an unflattened sky 800 high.
    return u * u * start + 2 * u * t * control + t * t * end;
}

SkyDisc crescentCut(const JourneyScene &scene, QPointF orbCentre)
{
    // The offset moves the disc right and up by a distance of 5, so it reaches 13.5 from the orb's
    // centre, past the core's 10, and the lit part remains at the lower left.
    return {orbCentre + QPointF(4, -3), 8.5, scene.colors.value(1, QColor(0xFF000000u))};
}

void paint(QPainter &painter, const JourneyScene &scene, double progress, QSizeF size, double wordsTop)
{
    painter.save();
    QLinearGradient gradient(QPointF(0, 0), QPointF(0, size.height()));
    for (qsizetype i = 0; i < scene.colors.size(); ++i)
        gradient.setColorAt(gradientStops().value(i, 1.0), scene.colors[i]);
    painter.fillRect(QRectF(QPointF(0, 0), size), gradient);

    painter.setRenderHint(QPainter::Antialiasing);
    SkyDrawing::drawStars(painter, stars(scene, size));
    const QPointF centre = orbCentre(size, progress, wordsTop);
    for (const OrbLayer &layer : orbLayers()) {
        const QColor color = ColorMath::withOpacity(scene.orbColor, layer.opacity);
        if (layer.sigma > 0)
            BlurredDiscCache::shared().draw(painter, centre, color, layer.radius, layer.sigma);
        else
            SkyDrawing::drawDisc(painter, {centre, layer.radius, color});
    }
    // Drawn after the core, since it works by covering it.
    if (scene.isNight)
        SkyDrawing::drawDisc(painter, crescentCut(scene, centre));
    painter.restore();
}

bool shouldRepaint(const Frame &next, const Frame &last) { return !(next == last); }

} // namespace OnboardingSkyArt
