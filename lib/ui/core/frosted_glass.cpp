#include "ui/core/frosted_glass.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

#include "ui/core/picture_node.h"
#include "utils/gaussian_blur.h"

FrostedGlass::FrostedGlass(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    m_drawAhead.ask();
}

void FrostedGlass::setRadius(double radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    emit changed();
    refresh();
}

void FrostedGlass::setSigma(double sigma)
{
    if (sigma == m_sigma)
        return;
    m_sigma = sigma;
    emit changed();
    refresh();
}

void FrostedGlass::setFill(const QColor &fill)
{
    if (fill == m_fill)
        return;
    m_fill = fill;
    emit changed();
    refresh();
}

void FrostedGlass::setBorder(const QColor &border)
{
    if (border == m_border)
        return;
    m_border = border;
    emit changed();
    refresh();
}

void FrostedGlass::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange)
        followFrames();
    if (change == ItemDevicePixelRatioHasChanged)
        refresh();
}

void FrostedGlass::followFrames()
{
    disconnect(m_frames);
    // The glass shows what lies under it, so a move of the item or of any
    // item above it (texts growing beside it) must repaint it; the window
    // says before each frame, when the layout has settled.
    if (QQuickWindow *w = window())
        m_frames = connect(w, &QQuickWindow::afterAnimating, this, &FrostedGlass::checkPlacement);
}

void FrostedGlass::refresh()
{
    update();
    m_drawAhead.ask();
}

void FrostedGlass::checkPlacement()
{
    // The layout of the frame about to be synced has settled: a blur for a
    // glass that moved is begun now, while the rest of the frame is synced.
    if (skyItem() && areaOnSky() != m_area)
        prepare();
}

void FrostedGlass::prepare()
{
    const Glass next = glass();
    if (next.pixels.isEmpty())
        return;
    if (!m_glass.has(next)) {
        m_glass.prepare(next);
        update();
    }
}

QRect FrostedGlass::areaOnSky()
{
    QQuickItem *sky = skyItem();
    if (!sky)
        return {};
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QRectF logical = mapRectToItem(sky, QRectF(0, 0, width(), height()));
    return QRectF(logical.topLeft() * ratio, logical.size() * ratio).toAlignedRect();
}

QRect FrostedGlass::neededFor(const QRect &area, double sigmaPixels, const QSize &sky)
{
    // Three sigmas of sky around the area feed its edges.
    const int margin = int(std::ceil(3 * std::max(sigmaPixels, 0.0)));
    return area.adjusted(-margin, -margin, margin, margin).intersected(QRect(QPoint(0, 0), sky));
}

QImage FrostedGlass::blurredCrop(const QImage &picture, const QRect &area, double sigmaPixels)
{
    if (picture.isNull() || area.isEmpty())
        return {};
    const QRect source = neededFor(area, sigmaPixels, picture.size());
    if (source.isEmpty())
        return {};
    // A glass's blur keeps no detail finer than a few pixels: the sky is
    // shrunk by whole blocks (past the picture's edge it counts as clear),
    // blurred small, and only the area is grown back, linearly between the
    // blocks' centres. The sky's margin keeps the area clear of the crop's
    // edges. Frost may be shrunk a step sooner than a bare blur (three of
    // the small picture's pixels to a sigma, not four): what that changes,
    // a few levels, lies under the glass's fill.
    const int factor = GaussianBlur::shrinkFactor(sigmaPixels * 4 / 3);
    const QSize small = GaussianBlur::shrunkSize(source.size(), factor);
    QImage blurred = picture.copy(QRect(source.topLeft(), small * factor));
    if (factor > 1)
        blurred = blurred.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    GaussianBlur::blur(blurred, GaussianBlur::sigmaWhenShrunk(sigmaPixels, factor));
    QImage result(area.size(), QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(source.topLeft() - area.topLeft(), QSizeF(small * factor)), blurred);
    return result;
}

FrostedGlass::Inputs FrostedGlass::inputs()
{
    QQuickItem *sky = skyItem();
    const QRect area = areaOnSky();
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize skyPixels(int(std::ceil(sky->width() * ratio)), int(std::ceil(sky->height() * ratio)));
    SkySource source = skySource(neededFor(area, m_sigma * ratio, skyPixels));
    return {source.key, area, m_sigma * ratio, std::move(source.picture)};
}

FrostedGlass::Glass FrostedGlass::glass()
{
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // The sizes a painted item of this size is drawn at.
    const QSize size(qRound(width()), qRound(height()));
    Glass next{{}, {}, QSizeF(width(), height()), size, size * ratio, m_radius, m_fill, m_border};
    if (skyItem()) {
        next.blur = inputs();
        m_area = next.blur.area;
        next.blurred = m_blurred.future(next.blur);
    }
    return next;
}

QImage FrostedGlass::draw(const Glass &glass)
{
    QImage image(glass.pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(qreal(glass.pixels.width()) / glass.size.width(), qreal(glass.pixels.height()) / glass.size.height());
    const QRectF box(QPointF(0, 0), glass.box);
    const double corner = std::min({glass.radius, box.width() / 2, box.height() / 2});
    QPainterPath shape;
    shape.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), corner, corner);
    if (glass.blurred.isValid()) {
        const QImage blurred = glass.blurred.result();
        if (!blurred.isNull()) {
            painter.save();
            painter.setClipPath(shape);
            painter.drawImage(box, blurred);
            painter.restore();
        }
    }
    painter.fillPath(shape, glass.fill);
    painter.setPen(QPen(glass.border, 1));
    painter.drawPath(shape);
    return image;
}

QSGNode *FrostedGlass::updatePaintNode(QSGNode *node, UpdatePaintNodeData *)
{
    const Glass now = glass();
    const QImage &image = now.pixels.isEmpty() ? QImage() : m_glass.picture(now);
    QSGNode *shown = pictureNode(*this, node, image, QRectF(image.rect()), QSizeF(now.size), m_shown);
    showOpaqueCore(*this, shown, image, m_coreShown);
    return shown;
}

#include "moc_frosted_glass.cpp"
