#include "blurred_shadow.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

#include <cmath>

#include "utils/gaussian_blur.h"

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

void BlurredShadow::paint(QPainter *painter)
{
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
    if (pixels.isEmpty())
        return;
    if (m_image.size() != pixels) {
        m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_image.fill(Qt::transparent);
        QPainter shape(&m_image);
        shape.setRenderHint(QPainter::Antialiasing);
        shape.scale(ratio, ratio);
        const QRectF box = QRectF(m_margin, m_margin + m_offsetY, width() - 2 * m_margin, height() - 2 * m_margin)
                               .adjusted(-m_spread, -m_spread, m_spread, m_spread);
        QPainterPath path;
        const double corner = std::max(0.0, m_radius + m_spread);
        path.addRoundedRect(box, corner, corner);
        shape.fillPath(path, m_color);
        shape.end();
        // A blur distance b reads as a Gaussian of sigma b / sqrt(3) + 0.5.
        GaussianBlur::blur(m_image, (m_blur * 0.57735 + 0.5) * ratio);
        // Like a box shadow, it shows only outside the box: a translucent
        // card over it stays clean.
        QPainter knockout(&m_image);
        knockout.setRenderHint(QPainter::Antialiasing);
        knockout.scale(ratio, ratio);
        knockout.setCompositionMode(QPainter::CompositionMode_Clear);
        QPainterPath boxPath;
        boxPath.addRoundedRect(QRectF(m_margin, m_margin, width() - 2 * m_margin, height() - 2 * m_margin), m_radius,
                               m_radius);
        knockout.fillPath(boxPath, Qt::black);
    }
    painter->drawImage(QRectF(0, 0, width(), height()), m_image);
}

#include "moc_blurred_shadow.cpp"
