#include "blurred_shadow.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

#include "utils/gaussian_blur.h"
#include "utils/picture_cache.h"

namespace {

// What a shadow's picture is made of.
struct ShadowLook {
    double width, height, ratio;
    quint64 color;
    double radius, blur, offsetY, spread, margin;

    bool operator==(const ShadowLook &) const = default;
};

size_t qHash(const ShadowLook &look, size_t seed = 0)
{
    return qHashMulti(seed, look.width, look.height, look.ratio, look.color, look.radius, look.blur, look.offsetY,
                      look.spread, look.margin);
}

// The pictures of the shadows shown lately; a handful of looks is all a
// screen has.
PictureCache<ShadowLook> &pictures()
{
    static PictureCache<ShadowLook> cache(16);
    return cache;
}

} // namespace

BlurredShadow::BlurredShadow(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    connect(this, &QQuickItem::widthChanged, this, [this] { m_image = QImage(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { m_image = QImage(); });
}

void BlurredShadow::inputChanged()
{
    m_image = QImage();
    emit changed();
    update();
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
    QQuickPaintedItem::itemChange(change, value);
    // Nothing is painted while hidden; shown again, it needs its picture.
    if (change == ItemVisibleHasChanged && value.boolValue)
        update();
}

QImage BlurredShadow::render(QSize pixels, qreal ratio) const
{
    // A blur distance b reads as a Gaussian of sigma b / sqrt(3) + 0.5.
    const double sigma = (m_blur * 0.57735 + 0.5) * ratio;
    // So wide a blur keeps no detail finer than a few pixels: the shape is
    // drawn and blurred at a half or a quarter of the size, a fraction of
    // the work, and grown back smoothly.
    const int factor = GaussianBlur::shrinkFactor(sigma);
    QImage image(GaussianBlur::shrunkSize(pixels, factor), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter shape(&image);
    shape.setRenderHint(QPainter::Antialiasing);
    shape.scale(ratio / factor, ratio / factor);
    const QRectF box = QRectF(m_margin, m_margin + m_offsetY, width() - 2 * m_margin, height() - 2 * m_margin)
                           .adjusted(-m_spread, -m_spread, m_spread, m_spread);
    QPainterPath path;
    const double corner = std::max(0.0, m_radius + m_spread);
    path.addRoundedRect(box, corner, corner);
    shape.fillPath(path, m_color);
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
    boxPath.addRoundedRect(QRectF(m_margin, m_margin, width() - 2 * m_margin, height() - 2 * m_margin), m_radius,
                           m_radius);
    knockout.fillPath(boxPath, Qt::black);
    return image;
}

void BlurredShadow::paint(QPainter *painter)
{
    // The scene graph asks hidden items to paint too.
    if (!isVisible())
        return;
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
    if (pixels.isEmpty())
        return;
    if (m_image.size() != pixels) {
        const ShadowLook look{width(), height(), ratio,     quint64(m_color.rgba64()), m_radius,
                              m_blur,  m_offsetY, m_spread, m_margin};
        m_image = pictures().obtain(look, [&] { return render(pixels, ratio); });
    }
    painter->drawImage(QRectF(0, 0, width(), height()), m_image);
}

#include "moc_blurred_shadow.cpp"
