/*
 * Rasterises an SVG in white once per pixel size and, for each frame, fades the columns the reveal
 * hasn't reached. Setting the source loads the renderer and drops the cached raster; setting the
 * value only asks for a repaint. The static render method takes the same two steps, drawing then
 * mask, without an item or a cache.
 */
#include "ui/features/onboarding/views/basmala_reveal.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>


namespace {

// QSvgRenderer takes a file name, and Qt opens resources under a colon: "qrc:/a/b.svg" becomes
// ":/a/b.svg".
QString localPath(const QUrl &url)
{
    if (url.scheme() == QLatin1String("qrc"))
        return QLatin1Char(':') + url.path();
    return url.isLocalFile() ? url.toLocalFile() : url.toString();
}

QImage whiteDrawing(QSvgRenderer &svg, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // An empty size gives a null image, which a painter can't be opened on.
    if (size.isEmpty())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    // Keep the drawing's coverage, whatever its colours.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), Qt::white);
    return image;
}

// Applies the mask: from the right edge to the stop solid, the rest faint.
void reveal(QImage &image, double value)
{
    const int width = image.width();
    const double stop = std::clamp(value, 0.0, 1.0);
    for (int x = 0; x < width; ++x) {
        // The share of the width from the right edge to this column's centre.
        const double fromRight = (width - x - 0.5) / width;
        // With a width of 4 and a stop of 0.5 the centres lie at 0.875, 0.625, 0.375 and 0.125, so
        // the two right columns stay solid.
        if (fromRight < stop)
            continue;
        for (int y = 0; y < image.height(); ++y) {
            QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            const QRgb p = line[x];
            const auto scale = [](int c) { return int(std::lround(c * BasmalaReveal::kRestingOpacity)); };
            // The pixels are premultiplied, so colour and alpha must shrink together: opaque white
            // goes from 255 to 36 in all four channels.
            line[x] = qRgba(scale(qRed(p)), scale(qGreen(p)), scale(qBlue(p)), scale(qAlpha(p)));
        }
    }
}

} // namespace

BasmalaReveal::BasmalaReveal(QQuickItem *parent) : QQuickPaintedItem(parent) {}

BasmalaReveal::~BasmalaReveal() = default;

void BasmalaReveal::setSource(const QUrl &source)
{
    if (m_source == source)
        return;
    m_source = source;
    m_svg = std::make_unique<QSvgRenderer>(localPath(source));
    // An invalid drawing leaves no renderer, so aspect gives 0 and paint draws nothing.
    if (!m_svg->isValid())
        m_svg.reset();
    // paint compares only sizes, so without this the old drawing would stay at an unchanged size.
    m_white = QImage();
    emit sourceChanged();
    update();
}

void BasmalaReveal::setValue(double value)
{
    if (m_value == value)
        return;
    m_value = value;
    emit valueChanged();
    update();
}

double BasmalaReveal::aspect() const
{
    if (!m_svg)
        return 0;
    const QSizeF size = m_svg->viewBoxF().size();
    return size.width() > 0 ? size.height() / size.width() : 0;
}

QImage BasmalaReveal::render(QSvgRenderer &svg, QSize size, double value)
{
    QImage image = whiteDrawing(svg, size);
    reveal(image, value);
    return image;
}

void BasmalaReveal::paint(QPainter *painter)
{
    if (!m_svg)
        return;
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels = (QSizeF(width(), height()) * ratio).toSize();
    // The drawing is rasterised once per size; each frame only masks it.
    if (m_white.size() != pixels)
        m_white = whiteDrawing(*m_svg, pixels);
    // The copy shares its pixels until reveal writes to it through scanLine, which detaches it and
    // leaves m_white whole.
    QImage frame = m_white;
    reveal(frame, m_value);
    painter->drawImage(QRectF(0, 0, width(), height()), frame);
}

#include "moc_basmala_reveal.cpp"
