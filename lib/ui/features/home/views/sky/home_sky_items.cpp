#include "home_sky_items.h"

#include <QLinearGradient>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>

#include <algorithm>
#include <cmath>

#include "utils/startup_trace.h"

namespace {

QImage canvas(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Clipping leaves the pixels inside the part as the whole drawing has them.
void clipTo(QPainter &painter, const QRect &part)
{
    if (!part.isNull())
        painter.setClipRect(part);
}

} // namespace

HomeSkyBase::HomeSkyBase(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    connect(this, &HomeSkyBase::inputChanged, this, [this]() { sceneChanged(); });
}

void HomeSkyBase::setSkyState(int state)
{
    // Anything out of range is a night sky, as after Isha.
    const HomeSkyState value = state >= int(HomeSkyState::fajr) && state <= int(HomeSkyState::isha)
                                   ? HomeSkyState(state)
                                   : HomeSkyState::isha;
    if (!m_transition.setState(value))
        return;
    m_t = 0;
    emit inputChanged();
    emit transitionStarted();
}

void HomeSkyBase::setT(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    if (t == m_t)
        return;
    m_t = t;
    emit inputChanged();
}

void HomeSkyBase::setResting(bool resting)
{
    if (resting == m_resting)
        return;
    m_resting = resting;
    emit inputChanged();
}

QSGNode *HomeSkyBase::updatePaintNode(QSGNode *node, UpdatePaintNodeData *data)
{
    // A hidden item is still painted by the scene graph when asked to be.
    if (!isVisible()) {
        m_paintWhenShown = true;
        return node;
    }
    return shownNode(node, data);
}

void HomeSkyBase::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged && value.boolValue && m_paintWhenShown) {
        m_paintWhenShown = false;
        update();
    }
}

SkyScene HomeSkyBase::scene() const
{
    const SkyScene blended = m_transition.at(m_t);
    return m_resting ? HomeSky::soften(blended) : blended;
}

HomeSkyItem::HomeSkyItem(QQuickItem *parent) : HomeSkyBase(parent)
{
    // The glow is blurred ahead for the window's pixel ratio.
    connect(this, &QQuickItem::windowChanged, this, [this]() { sceneChanged(); });
}

void HomeSkyItem::setSunProgress(double progress)
{
    if (progress == m_sunProgress)
        return;
    m_sunProgress = progress;
    emit inputChanged();
}

void HomeSkyItem::sceneChanged()
{
    // The gradient is drawn with the stars and orb, so a change of colours
    // repaints too.
    const SkyScene next = drawnScene();
    if (window())
        SkyPainter::blurGlowAhead(next, window()->effectiveDevicePixelRatio());
    if (!m_hasPainted || next.colors != m_painted.colors || HomeSky::shouldRepaint(m_painted, next)) {
        update();
        m_drawAhead.ask();
    }
}

void HomeSkyItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    HomeSkyBase::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        m_drawAhead.ask();
}

HomeSkyItem::Picture HomeSkyItem::pictureFor(const SkyScene &scene) const
{
    return {scene, size(), window() ? window()->effectiveDevicePixelRatio() : 1.0};
}

void HomeSkyItem::prepare()
{
    // A hidden sky is drawn when it is shown.
    if (isVisible() && !size().isEmpty() && window())
        m_picture.prepare(pictureFor(drawnScene()));
}

QImage HomeSkyItem::draw(const Picture &picture)
{
    // As a painted item draws: the whole pixels that cover the item, the
    // sky painted over its own size. In device pixels, as a glass crops it.
    QImage image = canvas(QSize(int(std::ceil(picture.size.width() * picture.ratio)),
                                int(std::ceil(picture.size.height() * picture.ratio))));
    QPainter painter(&image);
    painter.scale(picture.ratio, picture.ratio);
    paintSky(painter, picture.scene, picture.size);
    return image;
}

std::pair<quint64, QFuture<QImage>> HomeSkyItem::pictureAhead()
{
    return m_picture.keyed(pictureFor(drawnScene()));
}

QSGNode *HomeSkyItem::shownNode(QSGNode *node, UpdatePaintNodeData *)
{
    if (size().isEmpty() || !window()) {
        delete node;
        m_shownKey = 0;
        return nullptr;
    }
    m_painted = drawnScene();
    const Picture inputs = pictureFor(m_painted);
    const QImage &picture = m_picture.picture(inputs);
    auto *image = static_cast<QSGImageNode *>(node);
    if (!image) {
        image = window()->createImageNode();
        image->setOwnsTexture(true);
        m_shownKey = 0;
    }
    if (m_shownKey != picture.cacheKey() || !m_hasPainted) {
        image->setTexture(window()->createTextureFromImage(picture));
        image->setSourceRect(QRectF(QPointF(0, 0), QSizeF(picture.size())));
        m_shownKey = picture.cacheKey();
        m_hasPainted = true;
        ++m_paintCount;
        StartupTrace::mark("sky");
    }
    // Laid at its own size, never scaled.
    image->setRect(QRectF(QPointF(0, 0), QSizeF(picture.size()) / inputs.ratio));
    return image;
}

void HomeSkyItem::paint(QPainter *)
{
    // Never called: the sky is drawn as a picture of its own (see shownNode),
    // never by the painted item's own canvas.
}

void HomeSkyItem::paintSky(QPainter &painter, const SkyScene &scene, QSizeF size)
{
    painter.fillRect(QRectF(QPointF(0, 0), size), skyGradient(scene, 0, size.height()));
    SkyPainter sky;
    sky.scene = scene;
    sky.paint(painter, size);
}

QImage HomeSkyItem::render(const SkyScene &scene, QSize size, const QRect &part)
{
    QImage image = canvas(size);
    QPainter painter(&image);
    clipTo(painter, part);
    paintSky(painter, scene, QSizeF(size));
    return image;
}

CalmSkyItem::CalmSkyItem(QQuickItem *parent) : HomeSkyBase(parent) {}

void CalmSkyItem::setBackgroundColor(const QColor &color)
{
    if (color == m_background)
        return;
    m_background = color;
    emit inputChanged();
}

void CalmSkyItem::paint(QPainter *painter)
{
    paintSky(*painter, scene(), m_background, QSizeF(width(), height()));
    StartupTrace::mark("sky");
}

void CalmSkyItem::paintSky(QPainter &painter, const SkyScene &scene, const QColor &background, QSizeF size)
{
    QLinearGradient gradient(0, 0, 0, size.height());
    const QList<QColor> colors = HomeSky::calmColors(scene, background);
    const QList<double> &stops = HomeSky::calmStops();
    for (qsizetype i = 0; i < colors.size(); ++i)
        gradient.setColorAt(stops[i], colors[i]);
    painter.fillRect(QRectF(QPointF(0, 0), size), gradient);
}

QImage CalmSkyItem::render(const SkyScene &scene, const QColor &background, QSize size, const QRect &part)
{
    QImage image = canvas(size);
    QPainter painter(&image);
    clipTo(painter, part);
    paintSky(painter, scene, background, QSizeF(size));
    return image;
}

#include "moc_home_sky_items.cpp"
