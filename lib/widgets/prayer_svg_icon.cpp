/*
 * Parses the markup once when it is set, then on each paint renders it into an off-screen image,
 * tints that image and draws it centred in the item. The tint needs the separate image, because
 * source-in on the target painter would also affect what is already drawn there.
 */
#include "widgets/prayer_svg_icon.h"

#include <QPainter>

#include <algorithm>

PrayerSvgIcon::PrayerSvgIcon(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setImplicitSize(m_size, m_size);
}

void PrayerSvgIcon::setSvg(const QString &svg)
{
    if (svg == m_svg)
        return;
    m_svg = svg;
    m_renderer.load(svg.toUtf8());
    emit svgChanged();
    update();
}

void PrayerSvgIcon::setIconSize(qreal size)
{
    if (size == m_size)
        return;
    m_size = size;
    setImplicitSize(size, size);
    emit sizeChanged();
    update();
}

void PrayerSvgIcon::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

// Takes the smaller of the two ratios so that neither side overflows. Content of 24 by 12 in a 20
// by 20 box scales by 0.833 to 20 by 10 and lands at (0, 5).
QRectF PrayerSvgIcon::fitRect(const QSizeF &content, const QSizeF &box)
{
    // An empty size would divide by zero below.
    if (content.isEmpty())
        return {};
    const qreal scale = std::min(box.width() / content.width(), box.height() / content.height());
    const QSizeF fitted = content * scale;
    return QRectF(QPointF((box.width() - fitted.width()) / 2, (box.height() - fitted.height()) / 2), fitted);
}

QImage PrayerSvgIcon::render(QSvgRenderer &renderer, const QSize &box, const QColor &color)
{
    QImage image(box, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Markup that failed to load gives a fully transparent image of the requested size.
    if (!renderer.isValid())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, fitRect(renderer.viewBoxF().size(), box));
    // Source-in keeps each pixel's coverage and replaces its colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    return image;
}

void PrayerSvgIcon::paint(QPainter *painter)
{
    // The pictogram sits in a size-by-size box centred in the item.
    const QRectF box(QPointF((width() - m_size) / 2, (height() - m_size) / 2), QSizeF(m_size, m_size));
    // Rendering in device pixels keeps edges sharp: size 20 at ratio 2 makes a 40 by 40 image, and
    // setting the ratio on it brings it back to 20 units when drawn.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QSize pixels = (box.size() * ratio).toSize();
    if (pixels.isEmpty())
        return;
    QImage image = render(m_renderer, pixels, m_color);
    image.setDevicePixelRatio(ratio);
    painter->drawImage(box.topLeft(), image);
}

#include "moc_prayer_svg_icon.cpp"
