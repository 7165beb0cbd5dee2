#include "sky_items.h"

#include <QPainter>
#include <QQuickWindow>

#include <cmath>

#include "ui/core/picture_node.h"
#include "utils/startup_trace.h"

namespace {

qreal pixelRatioOf(const QQuickItem *item)
{
    return item->window() ? item->window()->effectiveDevicePixelRatio() : 1.0;
}

QSize logicalSize(const QQuickItem *item)
{
    return QSize(int(std::ceil(item->width())), int(std::ceil(item->height())));
}

} // namespace

LivingSkyCanvas::LivingSkyCanvas(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    m_painter.scene = skySceneFor(QStringLiteral("Isha"));
    // The orb's place follows the size.
    connect(this, &QQuickItem::widthChanged, this, &LivingSkyCanvas::changed);
    connect(this, &QQuickItem::heightChanged, this, &LivingSkyCanvas::changed);
    connect(this, &LivingSkyCanvas::changed, this, [this]() {
        m_drawAhead.ask();
        // Until the sky is first shown, its picture is begun as soon as its
        // inputs change: a screen's last change comes while the rest of it
        // is still being made, and the first frame's frosted glass waits for
        // this picture before its blur. Later changes (a window being
        // resized) begin one picture per frame.
        if (!m_shownOnce && window() && isVisible() && width() > 0 && height() > 0)
            m_picture.future(pictureInputs());
    });
    m_drawAhead.ask();
}

void LivingSkyCanvas::setScene(const SkyScene &scene)
{
    if (scene == m_painter.scene)
        return;
    m_painter.scene = scene;
    inputChanged();
}

void LivingSkyCanvas::setReservedWidth(double width)
{
    if (width == m_painter.orbReserve)
        return;
    m_painter.orbReserve = width;
    inputChanged();
}

QVariant LivingSkyCanvas::orbAlignment() const
{
    return m_painter.orbAlignment ? QVariant(*m_painter.orbAlignment) : QVariant();
}

void LivingSkyCanvas::setOrbAlignment(const QVariant &alignment)
{
    std::optional<QPointF> value;
    if (alignment.isValid() && !alignment.isNull() && alignment.canConvert<QPointF>())
        value = alignment.toPointF();
    if (value == m_painter.orbAlignment)
        return;
    m_painter.orbAlignment = value;
    inputChanged();
}

void LivingSkyCanvas::setRadius(double radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    inputChanged();
}

QVariantList LivingSkyCanvas::keepClear() const
{
    QVariantList result;
    for (const QRectF &rect : m_painter.keepClear)
        result << rect;
    return result;
}

void LivingSkyCanvas::setKeepClear(const QVariantList &rects)
{
    QList<QRectF> value;
    for (const QVariant &rect : rects) {
        if (rect.canConvert<QRectF>())
            value << rect.toRectF();
    }
    if (value == m_painter.keepClear)
        return;
    const QPointF before = m_painter.orbCentre(sizeF());
    m_painter.keepClear = value;
    emit keepClearChanged();
    // Text moves every minute or so; the sky is painted again only when
    // that moves the orb.
    if (m_painter.orbCentre(sizeF()) != before)
        inputChanged();
}

QRectF LivingSkyCanvas::orbRect() const
{
    return LivingSkyGeometry::orbRect(m_painter.orbCentre(sizeF()), sizeF());
}

void LivingSkyCanvas::inputChanged()
{
    emit changed();
    update();
}

LivingSkyInputs LivingSkyCanvas::pictureInputs() const
{
    return LivingSkyPicture::inputs(m_painter, logicalSize(this), pixelRatioOf(this), m_radius);
}

LivingSkyCanvas::Upcoming LivingSkyCanvas::upcomingPicture()
{
    auto [serial, picture] = m_picture.keyed(pictureInputs());
    return {serial, std::move(picture)};
}

QSGNode *LivingSkyCanvas::updatePaintNode(QSGNode *node, UpdatePaintNodeData *)
{
    // Made now when the inputs changed since the last paint.
    const QImage &image = m_picture.image(pictureInputs());
    // As much of it as a painted item of this size shows: the item's size
    // rounded to whole pixels (the picture's is rounded up).
    const QSizeF size = QSizeF(qRound(width()), qRound(height())).boundedTo(image.deviceIndependentSize());
    QSGNode *shown = pictureNode(*this, node, image, QRectF(QPointF(0, 0), size * image.devicePixelRatio()), size,
                                 m_shown);
    m_shownOnce = true;
    StartupTrace::mark("sky");
    return shown;
}

SkyLayerCanvas::SkyLayerCanvas(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    m_painter.scene = skySceneFor(QStringLiteral("Isha"));
}

void SkyLayerCanvas::setScene(const SkyScene &scene)
{
    if (scene == m_painter.scene)
        return;
    m_painter.scene = scene;
    emit changed();
    update();
}

void SkyLayerCanvas::paint(QPainter *painter)
{
    const QImage &image = m_picture.image(m_painter, logicalSize(this), pixelRatioOf(this));
    if (!image.isNull())
        painter->drawImage(QPointF(0, 0), image);
}

#include "moc_sky_items.cpp"
