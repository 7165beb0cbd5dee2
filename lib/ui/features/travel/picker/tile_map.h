#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <utility>

#include "ui/features/travel/picker/web_mercator.h"

class MapTileSource;

// A raster map of 256-pixel Web Mercator tiles, zoom 0 to 19: drag and fling
// to pan, pinch, double tap and the wheel to zoom. A drag or pinch reports its
// camera as moves and its end as a move end; a fling reports moves and then
// a fling end; zooming by double tap or wheel reports nothing. Tiles not (yet)
// at hand leave the background colour.
class TileMap : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double latitude READ latitude NOTIFY cameraChanged)
    Q_PROPERTY(double longitude READ longitude NOTIFY cameraChanged)
    Q_PROPERTY(double zoom READ zoom NOTIFY cameraChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY backgroundColorChanged)

public:
    struct PlacedTile {
        web_mercator::TileKey key;
        QRectF rect; // in the item's coordinates
    };

    explicit TileMap(QQuickItem *parent = nullptr);
    ~TileMap() override;

    double latitude() const { return m_latitude; }
    double longitude() const { return m_longitude; }
    double zoom() const { return m_zoom; }
    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor &color);
    // Tests and benchmarks give the map their own tiles.
    void setTileSource(MapTileSource *source);

    // Moves the camera; reported as a plain move.
    Q_INVOKABLE void moveTo(double latitude, double longitude, double zoom);
    // One step of a drag: the content follows the pointer.
    void dragBy(QPointF delta);
    // The drag is over: a fast release flings on, else the move ends.
    void release(QPointF velocityPixelsPerSecond);
    // Zooms keeping the point under viewPoint in place.
    void zoomAround(QPointF viewPoint, double zoom);

    // The centre after the content was dragged by delta pixels.
    static std::pair<double, double> pannedCentre(double latitude, double longitude, double zoom, QPointF delta);
    // The tiles that cover a view of that size round the centre.
    static QList<PlacedTile> tilesInView(double latitude, double longitude, double zoom, QSizeF view);

    void paint(QPainter *painter) override;

signals:
    void cameraChanged();
    void backgroundColorChanged();
    void moved(double latitude, double longitude);
    void moveEnded(double latitude, double longitude);
    void flingEnded(double latitude, double longitude);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void touchEvent(QTouchEvent *event) override;

private:
    void setCentre(double latitude, double longitude, double zoom);
    void stopFling();
    void flingStep();
    void trackVelocity(QPointF position);
    QPointF releaseVelocity() const;
    MapTileSource *source();

    double m_latitude = 0;
    double m_longitude = 0;
    double m_zoom = 14;
    QColor m_background{0xE5, 0xE3, 0xDF};
    QPointer<MapTileSource> m_source;
    bool m_sourceSet = false;

    bool m_dragging = false;
    QPointF m_lastPointer;
    QElapsedTimer m_clock;
    QList<std::pair<qint64, QPointF>> m_samples; // (ms, position)
    bool m_pinching = false;
    double m_pinchStartZoom = 0;
    double m_pinchStartDistance = 0;
    QPointF m_pinchMid;

    QTimer m_flingTimer;
    QPointF m_flingVelocity;
    qint64 m_lastFlingStep = 0;
};
