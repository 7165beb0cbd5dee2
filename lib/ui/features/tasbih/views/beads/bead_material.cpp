/*
 * Draws a bead from gradients and blurred shapes and keeps finished pictures for reuse. paint()
 * picks the material, then lays down the shadow, that material's body and the gloss, in this order
 * because each covers part of the one before. drawSprite() asks sprite() for a full-opacity
 * picture, then scales and fades it; sprite() calls paint() only when its cache has no match. The
 * cache is shared by all callers and sits behind a mutex. Lengths inside a bead are fractions of
 * its radius, so its proportions hold at every size.
 */
#include "ui/features/tasbih/views/beads/bead_material.h"

#include <QConicalGradient>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "ui/core/color_math.h"
#include "utils/gaussian_blur.h"

namespace BeadMaterial {

namespace {

enum class Material { Gem, Amber, Pearl, Onyx };

Material materialOf(const QString &beadType)
{
    if (beadType == QLatin1String("amber"))
        return Material::Amber;
    if (beadType == QLatin1String("pearl"))
        return Material::Pearl;
    if (beadType == QLatin1String("onyx"))
        return Material::Onyx;
    // "solid" has no test of its own: it ends up here with the unknown names.
    return Material::Gem;
}

// Every colour of a bead goes through this, so a fading bead fades as a whole.
using Alpha = std::function<int(int)>;

// Replaces the colour's alpha instead of multiplying it, so a translucent input still comes out at
// exactly the given alpha.
QColor tinted(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

// A radial gradient over the bead's square: its centre as an alignment in the
// square (-1 to 1 on each axis), its radius as a share of the square's side.
QRadialGradient radial(QPointF c, qreal r, qreal alignX, qreal alignY, qreal share)
{
    // With r = 10, an alignment of -0.38 moves the centre 3.8 to the left, and a share of 1.05
    // gives a gradient radius of 21.
    return QRadialGradient(QPointF(c.x() + alignX * r, c.y() + alignY * r), share * 2 * r);
}

// Pixels per logical unit: the device pixel ratio times the length of the transform's x axis,
// which a rotation leaves unchanged. A ratio of 2 under a zoom of 1.5 gives 3. The floor keeps the
// result above zero when the transform collapses.
qreal deviceScale(const QPainter &painter)
{
    const QTransform &t = painter.worldTransform();
    const qreal device = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    return device * std::max<qreal>(std::hypot(t.m11(), t.m12()), 1e-6);
}

// A soft shape: drawn on a layer of its own, blurred there and laid down.
void drawBlurred(QPainter &painter, QRectF bounds, qreal sigma, const std::function<void(QPainter &)> &draw)
{
    // Three sigma on each side hold nearly all of a Gaussian's spread; a tighter layer would cut
    // the blur off at a visible edge.
    const qreal margin = 3 * sigma;
    const QRectF area = bounds.adjusted(-margin, -margin, margin, margin);
    const qreal scale = deviceScale(painter);
    const QSize pixels(int(std::ceil(area.width() * scale)), int(std::ceil(area.height() * scale)));
    if (pixels.isEmpty())
        return;
    QImage layer(pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage starts with uninitialised pixels, which would show round the shape.
    layer.fill(Qt::transparent);
    layer.setDevicePixelRatio(scale);
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        // With the layer's pixel ratio set and its origin moved here, draw can use the caller's
        // coordinates unchanged.
        p.translate(-area.topLeft());
        draw(p);
    }
    // The layer's painter has ended with its block, so the pixels are free to change. Sigma is
    // converted from logical units to pixels: 2 at a scale of 3 becomes 6.
    GaussianBlur::blur(layer, sigma * scale);
    painter.drawImage(area.topLeft(), layer);
}

void fillCircle(QPainter &painter, QPointF centre, qreal radius, const QBrush &brush)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.drawEllipse(centre, radius, radius);
}

void paintGemBody(QPainter &p, QPointF c, const BeadLook &look, const Alpha &a, qreal r)
{
    const QColor dark = ColorMath::lerp(look.secondary, QColor(Qt::black), 0.5);
    QRadialGradient body = radial(c, r, -0.38, -0.44, 1.05);
    body.setColorAt(0, tinted(look.highlight, a(255)));
    body.setColorAt(0.4, tinted(look.primary, a(255)));
    body.setColorAt(0.78, tinted(look.secondary, a(255)));
    body.setColorAt(1, tinted(dark, a(255)));
    fillCircle(p, c, r, body);

    // Centred 0.5 r to the lower right with a radius of 2 r and clear up to 0.72 of it, this
    // gradient tints only points more than 1.44 r from its centre, which lie at the bead's
    // upper-left edge.
    QRadialGradient rim = radial(c, r, 0.3, 0.4, 1.0);
    rim.setColorAt(0.72, Qt::transparent);
    rim.setColorAt(1, tinted(dark, a(120)));
    fillCircle(p, c, r, rim);
}

void paintOnyxBody(QPainter &p, QPointF c, const BeadLook &look, const Alpha &a, qreal r)
{
    QRadialGradient body = radial(c, r, -0.38, -0.44, 1.05);
    body.setColorAt(0, tinted(look.highlight, a(255)));
    body.setColorAt(0.38, tinted(look.primary, a(255)));
    body.setColorAt(1, tinted(look.secondary, a(255)));
    fillCircle(p, c, r, body);

    const int gold = a(230);
    // The last colour repeats the first, so the sweep closes without a seam; the five colours lie
    // a quarter turn apart.
    const QConicalGradient inlay =
        clockwiseSweep(c, {tinted(QColor(0xF5E08C), gold), tinted(QColor(0x9A7414), gold), tinted(QColor(0xF1D97A), gold),
                  tinted(QColor(0x7C5D0B), gold), tinted(QColor(0xF5E08C), gold)});
    // fillCircle() left the body gradient as the brush; without this reset the ellipse would be
    // filled with it again. The pen then covers a ring from 0.62 r to 0.74 r.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(inlay), 0.12 * r));
    p.drawEllipse(c, 0.68 * r, 0.68 * r);
}

void paintPearlBody(QPainter &p, QPointF c, const BeadLook &look, const Alpha &a, qreal r)
{
    QRadialGradient body = radial(c, r, -0.35, -0.4, 0.95);
    body.setColorAt(0, tinted(look.highlight, a(255)));
    body.setColorAt(0.35, tinted(look.primary, a(255)));
    body.setColorAt(0.8, tinted(look.secondary, a(255)));
    body.setColorAt(1, tinted(ColorMath::lerp(look.secondary, QColor(0x8A8A99), 0.6), a(255)));
    fillCircle(p, c, r, body);

    // The low alphas let the body show through the sheen, which again ends on its first colour to
    // avoid a seam.
    const QConicalGradient sheen =
        clockwiseSweep(c, {tinted(QColor(0xF6C7CE), a(34)), tinted(QColor(0xBFD8F5), a(34)), tinted(QColor(0xC5E8CF), a(30)),
                  tinted(QColor(0xF7EFC9), a(30)), tinted(QColor(0xF6C7CE), a(34))});
    fillCircle(p, c, r, sheen);
}

void paintAmberBody(QPainter &p, QPointF c, const BeadLook &look, const Alpha &a, qreal r)
{
    QRadialGradient body = radial(c, r, -0.15, 0.05, 0.95);
    body.setColorAt(0, tinted(look.highlight, a(255)));
    body.setColorAt(0.55, tinted(look.primary, a(255)));
    body.setColorAt(1, tinted(look.secondary, a(255)));
    fillCircle(p, c, r, body);

    // The glow goes over the body just below its centre, and its wide blur makes it read as light
    // from inside the bead.
    const QPointF glowCentre(c.x() - 0.08 * r, c.y() + 0.1 * r);
    const qreal glowRadius = 0.42 * r;
    const QColor glow = tinted(QColor(0xFFEFC9), a(110));
    drawBlurred(p, QRectF(glowCentre - QPointF(glowRadius, glowRadius), QSizeF(2 * glowRadius, 2 * glowRadius)),
                0.35 * r, [&](QPainter &layer) { fillCircle(layer, glowCentre, glowRadius, glow); });
}

constexpr qreal radiansToDegrees(qreal radians) { return radians * 180 / std::numbers::pi; }

// Lays three lights over the finished body: a blurred arc, a blurred spot and, last, a sharp
// ellipse. Pearl gets a stronger arc and ellipse, onyx a stronger spot.
void paintGloss(QPainter &p, QPointF c, Material material, const Alpha &a, qreal r)
{
    // The rim light: an arc on the lower right, from 0.35 rad clockwise over
    // 1.35 rad (QPainter's arcs turn counter-clockwise, hence the signs).
    const qreal rimRadius = 0.88 * r;
    const QRectF rimBox(c - QPointF(rimRadius, rimRadius), QSizeF(2 * rimRadius, 2 * rimRadius));
    const QColor rimColour = tinted(Qt::white, a(material == Material::Pearl ? 60 : 40));
    // Half the pen's width, 0.05 r, falls outside rimBox; the 0.24 r margin that drawBlurred()
    // adds for this sigma takes it in.
    drawBlurred(p, rimBox, 0.08 * r, [&](QPainter &layer) {
        QPen pen(rimColour, 0.1 * r);
        pen.setCapStyle(Qt::RoundCap);
        layer.setPen(pen);
        layer.setBrush(Qt::NoBrush);
        // drawArc() counts in sixteenths of a degree: 0.35 rad is 20.05 degrees, so the start is
        // -321, and the span of 1.35 rad becomes -1238.
        layer.drawArc(rimBox, int(std::lround(-radiansToDegrees(0.35) * 16)),
                      int(std::lround(-radiansToDegrees(1.35) * 16)));
    });

    const QPointF softCentre(c.x() - 0.34 * r, c.y() - 0.38 * r);
    const qreal softRadius = 0.28 * r;
    const QColor soft = tinted(Qt::white, a(material == Material::Onyx ? 70 : 55));
    drawBlurred(p, QRectF(softCentre - QPointF(softRadius, softRadius), QSizeF(2 * softRadius, 2 * softRadius)),
                0.22 * r, [&](QPainter &layer) { fillCircle(layer, softCentre, softRadius, soft); });

    p.save();
    // Moving the origin to the highlight first makes the rotation turn the ellipse about its own
    // centre, not about the painter's origin.
    p.translate(c.x() - 0.36 * r, c.y() - 0.42 * r);
    p.rotate(radiansToDegrees(-0.6));
    p.setPen(Qt::NoPen);
    p.setBrush(tinted(Qt::white, a(material == Material::Pearl ? 235 : 205)));
    p.drawEllipse(QPointF(0, 0), 0.09 * r, 0.18 * r);
    p.restore();
}

struct SpriteKey {
    int material;
    QRgb primary;
    QRgb secondary;
    QRgb highlight;
    // The radius in quarter device pixels: at a ratio of 2, radii 10 and 10.05 both round to 80
    // and share one picture.
    int quarterPixels;
    // Needed beside the size because the picture carries its ratio: radius 10 at 2 and radius 20
    // at 1 both give 80 above.
    int dprPercent;

    bool operator==(const SpriteKey &) const = default;
};

// Equal keys must hash alike, so this may mix in only fields that operator== compares.
size_t qHash(const SpriteKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.material, key.primary, key.secondary, key.highlight, key.quarterPixels,
                      key.dprPercent);
}

// A handful of styles, each at a resting and a swollen size and at a
// thumbnail size, fit with room to spare.
constexpr qsizetype kSpriteCacheSize = 48;

} // namespace

QConicalGradient clockwiseSweep(QPointF centre, const QList<QColor> &colours)
{
    // Qt's conical gradient turns counter-clockwise on the screen, so the
    // stops are mirrored.
    QConicalGradient gradient(centre, 0);
    const qsizetype last = colours.size() - 1;
    // With five colours, the second lands at 0.75 counter-clockwise, which is a quarter turn
    // clockwise. A single colour goes to 0, avoiding a division by zero, and an empty list sets no
    // stops.
    for (qsizetype i = 0; i <= last; ++i)
        gradient.setColorAt(last > 0 ? 1 - qreal(i) / last : 0, colours[i]);
    return gradient;
}

int scaledAlpha(int alpha, qreal opacity)
{
    const double scaled = alpha * opacity;
    // Tested before rounding, since lround() has no defined result for NaN or infinity; such an
    // opacity makes the part invisible.
    if (!std::isfinite(scaled))
        return 0;
    return int(std::clamp<long>(std::lround(scaled), 0, 255));
}

void paint(QPainter &painter, QPointF centre, qreal radius, const BeadLook &look, qreal opacity)
{
    // Written as a negation so that a NaN radius is refused as well.
    if (!(radius > 0))
        return;
    const Alpha a = [opacity](int alpha) { return scaledAlpha(alpha, opacity); };
    const Material material = materialOf(look.beadType);
    const qreal r = radius;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Downwards the blurred shadow ends at 0.14 + 0.96 + 3 * 0.22 = 1.76 radii, just within
    // kReach. A larger offset, radius or blur needs a larger kReach, or sprite() would crop the
    // shadow.
    const QPointF shadowCentre(centre.x() + 0.06 * r, centre.y() + 0.14 * r);
    const qreal shadowRadius = 0.96 * r;
    const QColor shadow(0, 0, 0, a(55));
    drawBlurred(painter,
                QRectF(shadowCentre - QPointF(shadowRadius, shadowRadius), QSizeF(2 * shadowRadius, 2 * shadowRadius)),
                0.22 * r, [&](QPainter &layer) { fillCircle(layer, shadowCentre, shadowRadius, shadow); });

    switch (material) {
    case Material::Amber:
        paintAmberBody(painter, centre, look, a, r);
        break;
    case Material::Pearl:
        paintPearlBody(painter, centre, look, a, r);
        break;
    case Material::Onyx:
        paintOnyxBody(painter, centre, look, a, r);
        break;
    case Material::Gem:
        paintGemBody(painter, centre, look, a, r);
        break;
    }
    paintGloss(painter, centre, material, a, r);
    painter.restore();
}

QImage sprite(const BeadLook &look, qreal radius, qreal devicePixelRatio)
{
    static QMutex mutex;
    static QHash<SpriteKey, QImage> cache;

    const SpriteKey key{int(materialOf(look.beadType)),
                        look.primary.rgb(),
                        look.secondary.rgb(),
                        look.highlight.rgb(),
                        int(std::lround(radius * devicePixelRatio * 4)),
                        int(std::lround(devicePixelRatio * 100))};
    {
        // The lock covers only the lookup and, later, the insert, so painting doesn't hold up
        // other threads. Two threads that miss together both paint, and the later insert replaces
        // an equal picture.
        QMutexLocker lock(&mutex);
        const auto found = cache.constFind(key);
        if (found != cache.constEnd())
            return *found;
    }

    const qreal side = 2 * kReach * radius;
    // Radius 10 at a ratio of 2 gives a side of 36 and 72 pixels; rounding up keeps the edge from
    // being cut.
    const int pixels = std::max(1, int(std::ceil(side * devicePixelRatio)));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(devicePixelRatio);
    {
        QPainter p(&image);
        paint(p, QPointF(side / 2, side / 2), radius, look);
    }

    QMutexLocker lock(&mutex);
    // A full cache is emptied whole. Pictures already handed out stay valid, because QImage shares
    // its pixels by reference count.
    if (cache.size() >= kSpriteCacheSize)
        cache.clear();
    cache.insert(key, image);
    return image;
}

void drawSprite(QPainter &painter, QPointF centre, qreal radius, const BeadLook &look, qreal spriteRadius,
                qreal opacity)
{
    if (!(radius > 0) || !(spriteRadius > 0) || !(opacity > 0))
        return;
    // The scale includes the painter's zoom, so an enlarged bead gets a picture with matching
    // detail.
    const QImage image = sprite(look, spriteRadius, deviceScale(painter));
    // Must use the same kReach as sprite(): the margin then scales with the picture and the bead
    // itself comes out at exactly radius.
    const qreal reach = kReach * radius;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(painter.opacity() * std::min<qreal>(opacity, 1));
    painter.drawImage(QRectF(centre.x() - reach, centre.y() - reach, 2 * reach, 2 * reach), image);
    painter.restore();
}

} // namespace BeadMaterial
