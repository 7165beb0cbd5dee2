#include "widgets/text_shadow.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "utils/gaussian_blur.h"
#include "utils/picture_ahead.h"
#include "utils/picture_cache.h"

namespace {
// A shadow wider than this is a mistake, not a look; it would cost a picture
// of any size.
constexpr qreal kMaxBlurRadius = 64;
constexpr int kMaxPixels = 4096 * 4096;

} // namespace

// What a shadow's picture is made of.
struct TextShadow::Look {
    QString text;
    QFont font;
    quint64 color;
    qreal blurRadius, baseline;
    int alignment;
    bool wraps;
    qreal lineSpacing;
    quint64 textColor;
    QPointF textOffset;
    qreal width, height, ratio;

    bool operator==(const Look &) const = default;
};

struct TextShadow::Ahead {
    Look look;
    QFuture<QImage> shadow;
};

size_t qHash(const TextShadow::Look &look, size_t seed = 0)
{
    return qHashMulti(seed, look.text, look.font, look.color, look.blurRadius, look.baseline, look.alignment,
                      look.wraps, look.lineSpacing, look.textColor, look.textOffset.x(),
                      look.textOffset.y(), look.width, look.height, look.ratio);
}

namespace {

// The pictures of the shadows drawn lately: the same text comes back (a
// countdown's digits, a screen shown again), and its blur is the costly part.
PictureCache<TextShadow::Look> &pictures()
{
    static PictureCache<TextShadow::Look> cache(64);
    return cache;
}
// The part of a picture that has ink, its place in the picture kept as its
// offset: the scene graph then covers, and draws again when a neighbour
// changes, only the pixels the shadow darkens, not the whole margin its blur
// was given. Null when nothing is inked.
QImage inked(const QImage &picture)
{
    if (picture.isNull())
        return {};
    int top = picture.height(), bottom = -1, left = picture.width(), right = -1;
    for (int y = 0; y < picture.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            top = std::min(top, y);
            bottom = y;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    if (bottom < 0)
        return {};
    const QRect ink(QPoint(left, top), QPoint(right, bottom));
    QImage part = ink == picture.rect() ? picture : picture.copy(ink);
    part.setDevicePixelRatio(picture.devicePixelRatio());
    part.setOffset(ink.topLeft());
    return part;
}
} // namespace

TextShadow::TextShadow(QQuickItem *parent) : QQuickItem(parent) { setFlag(ItemHasContents); }

void TextShadow::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    changed();
}

void TextShadow::setFont(const QFont &font)
{
    if (font == m_font)
        return;
    m_font = font;
    changed();
}

void TextShadow::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    changed();
}

void TextShadow::setBlurRadius(qreal radius)
{
    radius = std::isfinite(radius) ? std::clamp(radius, qreal(0), kMaxBlurRadius) : 0;
    if (radius == m_blurRadius)
        return;
    const qreal before = margin();
    m_blurRadius = radius;
    changed();
    if (margin() != before)
        emit marginChanged();
}

void TextShadow::setBaseline(qreal baseline)
{
    if (baseline == m_baseline)
        return;
    m_baseline = baseline;
    changed();
}

void TextShadow::setAlignment(int alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    changed();
}

void TextShadow::setWraps(bool wraps)
{
    if (wraps == m_wraps)
        return;
    m_wraps = wraps;
    changed();
}

void TextShadow::setLineSpacing(qreal spacing)
{
    spacing = std::isfinite(spacing) ? std::max(spacing, qreal(0)) : 0;
    if (spacing == m_lineSpacing)
        return;
    m_lineSpacing = spacing;
    changed();
}

void TextShadow::setTextColor(const QColor &color)
{
    if (color == m_textColor)
        return;
    m_textColor = color;
    changed();
}

void TextShadow::setTextOffset(const QPointF &offset)
{
    if (offset == m_textOffset)
        return;
    m_textOffset = offset;
    changed();
}

void TextShadow::setShownScale(qreal scale)
{
    scale = std::isfinite(scale) && scale > 0 ? scale : 1;
    if (scale == m_shownScale)
        return;
    m_shownScale = scale;
    changed();
    emit shownScaleChanged();
}

qreal TextShadow::margin() const { return std::ceil(3 * m_blurRadius); }

void TextShadow::changed()
{
    m_cached = QImage();
    emit shadowChanged();
    update();
    m_drawAhead.ask();
}

void TextShadow::layOut(QTextLayout &layout) const
{
    const qreal box = width() - 2 * margin();
    QTextOption option;
    option.setWrapMode(m_wraps ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    const qreal spacing = m_lineSpacing > 0 ? m_lineSpacing : QFontMetricsF(m_font).lineSpacing();
    qreal baseline = margin() + m_baseline;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine(), baseline += spacing) {
        line.setLineWidth(std::max(box, qreal(0)));
        qreal x = margin();
        if (m_alignment & Qt::AlignHCenter)
            x += (box - line.naturalTextWidth()) / 2;
        else if (m_alignment & Qt::AlignRight)
            x += box - line.naturalTextWidth();
        line.setPosition(QPointF(x, baseline - line.ascent()));
    }
    layout.endLayout();
}

QImage TextShadow::render(qreal devicePixelRatio) const { return withText(renderShadow(devicePixelRatio), devicePixelRatio); }

QImage TextShadow::withText(QImage image, qreal devicePixelRatio) const
{
    if (m_textColor.alpha() == 0 || m_text.isEmpty())
        return image;
    if (image.isNull()) {
        // No shadow to lie on (the calm home's hero): the text alone.
        const QSize size = pixelSize(devicePixelRatio);
        if (size.isEmpty() || qint64(size.width()) * size.height() > kMaxPixels)
            return {};
        image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(devicePixelRatio);
        image.fill(Qt::transparent);
    }
    // As the shadow's painter, given the ratio itself.
    image.setDevicePixelRatio(1);
    drawText(image, devicePixelRatio, m_textColor, m_textOffset + QPointF(0, m_textRowShift / devicePixelRatio));
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

QImage TextShadow::renderShadow(qreal devicePixelRatio) const
{
    const QSize size = pixelSize(devicePixelRatio);
    return blurShadow(drawShadowText(devicePixelRatio), size, devicePixelRatio, m_blurRadius, m_color.rgb());
}

QImage TextShadow::drawShadowText(qreal devicePixelRatio) const
{
    const QSize size = pixelSize(devicePixelRatio);
    // A shadow of no colour has nothing to draw (the calm home's hero).
    if (size.isEmpty() || qint64(size.width()) * size.height() > kMaxPixels || m_text.isEmpty() ||
        m_color.alpha() == 0)
        return {};
    // The blur leaves no stroke of the glyphs finer than half its sigma: the
    // drawn text is shrunk by whole blocks, blurred small, a quarter of the
    // work or less, and grown back smoothly. The text itself is drawn at full
    // size, where its lines fall on the pixels they fall on in the Text.
    const int factor = shadowShrinkFactor(m_blurRadius * devicePixelRatio);
    const QSize small = GaussianBlur::shrunkSize(size, factor);
    QImage image(small * factor, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    drawText(image, devicePixelRatio, m_color, QPointF(0, 0));
    return image;
}

void TextShadow::drawText(QImage &image, qreal devicePixelRatio, const QColor &colour, QPointF at) const
{
    // A painter takes no ratio below one from its image (a picture drawn
    // shrunk): it is given the ratio itself.
    QPainter painter(&image);
    painter.scale(devicePixelRatio, devicePixelRatio);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(colour);
    QTextLayout layout(m_text, m_font);
    layOut(layout);
    layout.draw(&painter, at);
}

QImage TextShadow::blurShadow(QImage image, QSize size, qreal devicePixelRatio, qreal blurRadius, QRgb colour)
{
    if (image.isNull())
        return {};
    const double sigma = blurRadius * devicePixelRatio;
    const int factor = shadowShrinkFactor(sigma);
    const QSize small = GaussianBlur::shrunkSize(size, factor);
    if (factor > 1)
        image = image.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The text is drawn in one colour, so its alpha says everything: the
    // mask is blurred alone and the colour laid over it again.
    QImage mask = image.convertToFormat(QImage::Format_Alpha8);
    GaussianBlur::blurMask(mask, GaussianBlur::sigmaWhenShrunk(sigma, factor));
    for (int y = 0; y < small.height(); ++y) {
        const uchar *alpha = mask.constScanLine(y);
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < small.width(); ++x)
            out[x] = alpha[x] ? qPremultiply(qRgba(qRed(colour), qGreen(colour), qBlue(colour), alpha[x])) : 0;
    }
    image = GaussianBlur::grownBack(image, factor, size);
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

int TextShadow::shadowShrinkFactor(double sigma)
{
    // Twice as coarse as a shape's blur may be: what a glyph adds to a
    // shape's edge is gone at half the sigma.
    return GaussianBlur::shrinkFactor(2 * sigma);
}

void TextShadow::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        update();
        m_drawAhead.ask();
    }
}

TextShadow::Look TextShadow::lookAt(qreal windowRatio)
{
    const qreal ratio = windowRatio * m_shownScale;
    // The picture lies on the nearest whole pixel, and a Text there would
    // round its baseline from its own place: the text is drawn a row up
    // or down where the two roundings part, so it falls on the rows the
    // Text would draw it on.
    const qreal top = mapToScene(QPointF(0, 0)).y() * windowRatio;
    const qreal baseline = (margin() + m_baseline + m_textOffset.y()) * ratio;
    m_textRowShift = m_textColor.alpha() == 0 ? 0 : qRound(top + baseline) - qRound(top) - qRound(baseline);
    return Look{m_text,
                m_font,
                quint64(m_color.rgba64()),
                m_blurRadius,
                m_baseline,
                m_alignment,
                m_wraps,
                m_lineSpacing,
                quint64(m_textColor.rgba64()),
                m_textOffset + QPointF(0, m_textRowShift),
                width(),
                height(),
                ratio};
}

void TextShadow::prepare()
{
    if (!window() || !isVisible() || m_color.alpha() == 0)
        return;
    const Look look = lookAt(window()->effectiveDevicePixelRatio());
    const qreal ratio = look.ratio;
    if ((m_ahead && m_ahead->look == look) || pictures().contains(look))
        return;
    QImage drawn = drawShadowText(ratio);
    if (drawn.isNull())
        return;
    const QSize size = pixelSize(ratio);
    // After the pictures a frame shows whole (a sky) are begun: a shadow
    // the sync reaches before its blur began is blurred there, as before.
    QFuture<QImage> shadow = QtConcurrent::task([drawn = std::move(drawn), size, ratio, radius = m_blurRadius,
                                                 colour = m_color.rgb()]() {
                                 return blurShadow(drawn, size, ratio, radius, colour);
                             })
                                 .onThreadPool(*PictureAheadPool::pool())
                                 .withPriority(-1)
                                 .spawn();
    m_ahead = std::make_shared<Ahead>(Ahead{look, std::move(shadow)});
}

QSGNode *TextShadow::updatePaintNode(QSGNode *node, UpdatePaintNodeData *)
{
    const qreal windowRatio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const qreal ratio = windowRatio * m_shownScale;
    const QSize size = pixelSize(ratio);
    if (m_cached.isNull() || m_cachedSize != size) {
        const Look look = lookAt(windowRatio);
        // The blur begun for this look, else none: one begun for another
        // look is not wanted any more.
        const std::shared_ptr<Ahead> ahead = std::exchange(m_ahead, nullptr);
        m_cached = pictures().obtain(look, [&] {
            QImage picture =
                inked(ahead && ahead->look == look ? withText(ahead->shadow.result(), ratio) : render(ratio));
            // Laid out in the window's pixels, whatever ratio it was drawn
            // at: a shrunk picture shows at the size it was drawn.
            picture.setDevicePixelRatio(windowRatio);
            return picture;
        });
        if (m_cachedSize != size) {
            m_box = {};
            m_boxed.clear();
        }
        m_cachedSize = size;
    }
    if (m_cached.isNull() || !window()) {
        delete node;
        m_shownKey = 0;
        return nullptr;
    }
    auto *image = static_cast<QSGImageNode *>(node);
    if (!image) {
        image = window()->createImageNode();
        image->setOwnsTexture(true);
        m_shownKey = 0;
    }
    // The box grows to hold the ink of every picture the item has shown, so
    // a change from one to the next (a countdown's digit) covers the one
    // rectangle: the renderer clips a rectangle, not a stepped region, as it
    // draws what lies under it again.
    const QRect ink(m_cached.offset(), m_cached.size());
    if (!m_box.contains(ink)) {
        m_box = m_box.united(ink);
        m_boxed.clear();
    }
    QImage shown = m_cached;
    if (ink != m_box) {
        auto found = m_boxed.constFind(m_cached.cacheKey());
        if (found == m_boxed.cend()) {
            if (m_boxed.size() >= 16)
                m_boxed.clear();
            QImage boxed(m_box.size(), QImage::Format_ARGB32_Premultiplied);
            boxed.fill(Qt::transparent);
            const QPoint at = ink.topLeft() - m_box.topLeft();
            const QImage ready = m_cached.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            for (int y = 0; y < ready.height(); ++y)
                std::memcpy(boxed.scanLine(at.y() + y) + at.x() * 4, ready.constScanLine(y), size_t(ready.width()) * 4);
            boxed.setDevicePixelRatio(windowRatio);
            found = m_boxed.insert(m_cached.cacheKey(), boxed);
        }
        shown = *found;
    }
    // The picture is laid at its own size, a whole number of device pixels
    // from the item's corner (where its ink lay in the whole), so it is never
    // scaled.
    if (m_shownKey != shown.cacheKey()) {
        image->setTexture(window()->createTextureFromImage(shown));
        image->setSourceRect(QRectF(QPointF(0, 0), QSizeF(shown.size())));
        m_shownKey = shown.cacheKey();
    }
    image->setRect(QRectF(QPointF(m_box.topLeft()) / windowRatio, QSizeF(m_box.size()) / windowRatio));
    return image;
}

#include "moc_text_shadow.cpp"
