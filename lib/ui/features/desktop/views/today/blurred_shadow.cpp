#include "blurred_shadow.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

#include "ui/core/picture_node.h"
#include "utils/gaussian_blur.h"
#include "utils/picture_cache.h"

using ShadowLook = BlurredShadow::Look;

// Found by the look's own namespace, where the cache's table looks for it.
static size_t qHash(const ShadowLook &look, size_t seed = 0)
{
    return qHashMulti(seed, look.width, look.height, look.ratio, look.color, look.radius, look.blur, look.offsetY,
                      look.spread, look.margin);
}

namespace {

// The pictures of the shadows shown lately; a handful of looks is all a
// screen has.
PictureCache<ShadowLook> &pictures()
{
    static PictureCache<ShadowLook> cache(16);
    return cache;
}

} // namespace

BlurredShadow::BlurredShadow(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    connect(this, &QQuickItem::widthChanged, this, [this] { m_drawAhead.ask(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { m_drawAhead.ask(); });
    m_drawAhead.ask();
}

void BlurredShadow::inputChanged()
{
    emit changed();
    update();
    m_drawAhead.ask();
}

void BlurredShadow::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    inputChanged();
}

void BlurredShadow::setRadius(double radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    inputChanged();
}

void BlurredShadow::setBlur(double blur)
{
    if (blur == m_blur)
        return;
    m_blur = blur;
    inputChanged();
}

void BlurredShadow::setOffsetY(double offsetY)
{
    if (offsetY == m_offsetY)
        return;
    m_offsetY = offsetY;
    inputChanged();
}

void BlurredShadow::setSpread(double spread)
{
    if (spread == m_spread)
        return;
    m_spread = spread;
    inputChanged();
}

void BlurredShadow::setMargin(double margin)
{
    if (margin == m_margin)
        return;
    m_margin = margin;
    inputChanged();
}

void BlurredShadow::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    // Nothing is painted while hidden; shown again, it needs its picture.
    if (change == ItemVisibleHasChanged && value.boolValue) {
        update();
        m_drawAhead.ask();
    }
    if (change == ItemSceneChange && value.window && isComponentComplete())
        drawAhead();
}

void BlurredShadow::componentComplete()
{
    QQuickItem::componentComplete();
    // Made with its screen, a shadow has its size and look once complete:
    // its picture is begun now, so a worker draws it while the rest of the
    // screen is made and laid out, instead of only as the first frame is
    // synced, when its paint, among the first, would wait for it.
    drawAhead();
}

void BlurredShadow::drawAhead()
{
    if (window() && isVisible() && !pixels().isEmpty())
        m_picture.prepare(look());
}

QSize BlurredShadow::pixels() const
{
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    return QSize(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
}

BlurredShadow::Look BlurredShadow::look() const
{
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    return {width(), height(), ratio, quint64(m_color.rgba64()), m_radius, m_blur, m_offsetY, m_spread, m_margin};
}

QImage BlurredShadow::draw(const Look &look)
{
    return pictures().obtain(look, [&] { return shown(look); });
}

QImage BlurredShadow::shown(const Look &look)
{
    const QImage picture = render(look);
    const QSize size(qRound(look.width), qRound(look.height));
    if (size.isEmpty())
        return {};
    // Drawn unsmoothed, to the item's exact size, as a painted item without
    // antialiasing drew it into its own.
    QImage image(size * look.ratio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(qreal(image.width()) / size.width(), qreal(image.height()) / size.height());
    painter.drawImage(QRectF(0, 0, look.width, look.height), picture);
    return image;
}

QImage BlurredShadow::render(const Look &look)
{
    const qreal ratio = look.ratio;
    const QSize pixels(int(std::ceil(look.width * ratio)), int(std::ceil(look.height * ratio)));
    const QColor color = QColor::fromRgba64(QRgba64::fromRgba64(look.color));
    // A blur distance b reads as a Gaussian of sigma b / sqrt(3) + 0.5.
    const double sigma = (look.blur * 0.57735 + 0.5) * ratio;
    // So wide a blur keeps no detail finer than a few pixels: the shape is
    // drawn and blurred at a half or a quarter of the size, a fraction of
    // the work, and grown back smoothly.
    const int factor = GaussianBlur::shrinkFactor(sigma);
    QImage image(GaussianBlur::shrunkSize(pixels, factor), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter shape(&image);
    shape.setRenderHint(QPainter::Antialiasing);
    shape.scale(ratio / factor, ratio / factor);
    const QRectF box =
        QRectF(look.margin, look.margin + look.offsetY, look.width - 2 * look.margin, look.height - 2 * look.margin)
            .adjusted(-look.spread, -look.spread, look.spread, look.spread);
    QPainterPath path;
    const double corner = std::max(0.0, look.radius + look.spread);
    path.addRoundedRect(box, corner, corner);
    shape.fillPath(path, color);
    shape.end();
    GaussianBlur::blur(image, GaussianBlur::sigmaWhenShrunk(sigma, factor));
    image = GaussianBlur::grownBack(image, factor, pixels);
    // Like a box shadow, it shows only outside the box: a translucent
    // card over it stays clean.
    QPainter knockout(&image);
    knockout.setRenderHint(QPainter::Antialiasing);
    knockout.scale(ratio, ratio);
    knockout.setCompositionMode(QPainter::CompositionMode_Clear);
    QPainterPath boxPath;
    boxPath.addRoundedRect(QRectF(look.margin, look.margin, look.width - 2 * look.margin, look.height - 2 * look.margin),
                           look.radius, look.radius);
    knockout.fillPath(boxPath, Qt::black);
    return image;
}

QSGNode *BlurredShadow::updatePaintNode(QSGNode *node, UpdatePaintNodeData *)
{
    // Nothing is shown while hidden.
    const bool shows = isVisible() && !pixels().isEmpty();
    const QImage &image = shows ? m_picture.picture(look()) : QImage();
    return pictureNode(*this, node, image, QRectF(image.rect()), QSizeF(qRound(width()), qRound(height())), m_shown);
}

#include "moc_blurred_shadow.cpp"
