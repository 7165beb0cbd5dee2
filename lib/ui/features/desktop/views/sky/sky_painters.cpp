#include "sky_painters.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <functional>

#include "ui/core/color_math.h"
#include "utils/gaussian_blur.h"

using ColorMath::lerp;
using ColorMath::withOpacity;

double SeededRandom::next()
{
    // mulberry32 (Tommy Ettinger, public domain).
    m_state += 0x6D2B79F5u;
    quint32 t = m_state;
    t = (t ^ (t >> 15)) * (t | 1u);
    t ^= t + (t ^ (t >> 7)) * (t | 61u);
    t ^= t >> 14;
    return double(t) / 4294967296.0;
}

namespace {

const QColor kBlack(0xFF000000u);
const QColor kWhite(0xFFFFFFFFu);

// The stars of both skies share their brightest share and the limit below
// which a sky shows none.
constexpr double kStarThreshold = 0.01;

QColor midpoint(const QList<QColor> &colors, int a, int b)
{
    if (colors.size() <= std::max(a, b))
        return kBlack;
    return lerp(colors[a], colors[b], 0.5);
}

// How many device pixels one logical pixel covers under the painter.
qreal deviceScale(const QPainter &painter)
{
    const QTransform t = painter.deviceTransform();
    const qreal scale = std::sqrt(std::abs(t.determinant()));
    return scale > 0 ? scale : 1.0;
}

// Draws shapes through a Gaussian blur: they are painted into an offscreen
// layer three sigmas larger than their bounds, blurred there, and the layer
// is laid over the canvas. The software scene graph has no blur of its own.
void drawBlurred(QPainter &painter, const QRectF &bounds, double sigma, const std::function<void(QPainter &)> &draw)
{
    // A wide blur leaves nothing finer than a few sigmas, so the layer is
    // drawn and blurred at a resolution where sigma spans kLayerSigma pixels
    // and smoothly scaled up: the picture is the same to the eye at a small
    // part of the cost.
    constexpr double kLayerSigma = 6;
    const qreal scale = std::min(deviceScale(painter), kLayerSigma / sigma);
    const QRectF padded = bounds.adjusted(-3 * sigma, -3 * sigma, 3 * sigma, 3 * sigma);
    const QSize pixels(int(std::ceil(padded.width() * scale)), int(std::ceil(padded.height() * scale)));
    if (pixels.isEmpty())
        return;
    QImage layer(pixels, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter layerPainter(&layer);
        layerPainter.setRenderHint(QPainter::Antialiasing);
        layerPainter.scale(scale, scale);
        layerPainter.translate(-padded.topLeft());
        draw(layerPainter);
    }
    GaussianBlur::blur(layer, sigma * scale);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(padded.topLeft(), QSizeF(pixels) / scale), layer);
    painter.restore();
}

void drawStars(QPainter &painter, const QList<SkyStar> &stars)
{
    painter.setPen(Qt::NoPen);
    for (const SkyStar &star : stars) {
        painter.setBrush(withOpacity(kWhite, star.opacity));
        painter.drawEllipse(star.centre, star.radius, star.radius);
    }
}

void drawDisc(QPainter &painter, const SkyDisc &disc)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(disc.color);
    painter.drawEllipse(disc.centre, disc.radius, disc.radius);
}

QPainterPath buildSilhouette()
{
    QPainterPath body;
    body.moveTo(0, 110);
    body.lineTo(0, 96);
    body.lineTo(60, 96);
    // Small domes: half circles of radius 16 over the top (Qt's angles run
    // counter-clockwise from three o'clock, so left to right over the top is
    // 180° to 0°).
    body.arcTo(QRectF(60, 80, 32, 32), 180, -180);
    body.lineTo(100, 96);
    body.lineTo(100, 70);
    body.cubicTo(100, 34, 142, 22, 149, 10);
    body.lineTo(149, 2);
    body.lineTo(151, 2);
    body.lineTo(151, 10);
    body.cubicTo(158, 22, 200, 34, 200, 70);
    body.lineTo(200, 96);
    body.lineTo(208, 96);
    body.arcTo(QRectF(208, 80, 32, 32), 180, -180);
    body.lineTo(300, 96);
    body.lineTo(300, 110);
    body.closeSubpath();

    QPainterPath whole = body;
    for (const double x0 : {40.0, 248.0}) {
        QPainterPath minaret;
        minaret.moveTo(x0, 110);
        minaret.lineTo(x0, 40);
        minaret.lineTo(x0 + 6, 20);
        minaret.lineTo(x0 + 12, 40);
        minaret.lineTo(x0 + 12, 110);
        minaret.closeSubpath();
        QPainterPath balcony;
        balcony.addRect(QRectF(QPointF(x0 - 3, 52), QPointF(x0 + 15, 56)));
        // One outline, so the translucent fill never doubles where shapes meet.
        whole = whole.united(minaret).united(balcony);
    }
    return whole;
}

} // namespace

// ---- the living sky -------------------------------------------------------

namespace LivingSkyGeometry {

bool hasStars(const SkyScene &scene) { return scene.stars > kStarThreshold; }

bool hasClouds(const SkyScene &scene) { return scene.stars == 0; }

QList<SkyStar> stars(const SkyScene &scene, QSizeF size)
{
    QList<SkyStar> result;
    if (!hasStars(scene))
        return result;
    SeededRandom random(11);
    for (int i = 0; i < 40; ++i) {
        SkyStar star;
        // The draws keep this order, so each star keeps its place.
        star.opacity = std::clamp((random.next() * 0.55 + 0.2) * scene.stars, 0.0, 1.0);
        const double x = random.next() * size.width();
        const double y = random.next() * 0.55 * size.height();
        star.centre = QPointF(x, y);
        star.radius = random.next() * 1.1 + 0.6;
        result << star;
    }
    return result;
}

QList<QRectF> clouds(QSizeF size)
{
    const double w = size.width();
    const double h = size.height();
    return {QRectF(0.05 * w, 0.80 * h, 0.25 * w, 0.16 * h), QRectF(0.18 * w, 0.70 * h, 0.30 * w, 0.18 * h),
            QRectF(0.40 * w, 0.76 * h, 0.26 * w, 0.15 * h)};
}

QPointF orbCentre(const SkyScene &scene, QSizeF size, double reservedWidth, std::optional<QPointF> alignment)
{
    const double w = size.width();
    const double h = size.height();
    if (alignment)
        return QPointF((alignment->x() + 1) / 2 * w, (alignment->y() + 1) / 2 * h);
    const double ax = scene.orbAlignment.x();
    const double ay = scene.orbAlignment.y();
    const double x = ay > 0.3 ? w * ((ax + 1) * 0.04 + 0.56) : (w - reservedWidth) * (ax * 0.36 + 0.5);
    return QPointF(x, h * (ay * 0.5 + 0.5));
}

QPointF orbCentre(const SkyScene &scene, QSizeF size, double reservedWidth, std::optional<QPointF> alignment,
                  const QList<QRectF> &keepClear)
{
    const QPointF preferred = orbCentre(scene, size, reservedWidth, alignment);
    const double r = orbRadius(size);
    const auto clear = [&](QPointF centre) {
        const QRectF zone = orbRect(centre, size).adjusted(-kOrbClearance, -kOrbClearance, kOrbClearance, kOrbClearance);
        return std::none_of(keepClear.cbegin(), keepClear.cend(), [&zone](const QRectF &text) {
            return zone.intersects(text);
        });
    };
    if (clear(preferred))
        return preferred;

    // Nearest first over a grid of moves right and up; a step of a few
    // pixels is finer than anyone sees an orb's place.
    constexpr double kStep = 4;
    std::optional<QPointF> best;
    double bestDistance = 0;
    for (double dy = 0; preferred.y() - dy >= 0; dy += kStep) {
        if (best && dy * dy >= bestDistance)
            break;
        for (double dx = 0; preferred.x() + dx + r <= size.width(); dx += kStep) {
            const double distance = dx * dx + dy * dy;
            if (best && distance >= bestDistance)
                break;
            const QPointF centre(preferred.x() + dx, preferred.y() - dy);
            if (clear(centre)) {
                best = centre;
                bestDistance = distance;
                break;
            }
        }
    }
    if (best)
        return *best;
    double y = preferred.y();
    for (const QRectF &text : keepClear)
        y = std::min(y, text.top() - kOrbClearance - r);
    return QPointF(preferred.x(), y);
}

double orbRadius(QSizeF size) { return std::min(0.12 * size.height(), 46.0); }

QRectF orbRect(QPointF centre, QSizeF size)
{
    const double r = orbRadius(size);
    return QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
}

double glowRadius(QSizeF size) { return 4.2 * orbRadius(size); }

double glowOpacity(const SkyScene &scene) { return scene.night ? 0.22 : 0.5; }

SkyDisc crescentCut(const SkyScene &scene, QPointF orbCentre, double orbRadius)
{
    return {orbCentre + QPointF(0.42 * orbRadius, -0.28 * orbRadius), 0.86 * orbRadius, midpoint(scene.colors, 0, 1)};
}

const QPainterPath &silhouettePath()
{
    static const QPainterPath path = buildSilhouette();
    return path;
}

QColor silhouetteColor(const SkyScene &scene)
{
    const QColor top = scene.colors.isEmpty() ? kBlack : scene.colors.first();
    return withOpacity(lerp(top, kBlack, 0.45), skyHorizonIsLight(scene) ? 0.38 : 0.78);
}

double silhouetteScale(QSizeF size) { return std::min(0.34 * size.height(), 130.0) / 110.0; }

QTransform silhouetteTransform(QSizeF size)
{
    const double s = silhouetteScale(size);
    QTransform t;
    t.translate(size.width() - 300 * s - 0.025 * size.width(), size.height() - 110 * s + 1);
    t.scale(s, s);
    return t;
}

} // namespace LivingSkyGeometry

void LivingSkyPainter::paint(QPainter &painter, QSizeF size) const
{
    namespace G = LivingSkyGeometry;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    drawStars(painter, G::stars(scene, size));

    if (G::hasClouds(scene)) {
        const QList<QRectF> ovals = G::clouds(size);
        QRectF bounds;
        for (const QRectF &oval : ovals)
            bounds = bounds.united(oval);
        drawBlurred(painter, bounds, G::kCloudSigma, [&ovals](QPainter &layer) {
            layer.setPen(Qt::NoPen);
            layer.setBrush(withOpacity(kWhite, G::kCloudOpacity));
            // One path, so overlapping ovals keep one opacity.
            QPainterPath path;
            path.setFillRule(Qt::WindingFill);
            for (const QRectF &oval : ovals)
                path.addEllipse(oval);
            layer.drawPath(path);
        });
    }

    const QPointF centre = orbCentre(size);
    const double r = G::orbRadius(size);
    if (r > 0) {
        const double glow = G::glowRadius(size);
        QRadialGradient halo(centre, glow);
        halo.setColorAt(0, withOpacity(scene.orbColor, G::glowOpacity(scene)));
        halo.setColorAt(1, withOpacity(scene.orbColor, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(halo);
        painter.drawEllipse(centre, glow, glow);

        QRadialGradient disc(centre, r);
        disc.setColorAt(0.1, kWhite);
        disc.setColorAt(1.0, scene.orbColor);
        painter.setBrush(disc);
        painter.drawEllipse(centre, r, r);

        if (scene.night)
            drawDisc(painter, G::crescentCut(scene, centre, r));
    }

    painter.setTransform(G::silhouetteTransform(size), true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(G::silhouetteColor(scene));
    painter.drawPath(G::silhouettePath());
    painter.restore();
}

QPointF LivingSkyPainter::orbCentre(QSizeF size) const
{
    return LivingSkyGeometry::orbCentre(scene, size, orbReserve, orbAlignment, keepClear);
}

bool LivingSkyPainter::shouldRepaint(const LivingSkyPainter &old) const
{
    return !(scene == old.scene) || orbReserve != old.orbReserve || orbAlignment != old.orbAlignment;
}

// ---- the plain sky ----------------------------------------------------------

namespace SkyLayerGeometry {

bool hasStars(const SkyScene &scene) { return scene.stars > kStarThreshold; }

QList<SkyStar> stars(const SkyScene &scene, QSizeF size)
{
    QList<SkyStar> result;
    if (!hasStars(scene))
        return result;
    SeededRandom random(7);
    for (int i = 0; i < 46; ++i) {
        SkyStar star;
        const double x = random.next() * size.width();
        const double y = random.next() * 0.7 * size.height();
        star.centre = QPointF(x, y);
        star.radius = random.next() * 1.1 + 0.5;
        const double opacity = std::clamp((random.next() * 0.6 + 0.25) * scene.stars, 0.0, 1.0);
        // Drawn with an 8-bit alpha, rounded to nearest.
        star.opacity = std::round(opacity * 255) / 255;
        result << star;
    }
    return result;
}

QPointF orbCentre(const SkyScene &scene, QSizeF size)
{
    const double w = size.width();
    const double h = size.height();
    const double t = std::clamp(scene.arcProgress, 0.0, 1.0);
    const double u = 1 - t;
    // Quadratic curve from (−20, 0.88 h) through the control (w / 2, 0.18 h)
    // to (w + 20, 0.88 h).
    const double x = u * u * -20 + 2 * u * t * (w / 2) + t * t * (w + 20);
    const double y = u * u * 0.88 * h + 2 * u * t * 0.18 * h + t * t * 0.88 * h;
    return QPointF(x, y);
}

const QList<OrbLayer> &orbLayers()
{
    static const QList<OrbLayer> layers = {{34, 0.3, 26}, {16, 0.55, 10}, {9, 1.0, 0}};
    return layers;
}

SkyDisc crescentCut(const SkyScene &scene, QPointF orbCentre)
{
    return {orbCentre + QPointF(3.5, -2.5), 7.5, scene.colors.size() > 1 ? scene.colors[1] : kBlack};
}

} // namespace SkyLayerGeometry

void SkyPainter::paint(QPainter &painter, QSizeF size) const
{
    namespace G = SkyLayerGeometry;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    drawStars(painter, G::stars(scene, size));

    const QPointF centre = G::orbCentre(scene, size);
    for (const G::OrbLayer &layer : G::orbLayers()) {
        const QColor color = withOpacity(scene.orbColor, layer.opacity);
        const SkyDisc disc{centre, layer.radius, color};
        if (layer.sigma > 0) {
            const QRectF bounds(centre - QPointF(layer.radius, layer.radius), QSizeF(2, 2) * layer.radius);
            drawBlurred(painter, bounds, layer.sigma, [&disc](QPainter &p) { drawDisc(p, disc); });
        } else {
            drawDisc(painter, disc);
        }
    }
    if (scene.night)
        drawDisc(painter, G::crescentCut(scene, centre));
    painter.restore();
}

bool SkyPainter::shouldRepaint(const SkyPainter &old) const
{
    return scene.arcProgress != old.scene.arcProgress || scene.stars != old.scene.stars ||
           scene.orbColor != old.scene.orbColor || scene.night != old.scene.night;
}

// ---- whole pictures ---------------------------------------------------------

namespace SkyRenderer {

namespace {

QImage canvas(QSize size, qreal devicePixelRatio)
{
    const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    QImage image(QSize(int(std::ceil(size.width() * dpr)), int(std::ceil(size.height() * dpr))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

QImage livingSky(const LivingSkyPainter &painter, QSize size, qreal devicePixelRatio, double cornerRadius)
{
    if (size.isEmpty())
        return {};
    QImage image = canvas(size, devicePixelRatio);
    QPainter p(&image);
    const QRectF box(QPointF(0, 0), QSizeF(size));
    p.fillRect(box, skyGradient(painter.scene, 0, size.height()));
    painter.paint(p, QSizeF(size));
    // The corners are cleared afterwards rather than clipped, because the
    // raster engine's clip paths have hard edges.
    QPainterPath outside;
    outside.addRect(box);
    QPainterPath rounded;
    rounded.addRoundedRect(box, cornerRadius, cornerRadius);
    p.setRenderHint(QPainter::Antialiasing);
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillPath(outside.subtracted(rounded), Qt::black);
    return image;
}

QImage skyLayer(const SkyPainter &painter, QSize size, qreal devicePixelRatio)
{
    if (size.isEmpty())
        return {};
    QImage image = canvas(size, devicePixelRatio);
    QPainter p(&image);
    p.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), skyGradient(painter.scene, 0, size.height()));
    painter.paint(p, QSizeF(size));
    return image;
}

} // namespace SkyRenderer
