/*
 * Draws a map from square tiles and turns mouse, wheel and touch input into camera changes. Every
 * such change goes through setCentre, which clamps, asks for a repaint and emits cameraChanged;
 * dragBy and moveTo then emit moved as well. A mouse drag feeds dragBy and a short history of
 * timed positions, from which the release either ends the move or starts a timed fling that keeps
 * calling dragBy. paint asks the tile source for each tile in view, and the source's tileArrived
 * signal brings the next paint.
 */
#include "ui/features/travel/picker/tile_map.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTouchEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "ui/features/travel/picker/map_tile_source.h"

namespace tile_map_detail {
// Below this a released drag just stops.
constexpr double kFlingStartSpeed = 300; // px/s
// Exponential decay never reaches zero, so a fling needs this floor to end. From 1000 px/s it is
// reached after 325 · ln 50, about 1270 ms.
constexpr double kFlingStopSpeed = 20;   // px/s
// The fling's speed falls by e every this many milliseconds.
constexpr double kFlingDecayMs = 325;
// Only the timer's interval: flingStep measures the time that really passed, so late ticks do not
// slow the map.
constexpr int kFlingFrameMs = 16;
// Samples older than this say nothing about how fast the pointer is moving now.
constexpr qint64 kVelocityWindowMs = 100;
} // namespace tile_map_detail


TileMap::TileMap(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
    setFillColor(m_background);
    // Velocity samples and fling steps both read this clock, so it must run before any input
    // arrives.
    m_clock.start();
    m_flingTimer.setInterval(tile_map_detail::kFlingFrameMs);
    connect(&m_flingTimer, &QTimer::timeout, this, &TileMap::flingStep);
}

TileMap::~TileMap() = default;

void TileMap::setBackgroundColor(const QColor &color)
{
    if (color == m_background)
        return;
    m_background = color;
    setFillColor(color);
    update();
    emit backgroundColorChanged();
}

MapTileSource *TileMap::source()
{
    // The flag, not the pointer, tells whether a source was chosen: one set to null, or destroyed
    // since, is not replaced by the shared one.
    if (!m_sourceSet)
        setTileSource(&MapTileSource::shared());
    return m_source;
}

void TileMap::setTileSource(MapTileSource *tiles)
{
    // Without this a replaced source would go on repainting the map.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = tiles;
    m_sourceSet = true;
    if (m_source)
        connect(m_source, &MapTileSource::tileArrived, this, [this]() { update(); });
    update();
}

void TileMap::setCentre(double latitude, double longitude, double zoom)
{
    // Longitude is stored as given; only centres that come from latLngAt are already wrapped to
    // -180..180.
    m_latitude = std::clamp(latitude, -web_mercator::kMaxLatitude, web_mercator::kMaxLatitude);
    m_longitude = longitude;
    m_zoom = std::clamp(zoom, double(web_mercator::kMinZoom), double(web_mercator::kMaxZoom));
    update();
    emit cameraChanged();
}

void TileMap::moveTo(double latitude, double longitude, double zoom)
{
    // A running fling would otherwise carry the camera away from the new place at its next tick.
    stopFling();
    setCentre(latitude, longitude, zoom);
    emit moved(m_latitude, m_longitude);
}

std::pair<double, double> TileMap::pannedCentre(double latitude, double longitude, double zoom, QPointF delta)
{
    // The centre moves against the drag: content pulled 100 pixels to the right puts the centre
    // 100 pixels further west.
    const QPointF centre = web_mercator::worldPixel(latitude, longitude, zoom) - delta;
    const QPointF point = web_mercator::latLngAt(centre, zoom);
    return {point.x(), point.y()};
}

void TileMap::dragBy(QPointF delta)
{
    const auto [latitude, longitude] = pannedCentre(m_latitude, m_longitude, m_zoom, delta);
    setCentre(latitude, longitude, m_zoom);
    emit moved(m_latitude, m_longitude);
}

void TileMap::release(QPointF velocity)
{
    if (std::hypot(velocity.x(), velocity.y()) < tile_map_detail::kFlingStartSpeed) {
        emit moveEnded(m_latitude, m_longitude);
        return;
    }
    m_flingVelocity = velocity;
    m_lastFlingStep = m_clock.elapsed();
    m_flingTimer.start();
}

// Emits nothing; flingEnded comes only from a fling that has run down in flingStep.
void TileMap::stopFling() { m_flingTimer.stop(); }

void TileMap::flingStep()
{
    const qint64 now = m_clock.elapsed();
    // At least 1 ms, so two ticks within the same millisecond still make progress.
    const double dt = double(std::max<qint64>(1, now - m_lastFlingStep));
    m_lastFlingStep = now;
    // Velocity is in pixels per second and dt in milliseconds: 1000 px/s over 16 ms moves the map
    // 16 pixels.
    dragBy(m_flingVelocity * (dt / 1000.0));
    m_flingVelocity *= std::exp(-dt / tile_map_detail::kFlingDecayMs);
    if (std::hypot(m_flingVelocity.x(), m_flingVelocity.y()) < tile_map_detail::kFlingStopSpeed) {
        m_flingTimer.stop();
        emit flingEnded(m_latitude, m_longitude);
    }
}

// World pixels scale by 2 to the zoom difference, so the anchor is found at the old zoom, scaled,
// and the centre put back at the same offset from it. With the centre at world x 1000, a point 100
// pixels to its right and one level in, the anchor goes from 1100 to 2200 and the centre to 2100.
// The clamp must come first, or the scale would not match the zoom that setCentre keeps.
void TileMap::zoomAround(QPointF viewPoint, double zoom)
{
    zoom = std::clamp(zoom, double(web_mercator::kMinZoom), double(web_mercator::kMaxZoom));
    const QPointF offset = viewPoint - QPointF(width() / 2, height() / 2);
    const QPointF anchor = web_mercator::worldPixel(m_latitude, m_longitude, m_zoom) + offset;
    const QPointF anchorAtNewZoom = anchor * std::exp2(zoom - m_zoom);
    const QPointF centre = web_mercator::latLngAt(anchorAtNewZoom - offset, zoom);
    setCentre(centre.x(), centre.y(), zoom);
}

QList<TileMap::PlacedTile> TileMap::tilesInView(double latitude, double longitude, double zoom, QSizeF view)
{
    using namespace web_mercator;
    // Tiles exist at whole zooms only, so the level below is used and enlarged: zoom 14.5 shows
    // level 14 tiles at about 362 pixels. The small addend keeps a zoom that rounding left just
    // under 15 from falling back to level 14.
    const int tileZoom = std::clamp(int(std::floor(zoom + 1e-9)), kMinZoom, kMaxZoom);
    const double scale = std::exp2(zoom - tileZoom);
    const double shown = kTileSize * scale;
    const QPointF centre = worldPixel(latitude, longitude, zoom);
    const QPointF topLeft = centre - QPointF(view.width() / 2, view.height() / 2);
    const int count = 1 << tileZoom;
    // Columns may run below zero or past the last one, since the world repeats sideways; rows are
    // cut at its top and bottom edges.
    const int firstX = int(std::floor(topLeft.x() / shown));
    const int lastX = int(std::floor((topLeft.x() + view.width()) / shown));
    const int firstY = std::max(0, int(std::floor(topLeft.y() / shown)));
    const int lastY = std::min(count - 1, int(std::floor((topLeft.y() + view.height()) / shown)));
    QList<PlacedTile> tiles;
    for (int y = firstY; y <= lastY; ++y) {
        for (int x = firstX; x <= lastX; ++x) {
            // The remainder of a negative number is negative in C++, hence the second step: with 4
            // columns, x = -1 gives 3. The rectangle keeps the unwrapped x, so the repeated tile
            // lands beside its neighbour.
            const int wrapped = ((x % count) + count) % count;
            tiles.append(PlacedTile{TileKey{tileZoom, wrapped, y},
                                    QRectF(x * shown - topLeft.x(), y * shown - topLeft.y(), shown, shown)});
        }
    }
    return tiles;
}

void TileMap::paint(QPainter *painter)
{
    MapTileSource *tiles = source();
    if (!tiles)
        return;
    // At a whole zoom tiles are drawn at their own 256 pixels and need no smoothing.
    painter->setRenderHint(QPainter::SmoothPixmapTransform, std::fmod(m_zoom, 1.0) != 0);
    for (const PlacedTile &placed : tilesInView(m_latitude, m_longitude, m_zoom, size())) {
        // Asking also starts the fetch of a tile not yet known, so a null image here may be filled
        // in by a later paint.
        const QImage image = tiles->tile(placed.key);
        if (!image.isNull())
            painter->drawImage(placed.rect, image);
    }
}

void TileMap::trackVelocity(QPointF position)
{
    const qint64 now = m_clock.elapsed();
    m_samples.append({now, position});
    // Two samples stay however old they are. After a pause these are the last move and the release
    // at the same spot, which gives a velocity of zero and so no fling.
    while (m_samples.size() > 2 && now - m_samples.first().first > tile_map_detail::kVelocityWindowMs)
        m_samples.removeFirst();
}

QPointF TileMap::releaseVelocity() const
{
    if (m_samples.size() < 2)
        return {};
    const auto &[firstTime, firstPosition] = m_samples.first();
    const auto &[lastTime, lastPosition] = m_samples.last();
    if (lastTime - firstTime <= 0 || m_clock.elapsed() - lastTime > tile_map_detail::kVelocityWindowMs)
        return {};
    // The average over the kept samples: 30 pixels in 60 ms is 500 px/s, enough to fling.
    return (lastPosition - firstPosition) * (1000.0 / double(lastTime - firstTime));
}

void TileMap::mousePressEvent(QMouseEvent *event)
{
    stopFling();
    m_dragging = true;
    m_lastPointer = event->position();
    // Samples of an earlier drag would distort this one's release velocity.
    m_samples.clear();
    trackVelocity(m_lastPointer);
    event->accept();
}

void TileMap::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    const QPointF delta = event->position() - m_lastPointer;
    m_lastPointer = event->position();
    trackVelocity(m_lastPointer);
    if (!delta.isNull())
        dragBy(delta);
}

void TileMap::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    trackVelocity(event->position());
    release(releaseVelocity());
}

void TileMap::mouseDoubleClickEvent(QMouseEvent *event)
{
    stopFling();
    // The release that follows then returns early, so a double tap reports no move end.
    m_dragging = false;
    // Goes to a whole level: 14.4 becomes 15 and 14.6 becomes 16.
    zoomAround(event->position(), std::round(m_zoom) + 1);
}

void TileMap::wheelEvent(QWheelEvent *event)
{
    stopFling();
    // Qt reports 120 for one notch of a common wheel, so a notch is half a zoom level; finer
    // devices give fractions of it.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps != 0)
        zoomAround(event->position(), m_zoom + steps * 0.5);
    event->accept();
}

void TileMap::touchEvent(QTouchEvent *event)
{
    const QList<QEventPoint> &points = event->points();
    if (points.size() < 2) {
        // One finger moves the map as the mouse does.
        if (m_pinching && event->type() != QEvent::TouchBegin) {
            // The finger left over from a pinch is swallowed until it lifts, so it does not start
            // a drag.
            event->accept();
            if (event->type() == QEvent::TouchEnd || event->type() == QEvent::TouchCancel) {
                m_pinching = false;
                emit moveEnded(m_latitude, m_longitude);
            }
            return;
        }
        // An ignored touch is sent again by Qt as mouse events, which reach the mouse handlers
        // above.
        event->ignore();
        return;
    }
    const QPointF a = points[0].position();
    const QPointF b = points[1].position();
    // The floor of one pixel keeps the division and the logarithm below finite when both fingers
    // meet.
    const double distance = std::max(1.0, std::hypot(b.x() - a.x(), b.y() - a.y()));
    const QPointF mid = (a + b) / 2;
    if (!m_pinching) {
        stopFling();
        m_dragging = false;
        m_pinching = true;
        m_pinchStartZoom = m_zoom;
        m_pinchStartDistance = distance;
        m_pinchMid = mid;
    } else {
        // Measured from the start of the pinch, so rounding does not build up: fingers going from
        // 100 to 200 pixels apart add one level. The dragBy after it follows the midpoint and is
        // what emits moved.
        zoomAround(mid, m_pinchStartZoom + std::log2(distance / m_pinchStartDistance));
        dragBy(mid - m_pinchMid);
        m_pinchMid = mid;
    }
    if (event->type() == QEvent::TouchEnd || event->type() == QEvent::TouchCancel) {
        m_pinching = false;
        emit moveEnded(m_latitude, m_longitude);
    }
    event->accept();
}

#include "moc_tile_map.cpp"
